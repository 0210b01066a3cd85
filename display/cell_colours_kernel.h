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
  return {AsDoubles(CountDownWhere(Less(twin, nearest), AsBits(placed))),
          LessOrEqual(error, Magnitude(twin - nearest))};
}

// Each lane's m, in the low bits of its word, marked in the word's top bit where
// the cell's value is negative: all that its colour needs.
constexpr double NegativeMark = __builtin_bit_cast(double, std::uint64_t{1} << 31);
inline Bits MarkedQuotients(Doubles p, Doubles placedM) {
  return AsBits(placedM) |
         AsBits(ZeroWhere(LessOrEqual(Broadcast(0.0), p), Broadcast(NegativeMark)));
}

// The colours of marked quotients whose truncation is decided: 80 + m in red for
// p >= 0 or in green for p < 0, over a blue of 80.
inline Words DecidedColours(Words marked) {
  typedef std::int32_t SignedWords __attribute__((vector_size(sizeof(Words))));
  const Words n = (marked + ColourBase) & 0xFF;
  const auto negative = __builtin_bit_cast(Words, __builtin_bit_cast(SignedWords, marked) >> 31);
  return (negative & (n << 8)) | (~negative & n) | (std::uint32_t{ColourBase} << 16);
}

// The colours are taken a tile at a time: LaneCount neighbouring rows of LaneCount
// neighbouring columns, each column's rows one load, as they lie in the values. The
// tile's colours are then turned about (StoreRowsOfColumns) into LaneCount rows, as
// they are kept. The last tile of the rows and that of the columns overlap the one
// before them, to stay in the drawn cells; what they colour again comes out the same.
constexpr int TileStart(int tile, int cells) {
  return tile * LaneCount < cells - LaneCount ? tile * LaneCount : cells - LaneCount;
}
constexpr int RowTiles = (DrawnRows + LaneCount - 1) / LaneCount;
constexpr int ColumnTiles = (DrawnColumns + LaneCount - 1) / LaneCount;
static_assert(DrawnRows >= LaneCount && DrawnColumns >= LaneCount);
constexpr unsigned AllLanePattern = (1u << LaneCount) - 1;

// The rows of one drawn column, in a tile, that the twin cannot decide.
struct UndecidedRows {
  std::int16_t column;
  std::int16_t firstRow;
  std::uint8_t rows;
};

inline void ColourCells(const double* values, ColourScale scale, Colour* colours) {
  const Doubles stepsPerUnit = Broadcast(scale.stepsPerUnit);
  // The lanes the twin cannot decide are rare, and are coloured after the loop by the
  // scalar rule, which so keeps its constants in registers instead of saving them
  // around a call.
  UndecidedRows undecided[RowTiles * ColumnTiles * LaneCount];
  int undecidedCount = 0;
  for (int rowTile = 0; rowTile < RowTiles; ++rowTile) {
    const int j = TileStart(rowTile, DrawnRows);
    for (int columnTile = 0; columnTile < ColumnTiles; ++columnTile) {
      const int i = TileStart(columnTile, DrawnColumns);
      Bits tile[LaneCount];
      Lanes decided[LaneCount];
      Lanes allDecided = AllLanes();
      for (int c = 0; c < LaneCount; ++c) {
        const Doubles p = Load(values + (i + c) * GridRows + j);
        const TruncatedQuotients quotients = TruncatedQuotientsOf(p, stepsPerUnit);
        tile[c] = MarkedQuotients(p, quotients.placedM);
        decided[c] = quotients.decided;
        allDecided = Both(allDecided, decided[c]);
      }
      StoreRowsOfColumns(colours + j * DrawnColumns + i, DrawnColumns, tile,
                         [](Words marked) { return DecidedColours(marked); });
      if (!AllSet(allDecided)) {
        for (int c = 0; c < LaneCount; ++c)
          undecided[undecidedCount++] = {
              static_cast<std::int16_t>(i + c), static_cast<std::int16_t>(j),
              static_cast<std::uint8_t>(~PatternOf(decided[c]) & AllLanePattern)};
      }
    }
  }
  for (int k = 0; k < undecidedCount; ++k) {
    const UndecidedRows& cells = undecided[k];
    for (int lane = 0; lane < LaneCount; ++lane) {
      if ((cells.rows >> lane & 1) != 0) {
        const int j = cells.firstRow + lane;
        colours[j * DrawnColumns + cells.column] =
            OrdinaryCellColour(values[cells.column * GridRows + j], scale);
      }
    }
  }
}

}  // namespace
}  // namespace cell_colours_kernel
