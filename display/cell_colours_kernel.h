#pragma once
// The field map's per-cell work in lanes, written once over the lane vocabulary of
// the width that the including file chose (lanes/lanes.h). A lane whose colour the
// double twin cannot decide is handed to the scalar rule, so every form gives the
// colours of the rule.

#include "display/cell_colours.h"

namespace cell_colours_kernel {
namespace {

using namespace lanes;

constexpr int FullBlocks = GridCells / LaneCount;

inline double LargestLane(Doubles x) {
  double largest = x[0];
  for (int lane = 1; lane < LaneCount; ++lane) largest = x[lane] > largest ? x[lane] : largest;
  return largest;
}

inline double LargestMagnitude(const double* values, int source0, int source1) {
  // A source cell counts as 0, which lies below every magnitude. Rather than compare
  // every lane's cell index with the sources, the blocks that hold a source cell are
  // taken apart, and the loops between them do nothing but take magnitudes.
  const auto sourceLanes = [&](int block) {
    unsigned pattern = 0;
    for (int lane = 0; lane < LaneCount; ++lane) {
      const int cell = block * LaneCount + lane;
      if (cell == source0 || cell == source1) pattern |= 1u << lane;
    }
    return LanesOfPattern(pattern);
  };
  const auto magnitudes = [&](int block) { return Magnitude(Load(values + block * LaneCount)); };
  const auto blockOf = [](int cell) { return cell < 0 ? -1 : cell / LaneCount; };
  const int sourceBlocks[2] = {blockOf(source0 < source1 ? source0 : source1),
                               blockOf(source0 < source1 ? source1 : source0)};
  Doubles largest = Broadcast(0.0);
  int block = 0;
  // Four running maxima over every fourth block, so that each comparison waits for
  // the one four blocks back, not for the one before it.
  const auto takeBlocksUpTo = [&](int end) {
    Doubles largestOf[4] = {largest, largest, largest, largest};
    for (; block + 4 <= end; block += 4) {
      for (int k = 0; k < 4; ++k) largestOf[k] = Larger(largestOf[k], magnitudes(block + k));
    }
    for (; block < end; ++block) largestOf[0] = Larger(largestOf[0], magnitudes(block));
    largest = Larger(Larger(largestOf[0], largestOf[1]), Larger(largestOf[2], largestOf[3]));
  };
  for (const int sourceBlock : sourceBlocks) {
    // No source, one in the cells after the last block, or both in one block.
    if (sourceBlock < block || sourceBlock >= FullBlocks) continue;
    takeBlocksUpTo(sourceBlock);
    largest = Larger(largest, ZeroWhere(sourceLanes(block), magnitudes(block)));
    ++block;
  }
  takeBlocksUpTo(FullBlocks);
  double result = LargestLane(largest);
  for (int cell = FullBlocks * LaneCount; cell < GridCells; ++cell) {
    const double size = cell == source0 || cell == source1 ? 0.0 : __builtin_fabs(values[cell]);
    result = size > result ? size : result;
  }
  return result;
}

// Each lane's twin of its colour quotient truncated, m, as the low bits of m + 2^52,
// and which lanes that truncation is decided for: the twin and error bound of the
// scalar rule (OrdinaryCellColour), lane by lane, and its test put another way: a
// twin at least the bound away from both whole numbers around it is at least that far
// from the nearer one.
struct TruncatedQuotients {
  Doubles placedM;
  Lanes decided;
};

inline TruncatedQuotients TruncatedQuotientsOf(Doubles p, Doubles stepsPerUnit) {
  const Doubles twin = Smaller(Magnitude(p) * stepsPerUnit, Broadcast(LargestQuotient));
  // Adding 2^52 rounds the twin, at most 255.5, to its nearest whole number, which
  // then stands in the low bits of the sum; m is one less where that lies above it.
  const Doubles placed = twin + 0x1p52;
  const Doubles nearest = placed - 0x1p52;
  const Doubles error = twin * QuotientTwinError;
  return {Select(Less(twin, nearest), placed - 1.0, placed),
          LessOrEqual(error, Magnitude(twin - nearest))};
}

// The colours for the lanes whose quotient is decided, in the low 32 bits of each
// lane: 80 + m in red for p >= 0 or in green for p < 0, over a blue of 80.
inline Bits DecidedColours(Doubles p, Doubles placedM) {
  const Bits n = (AsBits(placedM) + std::uint64_t{ColourBase}) & 0xFF;
  const Doubles channel = Select(Less(p, Broadcast(0.0)), AsDoubles(n << 8), AsDoubles(n));
  return AsBits(channel) | (std::uint64_t{ColourBase} << 16);
}

// The colours are kept row after row: a block is LaneCount neighbouring cells of one
// row, GridRows apart in the values. The last block of a row may hold fewer.
constexpr int RowBlocks = (DrawnColumns + LaneCount - 1) / LaneCount;
constexpr int FullRowBlocks = DrawnColumns / LaneCount;
constexpr unsigned AllLanePattern = (1u << LaneCount) - 1;

inline void ColourCells(const double* values, ColourScale scale, Colour* colours) {
  const Doubles stepsPerUnit = Broadcast(scale.stepsPerUnit);
  // Which lanes of each block the twin cannot decide; they are rare, and are coloured
  // after the loop by the scalar rule, which so keeps its constants in registers
  // instead of saving them around a call.
  std::uint8_t undecided[DrawnRows][RowBlocks] = {};
  bool anyUndecided = false;
  for (int j = 0; j < DrawnRows; ++j) {
    for (int block = 0; block < FullRowBlocks; ++block) {
      const int i = block * LaneCount;
      const Doubles p = LoadStrided(values + i * GridRows + j, GridRows);
      const TruncatedQuotients quotients = TruncatedQuotientsOf(p, stepsPerUnit);
      StoreLowHalves(colours + j * DrawnColumns + i, DecidedColours(p, quotients.placedM));
      if (!AllSet(quotients.decided)) {
        undecided[j][block] =
            static_cast<std::uint8_t>(~PatternOf(quotients.decided) & AllLanePattern);
        anyUndecided = true;
      }
    }
    if constexpr (FullRowBlocks < RowBlocks) {
      constexpr int first = FullRowBlocks * LaneCount;
      Doubles p = Broadcast(0.0);
      for (int lane = 0; first + lane < DrawnColumns; ++lane)
        p[lane] = values[(first + lane) * GridRows + j];
      const TruncatedQuotients quotients = TruncatedQuotientsOf(p, stepsPerUnit);
      const Bits colour = DecidedColours(p, quotients.placedM);
      for (int lane = 0; first + lane < DrawnColumns; ++lane)
        colours[j * DrawnColumns + first + lane] = static_cast<Colour>(colour[lane]);
      const unsigned inRow = (1u << (DrawnColumns - first)) - 1;
      undecided[j][FullRowBlocks] =
          static_cast<std::uint8_t>(~PatternOf(quotients.decided) & inRow);
      anyUndecided = anyUndecided || undecided[j][FullRowBlocks] != 0;
    }
  }
  if (!anyUndecided) return;
  for (int j = 0; j < DrawnRows; ++j) {
    for (int block = 0; block < RowBlocks; ++block) {
      for (int lane = 0; lane < LaneCount; ++lane) {
        const int i = block * LaneCount + lane;
        if ((undecided[j][block] >> lane & 1) != 0)
          colours[j * DrawnColumns + i] = OrdinaryCellColour(values[i * GridRows + j], scale);
      }
    }
  }
}

}  // namespace
}  // namespace cell_colours_kernel
