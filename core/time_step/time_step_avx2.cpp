// The time step four cells at a time, for processors with AVX2; this file alone is
// compiled for them and runs only after the processor has been asked.
//
// Each block of four cells is computed and decided in double lanes. A block with any
// lane undecided (an inexact sum, a twin too near a halfway point, a value near
// either end of the range, an overflow) is not stored: the cell-by-cell code computes
// and stores its cells in order instead. Blocks are taken in the cells' order, so
// when a store fails the grids hold what a step one cell at a time leaves.

#include "core/time_step/column_choice.h"
#include "core/time_step/time_step_lanes.h"
#include "core/time_step/time_step_sweeps.h"

namespace {

using namespace time_step_lanes;

constexpr int BlockCells = 4;
constexpr int CellBytes = sizeof(Real6);
// Rows 0 to 51 in 13 blocks; row 51 is a lane beyond the column, never stored.
constexpr int RowBlocks = (GridRows + BlockCells - 1) / BlockCells;
constexpr int RowLanes = RowBlocks * BlockCells;
constexpr int FullRowBlocks = GridRows / BlockCells;

// A grid as the bytes of its cells. The sweeps hold these in locals: a store through
// bytes could change anything as far as the compiler knows, so a pointer read from
// the step input would be read again after every store. The pairs form keeps a copy.
std::uint8_t* BytesOf(FieldGrid* grid) { return reinterpret_cast<std::uint8_t*>(grid); }

// Every block reads the row beyond each end of its lanes from the margins of the
// pressures' values.
static_assert(PressureValues::Margin >= BlockCells);

// The lane masks of a column's rows (ColumnRows), lane by lane.
struct RowMasks {
  std::int64_t lower[RowLanes];
  std::int64_t upper[RowLanes];
  std::int64_t edge[RowLanes];
  std::int64_t inColumn[RowLanes];
  bool edgeInBlock[RowBlocks];
};

RowMasks MasksFor(const ColumnRows& rows) {
  auto lane = [](bool set) { return set ? std::int64_t{-1} : std::int64_t{0}; };
  RowMasks masks{};
  for (int j = 0; j < RowLanes; ++j) {
    const bool inColumn = j < GridRows;
    masks.lower[j] = lane(inColumn && rows.lower[j]);
    masks.upper[j] = lane(inColumn && rows.upper[j]);
    masks.edge[j] = lane(inColumn && rows.edge[j]);
    masks.inColumn[j] = lane(inColumn);
    if (inColumn && rows.edge[j]) masks.edgeInBlock[j / BlockCells] = true;
  }
  return masks;
}

Lanes LanesAt(const std::int64_t* masks, int row) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(masks + row));
}

// The factors of sweep 1's twins (StepConstants), in every lane.
struct SweepFactors {
  Doubles acceleration;
  Doubles edgeGain;
};

