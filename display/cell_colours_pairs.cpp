// The field map's per-cell work two cells at a time, for every processor: the
// 128-bit lanes of every x86-64 (SSE2) and AArch64 (NEON) processor, and wasm's
// SIMD128. A pair is two neighbouring cells of the grid, which for the colours are
// two neighbouring rows of one column. A lane whose colour the double twin cannot
// decide is handed to the scalar rule, as in the AVX2 form, so every form gives the
// same colours.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/double_pairs.h"
#include "display/cell_colours.h"

namespace {

using namespace double_pairs;

constexpr int FullPairs = GridCells / 2;
static_assert(GridCells % 2 == 1, "the grid ends in one cell beyond its last pair");
static_assert(DrawnRows % 2 == 0, "the drawn rows of a column come in pairs");

}  // namespace

double LargestMagnitudePairs(const double* values, int source0, int source1) {
  // A source cell counts as 0, which lies below every magnitude. Rather than compare
  // every lane's cell index with the sources (SSE2 cannot compare 64-bit integers),
  // the pairs that hold a source cell are taken apart, and the loops between them do
  // nothing but take magnitudes.
  const auto sourceLanes = [&](int pair) {
    const auto lane = [&](int cell) {
      return cell == source0 || cell == source1 ? std::int64_t{-1} : std::int64_t{0};
    };
    return Lanes{lane(2 * pair), lane(2 * pair + 1)};
  };
  const auto magnitudes = [&](int pair) { return Magnitude(LoadDoubles(values + 2 * pair)); };
  const auto pairOf = [](int cell) { return cell < 0 ? -1 : cell / 2; };
  const int sourcePairs[2] = {pairOf(std::min(source0, source1)),
                              pairOf(std::max(source0, source1))};
  Doubles largest = Broadcast(0.0);
  int pair = 0;
  // Four running maxima over every fourth pair, so that each comparison waits for
  // the one four pairs back, not for the one before it.
  const auto takePairsUpTo = [&](int end) {
    Doubles largestOf[4] = {largest, largest, largest, largest};
    for (; pair + 4 <= end; pair += 4) {
      for (int k = 0; k < 4; ++k) largestOf[k] = Larger(largestOf[k], magnitudes(pair + k));
    }
    for (; pair < end; ++pair) largestOf[0] = Larger(largestOf[0], magnitudes(pair));
    largest = Larger(Larger(largestOf[0], largestOf[1]), Larger(largestOf[2], largestOf[3]));
  };
  for (const int sourcePair : sourcePairs) {
    // No source, the last cell, or both sources in one pair.
    if (sourcePair < pair || sourcePair >= FullPairs) continue;
    takePairsUpTo(sourcePair);
    largest = Larger(largest, ZeroWhere(sourceLanes(pair), magnitudes(pair)));
    ++pair;
  }
  takePairsUpTo(FullPairs);
  const int lastCell = GridCells - 1;
  const bool lastIsSource = lastCell == source0 || lastCell == source1;
  const double last = lastIsSource ? 0.0 : std::fabs(values[lastCell]);
  return std::max({largest[0], largest[1], last});
}

namespace {

// Four 32-bit lanes, for the colours of two pairs at once.
typedef std::uint32_t Quarters __attribute__((vector_size(16)));

// A pair's twin of its colour quotient: m, the quotient truncated, in the low 32 bits
// of each lane, and which lanes that truncation is decided for. The same twin and
// error bound as the scalar rule, lane by lane, and the same test: a twin at least
// the bound away from its nearest integer truncates as the extended quotient does.
struct TruncatedQuotients {
  Bits m;
  Lanes decided;
};

TruncatedQuotients TruncatedQuotientsOf(Doubles p, Doubles stepsPerUnit) {
  const Doubles magnitude = Magnitude(p);
  const Doubles twin = Smaller(magnitude * stepsPerUnit, Broadcast(LargestQuotient));
  // Adding 2^52 rounds the twin, at most 255.5, to its nearest integer, which then
  // stands in the low bits of the sum.
  const Doubles placed = twin + Broadcast(0x1p52);
  const Doubles nearest = placed - Broadcast(0x1p52);
  const Doubles error = twin * Broadcast(QuotientTwinError);
  // m is the nearest integer, less one where that lies above the twin (adding the
  // lane mask, -1 or 0, to the sum's bits).
  return {AsBits(placed) + AsBits(Less(twin, nearest)),
          LessOrEqual(error, Magnitude(twin - nearest))};
}

// The low halves of the lanes of two pairs, a and b: a's first, b's first, a's
// second, b's second.
Quarters Interleaved(Bits a, Bits b) {
  return __builtin_shufflevector(std::bit_cast<Quarters>(a), std::bit_cast<Quarters>(b), 0, 4, 2,
                                 6);
}

// The colours of two pairs holding p and q, for the lanes whose quotient is decided:
// 80 + m in red for a value >= 0 or in green for one < 0, over a blue of 80. They
// come interleaved, as the rows of two neighbouring columns.
Quarters DecidedColours(Doubles p, Doubles q, TruncatedQuotients ofP, TruncatedQuotients ofQ) {
  const Quarters n = (Interleaved(ofP.m, ofQ.m) + ColourBase) & 0xFF;
  const Quarters negative =
      Interleaved(AsBits(Less(p, Broadcast(0.0))), AsBits(Less(q, Broadcast(0.0))));
  const Quarters channel = (negative & (n << 8)) | (~negative & n);
  return channel | std::uint32_t{ColourBase} << 16;
}

// The undecided lanes of a pair's mask: bit 0 the upper row, bit 1 the lower.
std::uint8_t UndecidedRows(Lanes decided) {
  return static_cast<std::uint8_t>((decided[0] == 0) | (decided[1] == 0) << 1);
}

}  // namespace

void ColourCellsPairs(const double* values, ColourScale scale, Colour* colours) {
  const Doubles stepsPerUnit = Broadcast(scale.stepsPerUnit);
  // Which lanes of each pair the twin cannot decide; they are rare, and are done
  // after the loop by the scalar rule, which so keeps its constants in registers
  // instead of saving them around a call.
  std::uint8_t undecided[DrawnRows / 2][DrawnColumns] = {};
  bool anyUndecided = false;
  // Two rows of two columns at a time, left to right: the colours come out as two
  // pairs of neighbours, each stored in the row where it is kept.
  static_assert(DrawnColumns % 2 == 0, "the drawn columns come in pairs");
  for (int row = 0; row < DrawnRows; row += 2) {
    for (int i = 0; i < DrawnColumns; i += 2) {
      const double* left = values + i * GridRows + row;
      const Doubles p = LoadDoubles(left);
      const Doubles q = LoadDoubles(left + GridRows);
      const TruncatedQuotients ofP = TruncatedQuotientsOf(p, stepsPerUnit);
      const TruncatedQuotients ofQ = TruncatedQuotientsOf(q, stepsPerUnit);
      const Bits both = std::bit_cast<Bits>(DecidedColours(p, q, ofP, ofQ));
      Colour* out = colours + row * DrawnColumns + i;
      const std::uint64_t upper = both[0];
      const std::uint64_t lower = both[1];
      std::memcpy(out, &upper, sizeof upper);
      std::memcpy(out + DrawnColumns, &lower, sizeof lower);
      if (!AllSet(Both(ofP.decided, ofQ.decided))) {
        undecided[row / 2][i] = UndecidedRows(ofP.decided);
        undecided[row / 2][i + 1] = UndecidedRows(ofQ.decided);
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
              OrdinaryCellColour(values[i * GridRows + row + lane], scale);
      }
    }
  }
}
