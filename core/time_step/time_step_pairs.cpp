// The time step two cells at a time, for every processor: in the 128-bit registers
// that all x86-64 processors (SSE2) and all AArch64 ones (NEON) have.
//
// Each pair of cells is computed and decided in double lanes. A pair with any lane
// undecided (an inexact sum, a twin too near a halfway point, a value near either
// end of the range, an overflow) is not stored: the cell-by-cell code computes and
// stores its cells in order instead, in extended precision where it must. Pairs are
// taken in the cells' order, so when a store fails the grids hold what a step one
// cell at a time leaves.

#include "core/time_step/real6_pairs.h"
#include "core/time_step/time_step_sweeps.h"

namespace {

using namespace real6_pairs;

constexpr int CellBytes = sizeof(Real6);
// Rows 0 to 51 in 26 pairs; row 51 is a lane beyond the column, never stored.
constexpr int RowPairs = (GridRows + 1) / 2;
constexpr int FullRowPairs = GridRows / 2;

std::uint8_t* BytesOf(FieldGrid* grid) { return reinterpret_cast<std::uint8_t*>(grid); }

// The pressures as doubles in memory order (cell 51 i + j is column i, row j), with
// room on either side, so that every pair can read the row beyond each end of its
// lanes.
constexpr int FlatMargin = 4;
struct FlatValues {
  double cells[FlatMargin + GridCells + FlatMargin];

