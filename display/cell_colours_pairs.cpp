// The field map's per-cell work two cells at a time, for every processor: the
// 128-bit lanes of every x86-64 (SSE2) and AArch64 (NEON) processor, and wasm's
// SIMD128. A pair is two neighbouring cells of the grid, which for the colours are
// two neighbouring rows of one column. A lane whose colour the double twin cannot
// decide is handed to the scalar rule, as in the AVX2 form, so every form gives the
// same colours.

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/real6_pairs.h"
#include "display/cell_colours.h"

namespace {

using namespace real6_pairs;

constexpr int CellBytes = sizeof(Real6);
constexpr int PairBytes = 2 * CellBytes;
constexpr int FullPairs = GridCells / 2;
static_assert(GridCells % 2 == 1, "the grid ends in one cell beyond its last pair");
static_assert(DrawnRows % 2 == 0, "the drawn rows of a column come in pairs");

const std::uint8_t* BytesOf(const Real6* cells) {
  return reinterpret_cast<const std::uint8_t*>(cells);
}

// A key below 2^48 in the fraction of 2^52 makes the double 2^52 + key, and those
// order as the keys: SSE2 compares doubles where it cannot compare 64-bit integers.
constexpr std::uint64_t KeyPlaceBits = std::bit_cast<std::uint64_t>(0x1p52);

Doubles PlacedMagnitudeKeys(const std::uint8_t* pair) {
  const Bits words = LoadCellWordPair(pair);
  const Bits exponent = (words & Broadcast(std::uint64_t{0xFF})) << MagnitudeKeyExponentShift;
  const Bits fraction = (words >> 8) & Broadcast(Real6FractionMask);
  return AsDoubles(exponent | fraction | Broadcast(KeyPlaceBits));
}

}  // namespace

std::uint64_t LargestMagnitudeKeyPairs(const Real6* grid, int source0, int source1) {
  const std::uint8_t* cells = BytesOf(grid);
  // The grid's last cell, with a cell of key 0 after it, and the two bytes more
  // that a pair's load reads.
  std::uint8_t lastPair[PairBytes + 2] = {};
  std::memcpy(lastPair, cells + FullPairs * PairBytes, CellBytes);
  // A source cell counts as 0, and +0 lies below every placed key. Rather than
  // compare every lane's cell index with the sources (SSE2 cannot compare 64-bit
  // integers), the pairs that hold a source cell are taken apart, and the loops
  // between them do nothing but take keys.
  const auto sourceLanes = [&](int pair) {
    const auto lane = [&](int cell) {
      return cell == source0 || cell == source1 ? std::int64_t{-1} : std::int64_t{0};
    };
    return Lanes{lane(2 * pair), lane(2 * pair + 1)};
  };
  const auto pairOf = [](int cell) { return cell < 0 ? -1 : cell / 2; };
  const int sourcePairs[2] = {pairOf(std::min(source0, source1)),
                              pairOf(std::max(source0, source1))};
  Doubles largest = AsDoubles(Broadcast(KeyPlaceBits));
  int pair = 0;
  const auto takePairsUpTo = [&](int end) {
    for (; pair < end; ++pair)
      largest = Larger(largest, PlacedMagnitudeKeys(cells + pair * PairBytes));
  };
  for (const int sourcePair : sourcePairs) {
    // No source, the last cell's pair, or both sources in one pair.
    if (sourcePair < pair || sourcePair >= FullPairs) continue;
    takePairsUpTo(sourcePair);
    largest = Larger(largest,
                     ZeroWhere(sourceLanes(pair), PlacedMagnitudeKeys(cells + pair * PairBytes)));
    ++pair;
  }
  takePairsUpTo(FullPairs);
  largest = Larger(largest, ZeroWhere(sourceLanes(FullPairs), PlacedMagnitudeKeys(lastPair)));
  const Bits keys = AsBits(largest);
  return std::max(keys[0], keys[1]) - KeyPlaceBits;
}

namespace {

// The colours of two cells holding p, for the lanes whose quotient the double twin
// decides, which are set in `decided`: 80 + m in red for p >= 0 or in green for
// p < 0, over a blue of 80. The same twin and error bound as the scalar rule, lane by
// lane, and the same test: a twin farther than the bound from its nearest integer
// truncates as the extended quotient does.
Bits DecidedColours(Doubles p, Doubles stepsPerUnit, Lanes& decided) {
  const Doubles magnitude = Magnitude(p);
  const Doubles twin = Smaller(magnitude * stepsPerUnit, Broadcast(LargestQuotient));
  // Adding 2^52 rounds the twin, at most 255.5, to its nearest integer, which then
  // stands in the low bits of the sum.
  const Doubles placed = twin + Broadcast(0x1p52);
  const Doubles nearest = placed - Broadcast(0x1p52);
  const Doubles error = twin * Broadcast(QuotientTwinError);
  decided = Either(Less(error, Magnitude(twin - nearest)), Equal(magnitude, Broadcast(0.0)));
  // m is the nearest integer, less one where that lies above the twin (adding the
  // lane mask, -1 or 0, to the sum's bits).
  const Bits m = AsBits(placed) + AsBits(Less(twin, nearest));
  const Bits n = (m + Broadcast(std::uint64_t{ColourBase})) & Broadcast(std::uint64_t{0xFF});
  const Bits negative = AsBits(Less(p, Broadcast(0.0)));
  const Bits channel = (negative & (n << 8)) | (~negative & n);
  return channel | Broadcast(std::uint64_t{ColourBase} << 16);
}

}  // namespace

void ColourCellsPairs(const Real6* grid, ColourScale scale, Colour* colours) {
  const std::uint8_t* cells = BytesOf(grid);
  const Doubles stepsPerUnit = Broadcast(scale.stepsPerUnit);
  // Which lanes of each pair the twin cannot decide (bit 0 the upper row, bit 1 the
  // lower); they are rare, and are done after the loop by the scalar rule, which so
  // keeps its constants in registers instead of saving them around a call.
  std::uint8_t undecided[DrawnRows / 2][DrawnColumns] = {};
  bool anyUndecided = false;
  // Two rows at a time, left to right, so that the colours are written as two
  // streams in the order in which they are kept.
  for (int row = 0; row < DrawnRows; row += 2) {
    for (int i = 0; i < DrawnColumns; ++i) {
      const Doubles p = LoadCellPair(cells + (i * GridRows + row) * CellBytes);
      Lanes decided;
      const Bits pair = DecidedColours(p, stepsPerUnit, decided);
      Colour* out = colours + row * DrawnColumns + i;
      out[0] = static_cast<Colour>(pair[0]);
      out[DrawnColumns] = static_cast<Colour>(pair[1]);
      if (!AllSet(decided)) {
        undecided[row / 2][i] =
            static_cast<std::uint8_t>((decided[0] == 0) | (decided[1] == 0) << 1);
        anyUndecided = true;
      }
    }
  }
  if (!anyUndecided) return;
  for (int row = 0; row < DrawnRows; row += 2) {
    for (int i = 0; i < DrawnColumns; ++i) {
      for (int lane = 0; lane < 2; ++lane) {
        if ((undecided[row / 2][i] & (1 << lane)) != 0)
          colours[(row + lane) * DrawnColumns + i] =
              OrdinaryCellColour(Real6Value(grid[i * GridRows + row + lane]), scale);
      }
    }
  }
}