// Sweep 1 for the N blocks of rows from `row` (rows row..row + 4N - 1) of one
// column, into `accel`; decided[k] is false when any row of block k that lies in the
// column is undecided. The blocks go through each stage together: each stage is a
// chain of dependent operations, and two chains side by side keep the processor busy.
template <ColumnKind kind, SumRange range, int N>
void AccelerationLanes(const double* left, const double* here, const double* right, int row,
                       const RowMasks& masks, const SweepFactors& factors, Doubles (&accel)[N],
                       bool (&decided)[N]) {
  Doubles p[N];
  Doubles minusP[N];
  Doubles laplacian[N];
  Lanes decidedLanes[N];
  for (int k = 0; k < N; ++k) {
    const int at = row + k * BlockCells;
    p[k] = _mm256_loadu_pd(here + at);
    minusP[k] = Negated(p[k]);
    decidedLanes[k] = AllLanes();
    if constexpr (kind == ColumnKind::LeftBorder)
      laplacian[k] =
          NarrowedDifferenceLanes<range>(_mm256_loadu_pd(right + at), p[k], decidedLanes[k]);
    else if constexpr (kind == ColumnKind::RightBorder)
      laplacian[k] =
          NarrowedDifferenceLanes<range>(_mm256_loadu_pd(left + at), p[k], decidedLanes[k]);
    else
      laplacian[k] =
          NarrowedSumLanes<range>(_mm256_loadu_pd(right + at), _mm256_loadu_pd(left + at),
                                  _mm256_mul_pd(Broadcast(-2.0), p[k]), decidedLanes[k]);
  }

  // Each row part counts only in the lanes that take it.
  for (int k = 0; k < N; ++k) {
    const int at = row + k * BlockCells;
    const Lanes lower = LanesAt(masks.lower, at);
    Lanes lowerDecided = AllLanes();
    const Doubles withLower = NarrowedSumLanes<range>(minusP[k], laplacian[k],
                                                      _mm256_loadu_pd(here + at - 1), lowerDecided);
    laplacian[k] = Select(lower, withLower, laplacian[k]);
    decidedLanes[k] = Without(decidedLanes[k], Without(lower, lowerDecided));
  }
  for (int k = 0; k < N; ++k) {
    const int at = row + k * BlockCells;
    const Lanes upper = LanesAt(masks.upper, at);
    Lanes upperDecided = AllLanes();
    const Doubles withUpper = NarrowedSumLanes<range>(_mm256_loadu_pd(here + at + 1), laplacian[k],
                                                      minusP[k], upperDecided);
    laplacian[k] = Select(upper, withUpper, laplacian[k]);
    decidedLanes[k] = Without(decidedLanes[k], Without(upper, upperDecided));
  }

  for (int k = 0; k < N; ++k) {
    const Doubles twin = _mm256_mul_pd(laplacian[k], factors.acceleration);
    accel[k] = NarrowedProductLanes<range>(
        twin, _mm256_mul_pd(Magnitude(twin), Broadcast(TwinError)), decidedLanes[k]);
  }

  for (int k = 0; k < N; ++k) {
    const int at = row + k * BlockCells;
    if (masks.edgeInBlock[at / BlockCells]) {
      const Lanes edge = LanesAt(masks.edge, at);
      Lanes gainDecided = AllLanes();
      const Doubles gainTwin = _mm256_mul_pd(accel[k], factors.edgeGain);
      const Doubles gained = NarrowedProductLanes<range>(
          gainTwin, _mm256_mul_pd(Magnitude(gainTwin), Broadcast(TwinError)), gainDecided);
      accel[k] = Select(edge, gained, accel[k]);
      decidedLanes[k] = Without(decidedLanes[k], Without(edge, gainDecided));
    }
    decided[k] = AllSetIn(decidedLanes[k], LanesAt(masks.inColumn, at));
  }
}

// Stores the decided accelerations of the block of rows from `row` (`rows` of them
// in the column), or hands the block to the cell-by-cell code. The last block's
// fourth lane lies beyond the column and is not stored: the cell there keeps its
// acceleration of the last step until its own column comes, as a failing store
// before then must leave it.
[[gnu::always_inline]] inline void StoreAccelerationBlock(const StepInput& step, int column,
                                                          const double* left, const double* here,
                                                          const double* right,
                                                          const RowMasks& masks, int row, int rows,
                                                          Doubles values, bool decided) {
  if (!decided) {
    AccelerateCells(step, column, left, here, right, row, row + rows);
    return;
  }
  double* const accel = step.accel + column * GridRows + row;
  if (rows == BlockCells)
    _mm256_storeu_pd(accel, values);
  else
    _mm256_maskstore_pd(accel, LanesAt(masks.inColumn, row), values);
}