  double* At(int cell) { return cells + FlatMargin + cell; }
};

// Sweep 1's partial sums stay inside the Real6 range in a column whose pressures and
// neighbours' pressures are all zero or between SafeSmallest and SafeLargest.
Lanes UnsafeLanes(Doubles pressures) {
  const Doubles size = Magnitude(pressures);
  return Less(Pair(SafeLargest), size) |
         (Less(size, Pair(SafeSmallest)) & NotEqual(size, Pair(0.0)));
}

// Every pressure widened once, column by column, for sweep 1's five reads of each
// and sweep 3's one; `safe` says for each column whether UnsafeLanes found nothing.
// A column's 51 cells are read as 26 pairs, the last one rows 49 and 50.
void WidenPressures(const std::uint8_t* grid, FlatValues& widened, bool* safe) {
  for (int cell = 1; cell <= FlatMargin; ++cell) *widened.At(-cell) = 0.0;
  for (int cell = GridCells; cell < GridCells + FlatMargin; ++cell) *widened.At(cell) = 0.0;
  for (int i = 0; i <= LastColumn; ++i) {
    Lanes unsafe = NoLanes();
    const auto widen = [&](int row) {
      const int cell = i * GridRows + row;
      const Doubles values = LoadCellPair(grid + cell * CellBytes);
      unsafe |= UnsafeLanes(values);
      StorePair(widened.At(cell), values);
    };
    for (int row = 0; row < 2 * FullRowPairs; row += 2) widen(row);
    widen(LastRow - 1);
    safe[i] = NoneSet(unsafe);
  }
}

// The Real6 rounding of two doubles' raw bits, sign and all: the first dropped bit
// added, the dropped bits cleared.
Doubles Rounded(Doubles x) {
  using namespace real6_detail;
  return AsDoubles((AsBits(x) + PairBits(FirstDroppedBit)) & PairBits(~DroppedMask));
}

// Whether sweep 1's values may leave the range (SafeSmallest, SafeLargest): Safe
// where the pressures of a column and of its neighbours are all zero or inside it.
enum class SumRange { Checked, Safe };

// NarrowWithin lane by lane: the narrowing of two extended results X known only
// through their twins s, with |X - s| at most half of `error`, where the two ends
// s - error and s + error round to the same Real6, far from either end of the range;
// an exact zero (s and error both 0) is decided. Other lanes are marked undecided.
// The tests are taken on doubles, which SSE2 compares where it cannot compare 64-bit
// integers: the magnitudes of finite doubles order as their bits do, and two rounded
// values in the range are equal as doubles exactly when their bits are.
//
// Sweep 1's products in a Safe column need no test of the range. Its pressures are
// multiples of 2^-127 below 2^101, and so are the exact partial sums of the Laplacian
// and their Real6 roundings, which add up four differences: L is 0 or between 2^-127
// and 2^105. Its acceleration twin, about 18 L, and the edge gain's, about 1.0003
// times that, with both ends within 2^-50 of them, lie far inside [2^-127, 2^126)
// when L is not 0. When L is 0, the twin and the error are zeros, the ends round to
// zeros that compare equal, and the high end, twin + 0, is +0 whatever the twin's
// sign: the same +0 that the exact-zero case gives.
template <SumRange range = SumRange::Checked>
Doubles NarrowWithinPair(Doubles s, Doubles error, Lanes& undecided) {
  const Doubles low = s - error;
  const Doubles high = s + error;
  const Doubles narrowed = Rounded(high);
  if constexpr (range == SumRange::Safe) {
    undecided |= NotEqual(Rounded(low), narrowed);
    return narrowed;
  } else {
    const Doubles size = Magnitude(narrowed);
    const Lanes decided = Equal(Rounded(low), narrowed) & LessOrEqual(Pair(0x1p-127), size) &
                          Less(size, Pair(0x1p126));
    const Lanes exactZero = Equal(low, Pair(0.0)) & Equal(high, Pair(0.0));
    undecided |= ~(decided | exactZero);
    return ZeroWhere(exactZero, narrowed);
  }
}

// The lanes where a + b, computed as `sum`, was not exact. When |a| >= |b|, sum - a
// is exact in round to nearest (the first step of Fast2Sum), so it equals b exactly
// when the sum was exact; trying both orders covers either operand being the larger,
// and an exact sum passes both. Sums of a few Real6 values, all below 2^127, never
// come near the double range's end, where this would fail.
Lanes SumIsInexact(Doubles a, Doubles b, Doubles sum) {
  return NotEqual(sum - a, b) | NotEqual(sum - b, a);
}

// NarrowExactDouble lane by lane for sums that are exact doubles; a lane whose store
// would overflow is marked undecided, for the cell-by-cell code to raise the failure.
template <SumRange range>
Doubles NarrowedExactPair(Doubles sum, Lanes& undecided) {
  if constexpr (range == SumRange::Safe) {
    return Rounded(sum);
  } else {
    const Doubles size = Magnitude(sum);
    undecided |= LessOrEqual(Pair(std::bit_cast<double>(real6_detail::OverflowBits)), size);
    return ZeroWhere(Less(size, Pair(0x1p-128)), Rounded(sum));
  }
}

// outer + (a + b) narrowed, for the lanes where both sums are exact in double; the
// others are marked undecided, as the cell-by-cell code takes them in extended
// precision.
template <SumRange range>
Doubles NarrowedSumPair(Doubles outer, Doubles a, Doubles b, Lanes& undecided) {
  const Doubles inner = a + b;
  const Doubles sum = outer + inner;
  undecided |= SumIsInexact(a, b, inner) | SumIsInexact(outer, inner, sum);
  return NarrowedExactPair<range>(sum, undecided);
}

template <SumRange range>
Doubles NarrowedDifferencePair(Doubles a, Doubles b, Lanes& undecided) {
  const Doubles difference = a - b;
  undecided |= SumIsInexact(a, -b, difference);
  return NarrowedExactPair<range>(difference, undecided);
}

// Which lanes of each pair of a column take which part of sweep 1. Rows 0 and 50
// have one row neighbour; a wall row drops out of its neighbours' sums; border and
// wall cells get the edge gain. A plain pair has both lanes in the column, both row
// neighbours in both, and the edge gain in both exactly when the column is a border.
struct PairMasks {
  Lanes lower[RowPairs];  // adds row j - 1
  Lanes upper[RowPairs];  // adds row j + 1
  Lanes edge[RowPairs];
  Lanes inColumn[RowPairs];
  bool plain[RowPairs];
  bool edgeInPair[RowPairs];
};

PairMasks MasksFor(bool borderColumn, const TubeWalls& walls) {
  const auto lane = [](bool set) { return set ? std::int64_t{-1} : std::int64_t{0}; };
  PairMasks masks{};
  for (int pair = 0; pair < RowPairs; ++pair) {
    bool plain = true;
    for (int side = 0; side < 2; ++side) {
      const int j = 2 * pair + side;
      const bool inColumn = j < GridRows;
      const bool lower = inColumn && (j == LastRow || (j > 0 && !walls.RowHoldsWall(j - 1)));
      const bool upper = inColumn && (j == 0 || (j < LastRow && !walls.RowHoldsWall(j + 1)));
      const bool edge =
          inColumn && (borderColumn || j == 0 || j == LastRow || walls.RowHoldsWall(j));
      masks.lower[pair][side] = lane(lower);
      masks.upper[pair][side] = lane(upper);
      masks.edge[pair][side] = lane(edge);
      masks.inColumn[pair][side] = lane(inColumn);
      plain = plain && inColumn && lower && upper && edge == borderColumn;
      masks.edgeInPair[pair] = masks.edgeInPair[pair] || edge;
    }
    masks.plain[pair] = plain;
  }
  return masks;
}

// The factors of sweep 1's twins (StepConstants), in both lanes.
struct SweepFactors {
  Doubles acceleration;
  Doubles edgeGain;
};

enum class ColumnKind { LeftBorder, Inner, RightBorder };
enum class PairKind { Plain, Masked };

// Sweep 1 for rows 2 pair and 2 pair + 1 of one column, into `accel`; false when any
// of those that lie in the column is undecided.
template <ColumnKind kind, SumRange range, PairKind pairKind>
bool AccelerationPair(const double* left, const double* here, const double* right, int pair,
                      const PairMasks& masks, const SweepFactors& factors, Doubles& accel) {
  const int row = 2 * pair;
  const Doubles p = LoadPair(here + row);
  const Doubles minusP = -p;
  Lanes undecided = NoLanes();
  Doubles laplacian;
  if constexpr (kind == ColumnKind::LeftBorder)
    laplacian = NarrowedDifferencePair<range>(LoadPair(right + row), p, undecided);
  else if constexpr (kind == ColumnKind::RightBorder)
    laplacian = NarrowedDifferencePair<range>(LoadPair(left + row), p, undecided);
  else
    laplacian = NarrowedSumPair<range>(LoadPair(right + row), LoadPair(left + row), Pair(-2.0) * p,
                                       undecided);

  if constexpr (pairKind == PairKind::Plain) {
    laplacian = NarrowedSumPair<range>(minusP, laplacian, LoadPair(here + row - 1), undecided);
    laplacian = NarrowedSumPair<range>(LoadPair(here + row + 1), laplacian, minusP, undecided);
  } else {
    // Each row part counts only in the lanes that take it.
    Lanes lowerUndecided = NoLanes();
    const Doubles withLower =
        NarrowedSumPair<range>(minusP, laplacian, LoadPair(here + row - 1), lowerUndecided);
    laplacian = Select(masks.lower[pair], withLower, laplacian);
    undecided |= lowerUndecided & masks.lower[pair];

    Lanes upperUndecided = NoLanes();
    const Doubles withUpper =
        NarrowedSumPair<range>(LoadPair(here + row + 1), laplacian, minusP, upperUndecided);
    laplacian = Select(masks.upper[pair], withUpper, laplacian);
    undecided |= upperUndecided & masks.upper[pair];
  }

  const Doubles twin = laplacian * factors.acceleration;
  accel = NarrowWithinPair<range>(twin, Magnitude(twin) * Pair(TwinError), undecided);

  constexpr bool borderColumn = kind != ColumnKind::Inner;
  if (borderColumn || (pairKind == PairKind::Masked && masks.edgeInPair[pair])) {
    Lanes gainUndecided = NoLanes();
    const Doubles gainTwin = accel * factors.edgeGain;
    const Doubles gained =
        NarrowWithinPair<range>(gainTwin, Magnitude(gainTwin) * Pair(TwinError), gainUndecided);
    // A border column's lanes beyond the column are never stored, so every lane
    // takes the gain there.
    if constexpr (borderColumn) {
      accel = gained;
      undecided |= gainUndecided;
    } else {
      accel = Select(masks.edge[pair], gained, accel);
      undecided |= gainUndecided & masks.edge[pair];
    }
  }
  if constexpr (pairKind == PairKind::Masked) undecided &= masks.inColumn[pair];
  return NoneSet(undecided);
}

// Sweep 1 for one column. The last pair's second lane lies beyond the column and is
// not stored: the cell there keeps its acceleration of the last step until its own
// column comes, as a failing store before then must leave it.
template <ColumnKind kind, SumRange range>
void AccelerateColumn(const StepInput& step, int column, const double* left, const double* here,
                      const double* right, const PairMasks& masks, const SweepFactors& factors) {
  double* const accel = step.accel + column * GridRows;
  for (int pair = 0; pair < RowPairs; ++pair) {
    const int row = 2 * pair;
    Doubles values;
    const bool decided = masks.plain[pair] ? AccelerationPair<kind, range, PairKind::Plain>(
                                                 left, here, right, pair, masks, factors, values)
                                           : AccelerationPair<kind, range, PairKind::Masked>(
                                                 left, here, right, pair, masks, factors, values);
    const int endRow = pair < FullRowPairs ? row + 2 : GridRows;
    if (!decided)
      AccelerateCells(step, column, left, here, right, row, endRow);
    else if (pair < FullRowPairs)
      StorePair(accel + row, values);
    else
      accel[LastRow] = values[0];
  }
}

template <ColumnKind kind>
void AccelerateColumnIn(bool safeSums, const StepInput& step, int column, const double* left,
                        const double* here, const double* right, const PairMasks& masks,
                        const SweepFactors& factors) {
  if (safeSums)
    AccelerateColumn<kind, SumRange::Safe>(step, column, left, here, right, masks, factors);
  else
    AccelerateColumn<kind, SumRange::Checked>(step, column, left, here, right, masks, factors);
}

// Sweep 1, column by column and within a column pair by pair, from the widened
// pressures.
void AccelerationSweep(const StepInput& step, FlatValues& pressure, const bool* safeColumn) {
  const SweepFactors factors{Pair(step.k.acceleration), Pair(step.k.edgeGain)};
  // Only the tube's masks change from one step to the next.
  static const PairMasks borderMasks = MasksFor(true, TubeWalls{false, 0, 0});
  static const PairMasks openMasks = MasksFor(false, TubeWalls{false, 0, 0});
  const PairMasks tubeMasks = MasksFor(false, step.walls);

  for (int i = 0; i <= LastColumn; ++i) {
    const double* here = pressure.At(i * GridRows);
    const double* left = i > 0 ? here - GridRows : here;
    const double* right = i < LastColumn ? here + GridRows : here;
    const bool safeSums =
        safeColumn[i] && (i == 0 || safeColumn[i - 1]) && (i == LastColumn || safeColumn[i + 1]);
    if (i == 0) {
      AccelerateColumnIn<ColumnKind::LeftBorder>(safeSums, step, i, left, here, right, borderMasks,
                                                 factors);
    } else if (i == LastColumn) {
      AccelerateColumnIn<ColumnKind::RightBorder>(safeSums, step, i, left, here, right, borderMasks,
                                                  factors);
    } else {
      const bool inTube = i >= TubeFirstColumn && i <= TubeLastColumn;
      AccelerateColumnIn<ColumnKind::Inner>(safeSums, step, i, left, here, right,
                                            inTube ? tubeMasks : openMasks, factors);
    }
  }
}

// Which of a pair's cells lie in the border ring, for sweep 2.
enum class RateLanes { Inner, Border, Mixed };

struct RateFactors {
  Doubles deltaT;
  Doubles borderStep;
};

// Sweep 2 for cells first and first + 1, with the same twins and error bounds as the
// cell-by-cell code. `border` marks the border lanes of a mixed pair.
template <RateLanes lanes>
void AdvanceRatePair(const StepInput& step, const RateFactors& factors, int first,
                     Lanes border = NoLanes()) {
  const Doubles a = LoadPair(step.accel + first);
  Doubles twin;
  Doubles error;
  if constexpr (lanes != RateLanes::Border) {
    const Doubles moved = a * factors.deltaT;
    twin = moved + LoadPair(step.rate + first);
    error = (Magnitude(moved) + Magnitude(twin)) * Pair(TwinError);
  }
  if constexpr (lanes != RateLanes::Inner) {
    const Doubles borderTwin = a * factors.borderStep;
    const Doubles borderError = Magnitude(borderTwin) * Pair(TwinError);
    twin = lanes == RateLanes::Border ? borderTwin : Select(border, borderTwin, twin);
    error = lanes == RateLanes::Border ? borderError : Select(border, borderError, error);
  }
  Lanes undecided = NoLanes();
  const Doubles narrowed = NarrowWithinPair(twin, error, undecided);
  if (NoneSet(undecided))
    StorePair(step.rate + first, narrowed);
  else
    AdvanceRateCells(step, first, first + 2);
}

// Sweep 2 in memory order. A column of 51 cells starts on an even cell when its
// index is even, so the pairs repeat with every two columns: an odd column's rows
// 1 to 48 are inner cells, then rows 49 and 50 the second of them on the border;
// the next, even, column's rows 0 and 1, the first on the border, then rows 2 to
// 49, then its row 50 with the row 0 of the column after it, both on the border.
void RateSweep(const StepInput& step) {
  const RateFactors factors{Pair(step.k.deltaT), Pair(step.k.deltaT * 2.0)};
  constexpr int InnerPairs = (GridRows - 3) / 2;
  const Lanes secondOnBorder{0, -1};
  const Lanes firstOnBorder{-1, 0};
  int first = 0;
  // Column 0 and the row 0 of column 1.
  for (; first < GridRows + 1; first += 2) AdvanceRatePair<RateLanes::Border>(step, factors, first);
  for (int i = 1; i < LastColumn; i += 2) {
    for (int n = 0; n < InnerPairs; ++n, first += 2)
      AdvanceRatePair<RateLanes::Inner>(step, factors, first);
    AdvanceRatePair<RateLanes::Mixed>(step, factors, first, secondOnBorder);
    first += 2;
    if (i + 1 == LastColumn) break;
    AdvanceRatePair<RateLanes::Mixed>(step, factors, first, firstOnBorder);
    first += 2;
    for (int n = 0; n < InnerPairs; ++n, first += 2)
      AdvanceRatePair<RateLanes::Inner>(step, factors, first);
    AdvanceRatePair<RateLanes::Border>(step, factors, first);
    first += 2;
  }
  // Column 100, whose last cell is the one left over.
  for (; first + 2 <= GridCells; first += 2)
    AdvanceRatePair<RateLanes::Border>(step, factors, first);
  AdvanceRateCells(step, first, GridCells);
}

// Sweep 3 in memory order, with the same twins and error bounds as the cell-by-cell
// code, from the new rates and the pressures as they were widened.
void PressureSweep(const StepInput& step, FlatValues& pressures) {
  const Doubles deltaT = Pair(step.k.deltaT);
  const Doubles keptShare = Pair(static_cast<double>(PressureKept));
  const Doubles twinError = Pair(TwinError);
  std::uint8_t* const pressure = BytesOf(step.pressure);
  const int tail = GridCells - GridCells % 2;
  for (int first = 0; first < tail; first += 2) {
    const Doubles moved = LoadPair(step.rate + first) * deltaT;
    const Doubles kept = LoadPair(pressures.At(first)) * keptShare;
    const Doubles twin = moved + kept;
    const Doubles error = (Magnitude(moved) + Magnitude(kept) + Magnitude(twin)) * twinError;
    Lanes undecided = NoLanes();
    const Doubles narrowed = NarrowWithinPair(twin, error, undecided);
    if (NoneSet(undecided))
      StoreCellPair(pressure + first * CellBytes, narrowed);
    else
      AdvancePressureCells(step, first, first + 2);
  }
  AdvancePressureCells(step, tail, GridCells);
}

}  // namespace

void AdvanceFieldPairs(const StepInput& step) {
  // The pressures widened once.
  FlatValues pressures;
  bool safeColumn[GridColumns];
  WidenPressures(BytesOf(step.pressure), pressures, safeColumn);
  AccelerationSweep(step, pressures, safeColumn);
  RateSweep(step);
  PressureSweep(step, pressures);
}
