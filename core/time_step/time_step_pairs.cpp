// The pairs form of the time step, for every processor: two cells at a time in the
// 128-bit registers that all x86-64 processors (SSE2) and all AArch64 ones (NEON)
// have.
//
// Each pair of cells is computed and decided in double lanes. A pair with any lane
// undecided (an inexact sum, a twin too near a halfway point, a value near either
// end of the range, an overflow) is not stored: the cell-by-cell code computes and
// stores its cells in order instead, in extended precision where it must. Pairs are
// taken in the cells' order, so when a store fails the grids hold what a step one
// cell at a time leaves. Its operations bear the names of the AVX2 form's, and both
// collect the lanes they decide.

#include "core/real6_pairs.h"
#include "core/time_step/column_choice.h"
#include "core/time_step/time_step_sweeps.h"

namespace {

using namespace real6_pairs;

constexpr int CellBytes = sizeof(Real6);
// Rows 0 to 51 in 26 pairs; row 51 is a lane beyond the column, never stored.
constexpr int RowPairs = (GridRows + 1) / 2;
constexpr int FullRowPairs = GridRows / 2;

// A form's own copy of a grid's bytes, as the AVX2 form keeps one.
std::uint8_t* BytesOf(FieldGrid* grid) { return reinterpret_cast<std::uint8_t*>(grid); }

// The lanes whose pressures lie in the safe range of sweep 1's sums (SafeSmallest).
Lanes SafeLanes(Doubles pressures) {
  const Doubles size = Magnitude(pressures);
  return Both(LessOrEqual(size, Broadcast(SafeLargest)),
              Either(LessOrEqual(Broadcast(SafeSmallest), size), Equal(size, Broadcast(0.0))));
}

// For each column, whether all its pressures lie in the safe range. A column's 51
// values are read as 26 pairs, the last one rows 49 and 50.
void FindSafeColumns(const PressureValues& pressures, bool* safe) {
  for (int i = 0; i <= LastColumn; ++i) {
    const double* column = ValueAt(pressures, i * GridRows);
    Lanes inRange = SafeLanes(LoadDoubles(column + LastRow - 1));
    for (int row = 0; row < 2 * FullRowPairs; row += 2)
      inRange = Both(inRange, SafeLanes(LoadDoubles(column + row)));
    safe[i] = AllSet(inRange);
  }
}

// Real6RoundedBits lane by lane, on the raw bits of two doubles.
Doubles RoundedBits(Doubles x) {
  using namespace real6_detail;
  return AsDoubles((AsBits(x) + Broadcast(FirstDroppedBit)) & Broadcast(~DroppedMask));
}

// NarrowWithin of the cell-by-cell code lane by lane: the narrowing of two extended
// results X known only through their twins s, with |X - s| at most half of `error`,
// where the two ends s - error and s + error round to the same Real6, far from
// either end of the range; an exact zero (s and error both 0) is decided. Lanes not
// so decided are cleared in `decided`. The tests are taken on doubles, which SSE2
// compares where it cannot compare 64-bit integers: the magnitudes of finite doubles
// order as their bits do, and two rounded values in the range are equal as doubles
// exactly when their bits are. Sweep 1's products in a Safe column need only the two
// ends compared (SafeSmallest says why).
template <SumRange range = SumRange::Checked>
Doubles NarrowWithinLanes(Doubles s, Doubles error, Lanes& decided) {
  const Doubles low = s - error;
  const Doubles high = s + error;
  const Doubles narrowed = RoundedBits(high);
  const Lanes same = Equal(RoundedBits(low), narrowed);
  if constexpr (range == SumRange::Safe) {
    decided = Both(decided, same);
    return narrowed;
  } else {
    const Doubles size = Magnitude(narrowed);
    const Lanes inRange =
        Both(LessOrEqual(Broadcast(0x1p-127), size), Less(size, Broadcast(0x1p126)));
    const Lanes exactZero = Both(Equal(low, Broadcast(0.0)), Equal(high, Broadcast(0.0)));
    decided = Both(decided, Either(Both(same, inRange), exactZero));
    return ZeroWhere(exactZero, narrowed);
  }
}

// The lanes where a + b, computed as `sum`, was exact. When |a| >= |b|, sum - a is
// exact in round to nearest (the first step of Fast2Sum), so it equals b exactly
// when the sum was exact; trying both orders covers either operand being the larger,
// and an exact sum passes both. Sums of a few Real6 values, all below 2^127, never
// come near the double range's end, where this would fail.
Lanes SumIsExact(Doubles a, Doubles b, Doubles sum) {
  return Both(Equal(sum - a, b), Equal(sum - b, a));
}

// NarrowExactDouble lane by lane for sums that are exact doubles; a lane whose store
// would overflow is left undecided, for the cell-by-cell code to raise the failure.
template <SumRange range>
Doubles NarrowedExactLanes(Doubles sum, Lanes& decided) {
  if constexpr (range == SumRange::Safe) {
    return RoundedBits(sum);
  } else {
    const Doubles size = Magnitude(sum);
    decided =
        Both(decided, Less(size, Broadcast(std::bit_cast<double>(real6_detail::OverflowBits))));
    return ZeroWhere(Less(size, Broadcast(0x1p-128)), RoundedBits(sum));
  }
}

// outer + (a + b) narrowed, for the lanes where both sums are exact in double; the
// others are left undecided, as the cell-by-cell code takes them in extended
// precision.
template <SumRange range>
Doubles NarrowedSumLanes(Doubles outer, Doubles a, Doubles b, Lanes& decided) {
  const Doubles inner = a + b;
  const Doubles sum = outer + inner;
  decided = Both(decided, Both(SumIsExact(a, b, inner), SumIsExact(outer, inner, sum)));
  return NarrowedExactLanes<range>(sum, decided);
}

template <SumRange range>
Doubles NarrowedDifferenceLanes(Doubles a, Doubles b, Lanes& decided) {
  const Doubles difference = a - b;
  decided = Both(decided, SumIsExact(a, -b, difference));
  return NarrowedExactLanes<range>(difference, decided);
}

// The lane masks of a column's rows (ColumnRows), pair by pair. A plain pair has both
// lanes in the column, both row neighbours in both, and the edge gain in both
// exactly when the column is a border.
struct PairMasks {
  Lanes lower[RowPairs];
  Lanes upper[RowPairs];
  Lanes edge[RowPairs];
  Lanes inColumn[RowPairs];
  bool plain[RowPairs];
  bool edgeInPair[RowPairs];
};

PairMasks MasksFor(const ColumnRows& rows, bool borderColumn) {
  const auto lane = [](bool set) { return set ? std::int64_t{-1} : std::int64_t{0}; };
  PairMasks masks{};
  for (int pair = 0; pair < RowPairs; ++pair) {
    bool plain = true;
    for (int side = 0; side < 2; ++side) {
      const int j = 2 * pair + side;
      const bool inColumn = j < GridRows;
      const bool lower = inColumn && rows.lower[j];
      const bool upper = inColumn && rows.upper[j];
      const bool edge = inColumn && rows.edge[j];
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

// The masks of the three kinds of column in one step.
struct StepMasks {
  const PairMasks* border;
  const PairMasks* open;
  PairMasks tube;
};

// The factors of sweep 1's twins (StepConstants), in both lanes.
struct SweepFactors {
  Doubles acceleration;
  Doubles edgeGain;
};

enum class PairKind { Plain, Masked };

// Sweep 1 for rows 2 pair and 2 pair + 1 of one column, into `accel`; false when any
// of those that lie in the column is undecided.
template <ColumnKind kind, SumRange range, PairKind pairKind>
bool AccelerationPair(const double* left, const double* here, const double* right, int pair,
                      const PairMasks& masks, const SweepFactors& factors, Doubles& accel) {
  const int row = 2 * pair;
  const Doubles p = LoadDoubles(here + row);
  const Doubles minusP = -p;
  Lanes decided = AllLanes();
  Doubles laplacian;
  if constexpr (kind == ColumnKind::LeftBorder)
    laplacian = NarrowedDifferenceLanes<range>(LoadDoubles(right + row), p, decided);
  else if constexpr (kind == ColumnKind::RightBorder)
    laplacian = NarrowedDifferenceLanes<range>(LoadDoubles(left + row), p, decided);
  else
    laplacian = NarrowedSumLanes<range>(LoadDoubles(right + row), LoadDoubles(left + row),
                                        Broadcast(-2.0) * p, decided);

  if constexpr (pairKind == PairKind::Plain) {
    laplacian = NarrowedSumLanes<range>(minusP, laplacian, LoadDoubles(here + row - 1), decided);
    laplacian = NarrowedSumLanes<range>(LoadDoubles(here + row + 1), laplacian, minusP, decided);
  } else {
    // Each row part counts only in the lanes that take it.
    const Lanes lower = masks.lower[pair];
    Lanes lowerDecided = AllLanes();
    const Doubles withLower =
        NarrowedSumLanes<range>(minusP, laplacian, LoadDoubles(here + row - 1), lowerDecided);
    laplacian = Select(lower, withLower, laplacian);
    decided = Without(decided, Without(lower, lowerDecided));

    const Lanes upper = masks.upper[pair];
    Lanes upperDecided = AllLanes();
    const Doubles withUpper =
        NarrowedSumLanes<range>(LoadDoubles(here + row + 1), laplacian, minusP, upperDecided);
    laplacian = Select(upper, withUpper, laplacian);
    decided = Without(decided, Without(upper, upperDecided));
  }

  const Doubles twin = laplacian * factors.acceleration;
  accel = NarrowWithinLanes<range>(twin, Magnitude(twin) * Broadcast(TwinError), decided);

  constexpr bool borderColumn = kind != ColumnKind::Inner;
  if (borderColumn || (pairKind == PairKind::Masked && masks.edgeInPair[pair])) {
    Lanes gainDecided = AllLanes();
    const Doubles gainTwin = accel * factors.edgeGain;
    const Doubles gained =
        NarrowWithinLanes<range>(gainTwin, Magnitude(gainTwin) * Broadcast(TwinError), gainDecided);
    // A border column's lanes beyond the column are never stored, so every lane
    // takes the gain there.
    if constexpr (borderColumn) {
      accel = gained;
      decided = Both(decided, gainDecided);
    } else {
      const Lanes edge = masks.edge[pair];
      accel = Select(edge, gained, accel);
      decided = Without(decided, Without(edge, gainDecided));
    }
  }
  if constexpr (pairKind == PairKind::Masked)
    return AllSetIn(decided, masks.inColumn[pair]);
  else
    return AllSet(decided);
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
      StoreDoubles(accel + row, values);
    else
      accel[LastRow] = values[0];
  }
}

// Sweep 1, column by column and within a column pair by pair.
void AccelerationSweep(const StepInput& step, const PressureValues& pressure,
                       const bool* safeColumn) {
  const SweepFactors factors{Broadcast(step.k.acceleration), Broadcast(step.k.edgeGain)};
  // Only the tube's masks change from one step to the next.
  static const PairMasks borderMasks = MasksFor(step.rows.border, true);
  static const PairMasks openMasks = MasksFor(step.rows.open, false);
  const PairMasks tubeMasks = MasksFor(step.rows.tube, false);

  for (int i = 0; i <= LastColumn; ++i) {
    const double* here = ValueAt(pressure, i * GridRows);
    const double* left = i > 0 ? here - GridRows : here;
    const double* right = i < LastColumn ? here + GridRows : here;
    const bool inTube = i >= TubeFirstColumn && i <= TubeLastColumn;
    const PairMasks& masks = i == 0 || i == LastColumn ? borderMasks
                             : inTube                  ? tubeMasks
                                                       : openMasks;
    column_choice::AccelerateColumnAs(
        i, column_choice::SumsStaySafe(safeColumn, i), [&](auto kind, auto range) {
          AccelerateColumn<decltype(kind)::value, decltype(range)::value>(step, i, left, here,
                                                                          right, masks, factors);
        });
  }
}

// The pairs from `first` to `end` in order, for sweeps 2 and 3: storeDecided(from)
// stores the pairs from `from` that the lanes decide, up to the first one they cannot,
// whose index it returns (`end` when there is none), and advanceCells(pair) takes
// that pair cell by cell.
template <typename StoreDecided, typename AdvanceCells>
void AdvancePairsInOrder(int first, int end, StoreDecided storeDecided, AdvanceCells advanceCells) {
  for (; first < end; first += 2) {
    first = storeDecided(first);
    if (first < end) advanceCells(first);
  }
}

// Which of a pair's cells lie in the border ring, for sweep 2.
enum class RateLanes { Inner, Border, Mixed };

struct RateFactors {
  Doubles deltaT;
  Doubles borderStep;
};

// Sweep 2 for cells first and first + 1, with the same twins and error bounds as the
// cell-by-cell code, stored when the lanes decide both. `border` marks the border
// lanes of a mixed pair.
template <RateLanes lanes>
bool StoreDecidedRatePair(const StepInput& step, const RateFactors& factors, int first,
                          Lanes border = Lanes{0, 0}) {
  const Doubles a = LoadDoubles(step.accel + first);
  Doubles twin;
  Doubles error;
  if constexpr (lanes != RateLanes::Border) {
    const Doubles moved = a * factors.deltaT;
    twin = moved + LoadDoubles(step.rate + first);
    error = (Magnitude(moved) + Magnitude(twin)) * Broadcast(UpdateTwinError);
  }
  if constexpr (lanes != RateLanes::Inner) {
    const Doubles borderTwin = a * factors.borderStep;
    const Doubles borderError = Magnitude(borderTwin) * Broadcast(UpdateTwinError);
    twin = lanes == RateLanes::Border ? borderTwin : Select(border, borderTwin, twin);
    error = lanes == RateLanes::Border ? borderError : Select(border, borderError, error);
  }
  Lanes decided = AllLanes();
  const Doubles narrowed = NarrowWithinLanes(twin, error, decided);
  if (!AllSet(decided)) return false;
  StoreDoubles(step.rate + first, narrowed);
  return true;
}

// A pair of sweep 2, by the cell-by-cell code when the lanes cannot decide it.
template <RateLanes lanes>
void AdvanceRatePair(const StepInput& step, const RateFactors& factors, int first,
                     Lanes border = Lanes{0, 0}) {
  if (!StoreDecidedRatePair<lanes>(step, factors, first, border))
    AdvanceRateCells(step, first, first + 2);
}

// Sweep 2 for the pairs of inner cells from `first` to `end`, stored up to the first
// one it cannot decide, whose index it returns (`end` when there is none). Like
// StoreDecidedPressures, it holds no call.
[[gnu::noinline]] int StoreDecidedInnerRates(const StepInput& step, const RateFactors& factors,
                                             int first, int end) {
  for (; first < end; first += 2)
    if (!StoreDecidedRatePair<RateLanes::Inner>(step, factors, first)) break;
  return first;
}

// Sweep 2 for the pairs of inner cells from `first` to `end`, each pair the lanes
// cannot decide by the cell-by-cell code.
void AdvanceInnerRates(const StepInput& step, const RateFactors& factors, int first, int end) {
  AdvancePairsInOrder(
      first, end, [&](int from) { return StoreDecidedInnerRates(step, factors, from, end); },
      [&](int pair) { AdvanceRateCells(step, pair, pair + 2); });
}

// Sweep 2 in memory order. A column of 51 cells starts on an even cell when its
// index is even, so the pairs repeat with every two columns: an odd column's rows
// 1 to 48 are inner cells, then rows 49 and 50 the second of them on the border;
// the next, even, column's rows 0 and 1, the first on the border, then rows 2 to
// 49, then its row 50 with the row 0 of the column after it, both on the border.
void RateSweep(const StepInput& step) {
  const RateFactors factors{Broadcast(step.k.deltaT), Broadcast(step.k.deltaT * 2.0)};
  constexpr int InnerPairs = (GridRows - 3) / 2;
  const Lanes secondOnBorder{0, -1};
  const Lanes firstOnBorder{-1, 0};
  int first = 0;
  // Column 0 and the row 0 of column 1.
  for (; first < GridRows + 1; first += 2) AdvanceRatePair<RateLanes::Border>(step, factors, first);
  for (int i = 1; i < LastColumn; i += 2) {
    AdvanceInnerRates(step, factors, first, first + 2 * InnerPairs);
    first += 2 * InnerPairs;
    AdvanceRatePair<RateLanes::Mixed>(step, factors, first, secondOnBorder);
    first += 2;
    if (i + 1 == LastColumn) break;
    AdvanceRatePair<RateLanes::Mixed>(step, factors, first, firstOnBorder);
    first += 2;
    AdvanceInnerRates(step, factors, first, first + 2 * InnerPairs);
    first += 2 * InnerPairs;
    AdvanceRatePair<RateLanes::Border>(step, factors, first);
    first += 2;
  }
  // Column 100, whose last cell is the one left over.
  for (; first + 2 <= GridCells; first += 2)
    AdvanceRatePair<RateLanes::Border>(step, factors, first);
  AdvanceRateCells(step, first, GridCells);
}

// Sweep 3 in memory order from pair `first` on, with the same twins and error bounds
// as the cell-by-cell code, from the new rates and the pressures' values, which it
// overwrites pair by pair as it stores the cells: stores every pair up to the first
// one it cannot decide, which it returns (`end` when there is none). Kept apart from the
// cell-by-cell code it hands that pair to, the loop holds no call, so that the engine of
// WebAssembly keeps its constants in registers instead of reloading them for every pair.
[[gnu::noinline]] int StoreDecidedPressures(const StepInput& step, PressureValues& pressures,
                                            int first, int end) {
  const Doubles deltaT = Broadcast(step.k.deltaT);
  const Doubles keptShare = Broadcast(static_cast<double>(PressureKept));
  const Doubles twinError = Broadcast(UpdateTwinError);
  std::uint8_t* const pressure = BytesOf(step.pressure);
  const double* const rates = step.rate;
  for (; first < end; first += 2) {
    const Doubles moved = LoadDoubles(rates + first) * deltaT;
    const Doubles kept = LoadDoubles(ValueAt(pressures, first)) * keptShare;
    const Doubles twin = moved + kept;
    const Doubles error = (Magnitude(moved) + Magnitude(kept) + Magnitude(twin)) * twinError;
    Lanes decided = AllLanes();
    const Doubles narrowed = NarrowWithinLanes(twin, error, decided);
    if (!AllSet(decided)) break;
    StoreCellPair(pressure + first * CellBytes, narrowed);
    StoreDoubles(ValueAt(pressures, first), narrowed);
  }
  return first;
}

// Sweep 3, each pair it cannot decide by the cell-by-cell code.
void PressureSweep(const StepInput& step, PressureValues& pressures) {
  const int tail = GridCells - GridCells % 2;
  AdvancePairsInOrder(
      0, tail, [&](int from) { return StoreDecidedPressures(step, pressures, from, tail); },
      [&](int pair) { AdvancePressureCells(step, pair, pair + 2); });
  AdvancePressureCells(step, tail, GridCells);
}

}  // namespace

void AdvanceFieldPairs(const StepInput& step) {
  PressureValues& pressures = *step.pressureValues;
  bool safeColumn[GridColumns];
  FindSafeColumns(pressures, safeColumn);
  AccelerationSweep(step, pressures, safeColumn);
  RateSweep(step);
  PressureSweep(step, pressures);
}