// Sweep 1 for one column: the full blocks two at a time, stored in row order, then
// the last block of three rows.
template <ColumnKind kind, SumRange range>
void AccelerateColumn(const StepInput& step, int column, const double* left, const double* here,
                      const double* right, const RowMasks& masks, const SweepFactors& factors) {
  constexpr int PairRows = 2 * BlockCells;
  int row = 0;
  for (; row + PairRows <= GridRows; row += PairRows) {
    Doubles values[2];
    bool decided[2];
    AccelerationLanes<kind, range, 2>(left, here, right, row, masks, factors, values, decided);
    for (int k = 0; k < 2; ++k)
      StoreAccelerationBlock(step, column, left, here, right, masks, row + k * BlockCells,
                             BlockCells, values[k], decided[k]);
  }
  for (; row < GridRows; row += BlockCells) {
    const int rows = GridRows - row < BlockCells ? GridRows - row : BlockCells;
    Doubles values[1];
    bool decided[1];
    AccelerationLanes<kind, range, 1>(left, here, right, row, masks, factors, values, decided);
    StoreAccelerationBlock(step, column, left, here, right, masks, row, rows, values[0],
                           decided[0]);
  }
}

// Whether a column's pressures all lie in the safe range of sweep 1's sums
// (SafeSmallest), as the pairs form finds too. The last block overlaps the one
// before it, to stay in the column.
bool IsSafeColumn(const double* column) {
  Doubles largest = _mm256_setzero_pd();
  Doubles smallest = Broadcast(SafeSmallest);
  const auto take = [&](const double* cells) {
    const Doubles size = Magnitude(_mm256_loadu_pd(cells));
    const Lanes zero = AsLanes(_mm256_cmp_pd(size, _mm256_setzero_pd(), _CMP_EQ_OQ));
    largest = _mm256_max_pd(largest, size);
    smallest = _mm256_min_pd(smallest, Select(zero, Broadcast(SafeSmallest), size));
  };
  for (int row = 0; row < FullRowBlocks * BlockCells; row += BlockCells) take(column + row);
  take(column + GridRows - BlockCells);
  const Doubles safe = _mm256_and_pd(_mm256_cmp_pd(largest, Broadcast(SafeLargest), _CMP_LE_OQ),
                                     _mm256_cmp_pd(smallest, Broadcast(SafeSmallest), _CMP_GE_OQ));
  return _mm256_movemask_pd(safe) == 0xF;
}

// What sweep 1 needs for every column of one step: the twins' factors, the row masks
// of the three kinds of column, and which columns' pressures keep every partial sum
// inside the safe range.
struct AccelerationPlan {
  SweepFactors factors;
  const RowMasks* borderMasks;
  const RowMasks* openMasks;
  RowMasks tubeMasks;
  bool safeColumn[GridColumns];
};

void PlanAcceleration(const StepInput& step, const PressureValues& pressure,
                      AccelerationPlan& plan) {
  plan.factors = {Broadcast(step.k.acceleration), Broadcast(step.k.edgeGain)};
  // Only the tube's masks change from one step to the next.
  static const RowMasks borderMasks = MasksFor(step.rows.border);
  static const RowMasks openMasks = MasksFor(step.rows.open);
  plan.borderMasks = &borderMasks;
  plan.openMasks = &openMasks;
  plan.tubeMasks = MasksFor(step.rows.tube);
  for (int i = 0; i <= LastColumn; ++i)
    plan.safeColumn[i] = IsSafeColumn(ValueAt(pressure, i * GridRows));
}

// Sweep 1 for column i, block by block.
void AccelerateColumnAt(const StepInput& step, const AccelerationPlan& plan,
                        const PressureValues& pressure, int i) {
  const double* here = ValueAt(pressure, i * GridRows);
  const double* left = i > 0 ? here - GridRows : here;
  const double* right = i < LastColumn ? here + GridRows : here;
  const bool inTube = i >= TubeFirstColumn && i <= TubeLastColumn;
  const RowMasks& masks = i == 0 || i == LastColumn ? *plan.borderMasks
                          : inTube                  ? plan.tubeMasks
                                                    : *plan.openMasks;
  column_choice::AccelerateColumnAs(
      i, column_choice::SumsStaySafe(plan.safeColumn, i), [&](auto kind, auto range) {
        AccelerateColumn<decltype(kind)::value, decltype(range)::value>(step, i, left, here, right,
                                                                        masks, plan.factors);
      });
}

void StoreCells(std::uint8_t* grid, int cell, Doubles values) {
  StoreCellWords(grid + cell * CellBytes, DoublesToWords(values));
}

// Sweeps 2 and 3 go through the grid in memory order, four cells at a time; the
// blocks cross from one column into the next.
constexpr int FullBlocks = GridCells / BlockCells;

// Which lanes of each block hold a border cell, one bit per lane.
struct BorderLanes {
  std::uint8_t ofBlock[FullBlocks];
};

constexpr BorderLanes FindBorderLanes() {
  BorderLanes border{};
  for (int cell = 0; cell < FullBlocks * BlockCells; ++cell) {
    const int i = cell / GridRows;
    const int j = cell % GridRows;
    if (i == 0 || i == LastColumn || j == 0 || j == LastRow)
      border.ofBlock[cell / BlockCells] |= static_cast<std::uint8_t>(1 << (cell % BlockCells));
  }
  return border;
}

constexpr BorderLanes BorderLanesOfBlocks = FindBorderLanes();

// The lane mask of every four-bit lane pattern.
struct LanePatterns {
  alignas(32) std::int64_t lanes[16][BlockCells];
};

constexpr LanePatterns MakeLanePatterns() {
  LanePatterns patterns{};
  for (int pattern = 0; pattern < 16; ++pattern)
    for (int lane = 0; lane < BlockCells; ++lane)
      patterns.lanes[pattern][lane] = (pattern >> lane & 1) != 0 ? -1 : 0;
  return patterns;
}

constexpr LanePatterns LaneMasks = MakeLanePatterns();

Lanes BorderMaskOf(int block) {
  return _mm256_load_si256(
      reinterpret_cast<const __m256i*>(LaneMasks.lanes[BorderLanesOfBlocks.ofBlock[block]]));
}

// The factors of sweeps 2 and 3, in every lane.
struct UpdateFactors {
  Doubles deltaT;
  Doubles borderStep;
  Doubles keptShare;
  Doubles twinError;
};

UpdateFactors UpdateFactorsOf(const StepConstants& k) {
  return {Broadcast(k.deltaT), Broadcast(k.deltaT * 2.0),
          Broadcast(static_cast<double>(PressureKept)), Broadcast(UpdateTwinError)};
}

// Sweep 2 for the N blocks of four cells from `first`, with the same twins and error
// bounds as the cell-by-cell code, the blocks side by side; decided[k] marks block k's
// decided lanes.
template <int N>
void RateLanes(const UpdateFactors& f, const double* rates, const double* accels, int first,
               Doubles (&narrowed)[N], Lanes (&decided)[N]) {
  for (int k = 0; k < N; ++k) {
    const int at = first + k * BlockCells;
    const Doubles a = _mm256_loadu_pd(accels + at);
    const Lanes border = BorderMaskOf(at / BlockCells);
    const Doubles r = _mm256_loadu_pd(rates + at);
    const Doubles borderTwin = _mm256_mul_pd(a, f.borderStep);
    const Doubles borderError = _mm256_mul_pd(Magnitude(borderTwin), f.twinError);
    const Doubles moved = _mm256_mul_pd(a, f.deltaT);
    const Doubles twin = _mm256_add_pd(moved, r);
    const Doubles error =
        _mm256_mul_pd(_mm256_add_pd(Magnitude(moved), Magnitude(twin)), f.twinError);
    decided[k] = AllLanes();
    narrowed[k] = NarrowWithinLanes(Select(border, borderTwin, twin),
                                    Select(border, borderError, error), decided[k]);
  }
}

// Sweep 3 likewise, from the new rates and the pressures' values.
template <int N>
void PressureLanes(const UpdateFactors& f, const double* rates, const double* pressures, int first,
                   Doubles (&narrowed)[N], Lanes (&decided)[N]) {
  for (int k = 0; k < N; ++k) {
    const int at = first + k * BlockCells;
    const Doubles moved = _mm256_mul_pd(_mm256_loadu_pd(rates + at), f.deltaT);
    const Doubles kept = _mm256_mul_pd(_mm256_loadu_pd(pressures + at), f.keptShare);
    const Doubles twin = _mm256_add_pd(moved, kept);
    const Doubles error = _mm256_mul_pd(
        _mm256_add_pd(_mm256_add_pd(Magnitude(moved), Magnitude(kept)), Magnitude(twin)),
        f.twinError);
    decided[k] = AllLanes();
    narrowed[k] = NarrowWithinLanes(twin, error, decided[k]);
  }
}

// Runs one of sweeps 2 and 3 over the grid in memory order: the full blocks two at a
// time, then the one left over, each handed to `store` in order, then the cells after
// the last full block one by one.
template <typename ComputeLanes, typename Store, typename AdvanceCells>
void SweepInMemoryOrder(ComputeLanes compute, Store store, AdvanceCells advanceCells) {
  constexpr int FullCells = FullBlocks * BlockCells;
  int first = 0;
  for (; first + 2 * BlockCells <= FullCells; first += 2 * BlockCells) {
    Doubles narrowed[2];
    Lanes decided[2];
    compute(first, narrowed, decided);
    store(first, narrowed[0], decided[0]);
    store(first + BlockCells, narrowed[1], decided[1]);
  }
  for (; first < FullCells; first += BlockCells) {
    Doubles narrowed[1];
    Lanes decided[1];
    compute(first, narrowed, decided);
    store(first, narrowed[0], decided[0]);
  }
  advanceCells(first, GridCells);
}

// Sweep 2 over the whole grid.
void RateSweep(const StepInput& step, const UpdateFactors& f) {
  double* const rates = step.rate;
  const double* const accels = step.accel;
  SweepInMemoryOrder(
      [&]<int N>(int first, Doubles(&narrowed)[N], Lanes(&decided)[N]) {
        RateLanes<N>(f, rates, accels, first, narrowed, decided);
      },
      [&](int at, Doubles narrowed, Lanes decided) {
        if (AllSet(decided))
          _mm256_storeu_pd(rates + at, narrowed);
        else
          AdvanceRateCells(step, at, at + BlockCells);
      },
      [&](int firstCell, int endCell) { AdvanceRateCells(step, firstCell, endCell); });
}

// Sweep 3 over the whole grid likewise, each value stored over the pressure it was
// taken from as the cell is.
void PressureSweep(const StepInput& step, const UpdateFactors& f, double* values) {
  std::uint8_t* const pressure = BytesOf(step.pressure);
  const double* const rates = step.rate;
  SweepInMemoryOrder(
      [&]<int N>(int first, Doubles(&narrowed)[N], Lanes(&decided)[N]) {
        PressureLanes<N>(f, rates, values, first, narrowed, decided);
      },
      [&](int at, Doubles narrowed, Lanes decided) {
        if (AllSet(decided)) {
          StoreCells(pressure, at, narrowed);
          _mm256_storeu_pd(values + at, narrowed);
        } else {
          AdvancePressureCells(step, at, at + BlockCells);
        }
      },
      [&](int firstCell, int endCell) { AdvancePressureCells(step, firstCell, endCell); });
}

}  // namespace

void AdvanceFieldAvx2(const StepInput& step) {
  PressureValues& pressures = *step.pressureValues;
  AccelerationPlan plan;
  PlanAcceleration(step, pressures, plan);
  const UpdateFactors factors = UpdateFactorsOf(step.k);
  // Each sweep over the whole grid before the next begins: when a store fails, the
  // grids hold what a step one cell at a time leaves.
  for (int i = 0; i <= LastColumn; ++i) AccelerateColumnAt(step, plan, pressures, i);
  RateSweep(step, factors);
  PressureSweep(step, factors, ValueAt(pressures, 0));
}
