// The time step four cells at a time, for processors with AVX2; this file alone is
// compiled for them and runs only after the processor has been asked.
//
// Each block of four cells is computed and decided in double lanes. A block with any
// lane undecided (an inexact sum, a twin too near a halfway point, a value near
// either end of the range, an overflow) is not stored: the scalar code computes and
// stores its cells in order instead. Blocks are taken in the scalar code's order, so
// when a store fails the grids hold what the scalar form leaves.

#include "core/time_step_lanes.h"
#include "core/time_step_sweeps.h"

namespace {

using namespace time_step_lanes;

constexpr int BlockCells = 4;
constexpr int CellBytes = sizeof(Real6);
constexpr int ColumnBytes = GridRows * CellBytes;
// Rows 0 to 51 in 13 blocks; row 51 is a lane beyond the column, never stored.
constexpr int RowBlocks = (GridRows + BlockCells - 1) / BlockCells;
constexpr int RowLanes = RowBlocks * BlockCells;
constexpr int FullRowBlocks = GridRows / BlockCells;
// The cells after the last full block of a grid.
constexpr int GridTail = GridCells % BlockCells;

// A grid as the bytes of its cells. The sweeps hold these in locals: a store through
// bytes could change anything as far as the compiler knows, so a pointer read from
// the step input would be read again after every store.
std::uint8_t* BytesOf(FieldGrid* grid) { return reinterpret_cast<std::uint8_t*>(grid); }

// A grid's values as doubles in memory order (cell 51 i + j is column i, row j), with
// room on either side, so that every block can read the row beyond each end of its
// lanes and a column's last block can spill its fourth lane into the next column's
// first row, which is written over when that column comes.
constexpr int FlatMargin = 8;
struct FlatValues {
  double cells[FlatMargin + GridCells + FlatMargin];

  double* At(int cell) { return cells + FlatMargin + cell; }
};

// Every pressure widened once: sweep 1 reads each five times, sweep 3 once more. The
// margins read as zeros.
void WidenGrid(const std::uint8_t* grid, FlatValues& widened) {
  for (int cell = 1; cell <= FlatMargin; ++cell) *widened.At(-cell) = 0.0;
  for (int cell = GridCells; cell < GridCells + FlatMargin; ++cell) *widened.At(cell) = 0.0;
  const int tail = GridCells - GridTail;
  for (int cell = 0; cell < tail; cell += BlockCells)
    _mm256_storeu_pd(widened.At(cell), WordsToDoubles(LoadCellWords(grid + cell * CellBytes)));
  _mm256_storeu_pd(widened.At(tail),
                   WordsToDoubles(LoadSomeCellWords(grid + tail * CellBytes, GridTail)));
}

// Which lanes of a column take which part of sweep 1. Rows 0 and 50 have one row
// neighbour; a wall row drops out of its neighbours' sums; border and wall cells get
// the edge gain.
struct RowMasks {
  std::int64_t lower[RowLanes];  // adds row j - 1
  std::int64_t upper[RowLanes];  // adds row j + 1
  std::int64_t edge[RowLanes];
  std::int64_t inColumn[RowLanes];
  bool edgeInBlock[RowBlocks];
};

RowMasks MasksFor(bool borderColumn, bool walls, int wallRowLow, int wallRowHigh) {
  auto isWall = [&](int j) { return walls && (j == wallRowLow || j == wallRowHigh); };
  auto lane = [](bool set) { return set ? std::int64_t{-1} : std::int64_t{0}; };
  RowMasks masks{};
  for (int j = 0; j < RowLanes; ++j) {
    const bool inColumn = j < GridRows;
    const bool edge = borderColumn || j == 0 || j == LastRow || isWall(j);
    masks.lower[j] = lane(inColumn && (j == LastRow || (j > 0 && !isWall(j - 1))));
    masks.upper[j] = lane(inColumn && (j == 0 || (j < LastRow && !isWall(j + 1))));
    masks.edge[j] = lane(inColumn && edge);
    masks.inColumn[j] = lane(inColumn);
    if (inColumn && edge) masks.edgeInBlock[j / BlockCells] = true;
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

enum class ColumnKind { LeftBorder, Inner, RightBorder };

// Sweep 1 for rows row..row + 3 of one column, into `accel`; false when any of those
// that lie in the column is undecided.
template <ColumnKind kind, SumRange range>
bool AccelerationLanes(const double* left, const double* here, const double* right, int row,
                       const RowMasks& masks, const SweepFactors& factors, Doubles& accel) {
  const Doubles p = _mm256_loadu_pd(here + row);
  const Doubles minusP = Negated(p);
  Lanes undecided = NoLanes();
  Doubles laplacian;
  if constexpr (kind == ColumnKind::LeftBorder)
    laplacian = NarrowedDifferenceLanes<range>(_mm256_loadu_pd(right + row), p, undecided);
  else if constexpr (kind == ColumnKind::RightBorder)
    laplacian = NarrowedDifferenceLanes<range>(_mm256_loadu_pd(left + row), p, undecided);
  else
    laplacian = NarrowedSumLanes<range>(_mm256_loadu_pd(right + row), _mm256_loadu_pd(left + row),
                                        _mm256_mul_pd(Broadcast(-2.0), p), undecided);

  // Each row part counts only in the lanes that take it.
  const Lanes lower = LanesAt(masks.lower, row);
  Lanes lowerUndecided = NoLanes();
  const Doubles withLower =
      NarrowedSumLanes<range>(minusP, laplacian, _mm256_loadu_pd(here + row - 1), lowerUndecided);
  laplacian = Select(lower, withLower, laplacian);
  undecided = Either(undecided, Both(lowerUndecided, lower));

  const Lanes upper = LanesAt(masks.upper, row);
  Lanes upperUndecided = NoLanes();
  const Doubles withUpper =
      NarrowedSumLanes<range>(_mm256_loadu_pd(here + row + 1), laplacian, minusP, upperUndecided);
  laplacian = Select(upper, withUpper, laplacian);
  undecided = Either(undecided, Both(upperUndecided, upper));

  const Doubles twin = _mm256_mul_pd(laplacian, factors.acceleration);
  accel = NarrowWithinLanes(twin, _mm256_mul_pd(Magnitude(twin), Broadcast(TwinError)), undecided);

  if (masks.edgeInBlock[row / BlockCells]) {
    const Lanes edge = LanesAt(masks.edge, row);
    Lanes gainUndecided = NoLanes();
    const Doubles gainTwin = _mm256_mul_pd(accel, factors.edgeGain);
    const Doubles gained = NarrowWithinLanes(
        gainTwin, _mm256_mul_pd(Magnitude(gainTwin), Broadcast(TwinError)), gainUndecided);
    accel = Select(edge, gained, accel);
    undecided = Either(undecided, Both(gainUndecided, edge));
  }
  return NoneSet(Both(undecided, LanesAt(masks.inColumn, row)));
}

// Sweep 1 for one column, each acceleration also kept in accelValues[row].
template <ColumnKind kind, SumRange range>
void AccelerateColumn(const StepInput& step, int column, const double* left, const double* here,
                      const double* right, double* accelValues, const RowMasks& masks,
                      const SweepFactors& factors) {
  std::uint8_t* const accel = BytesOf(step.accel) + column * ColumnBytes;
  for (int row = 0; row < GridRows; row += BlockCells) {
    const int rows = GridRows - row < BlockCells ? GridRows - row : BlockCells;
    Doubles values;
    if (!AccelerationLanes<kind, range>(left, here, right, row, masks, factors, values)) {
      AccelerateCells(step, column, left, here, right, accelValues, row, row + rows);
      continue;
    }
    _mm256_storeu_pd(accelValues + row, values);
    const Lanes words = DoublesToWords(values);
    if (rows == BlockCells)
      StoreCellWords(accel + row * CellBytes, words);
    else
      StoreSomeCellWords(accel + row * CellBytes, words, rows);
  }
}

// Whether a column's pressures are all zero or between SafeSmallest and SafeLargest
// in magnitude. The last block overlaps the one before it, to stay in the column.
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

template <ColumnKind kind>
void AccelerateColumnIn(bool safeSums, const StepInput& step, int column, const double* left,
                        const double* here, const double* right, double* accelValues,
                        const RowMasks& masks, const SweepFactors& factors) {
  if (safeSums)
    AccelerateColumn<kind, SumRange::Safe>(step, column, left, here, right, accelValues, masks,
                                           factors);
  else
    AccelerateColumn<kind, SumRange::Checked>(step, column, left, here, right, accelValues, masks,
                                              factors);
}

// Sweep 1, column by column and within a column block by block, from the widened
// pressures into the grid and `accel`.
void AccelerationSweep(const StepInput& step, FlatValues& pressure, FlatValues& accel) {
  const SweepFactors factors{Broadcast(step.k.acceleration), Broadcast(step.k.edgeGain)};
  const TubeWalls& walls = step.walls;
  const RowMasks borderMasks = MasksFor(true, false, 0, 0);
  const RowMasks openMasks = MasksFor(false, false, 0, 0);
  const RowMasks tubeMasks = MasksFor(false, walls.present, walls.rowLow, walls.rowHigh);

  bool safeColumn[GridColumns];
  for (int i = 0; i <= LastColumn; ++i) safeColumn[i] = IsSafeColumn(pressure.At(i * GridRows));

  for (int i = 0; i <= LastColumn; ++i) {
    const double* here = pressure.At(i * GridRows);
    const double* left = i > 0 ? here - GridRows : here;
    const double* right = i < LastColumn ? here + GridRows : here;
    double* const values = accel.At(i * GridRows);
    const bool safeSums =
        safeColumn[i] && (i == 0 || safeColumn[i - 1]) && (i == LastColumn || safeColumn[i + 1]);
    if (i == 0) {
      AccelerateColumnIn<ColumnKind::LeftBorder>(safeSums, step, i, left, here, right, values,
                                                 borderMasks, factors);
    } else if (i == LastColumn) {
      AccelerateColumnIn<ColumnKind::RightBorder>(safeSums, step, i, left, here, right, values,
                                                  borderMasks, factors);
    } else {
      const bool inTube = i >= TubeFirstColumn && i <= TubeLastColumn;
      AccelerateColumnIn<ColumnKind::Inner>(safeSums, step, i, left, here, right, values,
                                            inTube ? tubeMasks : openMasks, factors);
    }
  }
}

Doubles LoadCells(const std::uint8_t* grid, int cell) {
  return WordsToDoubles(LoadCellWords(grid + cell * CellBytes));
}

void StoreCells(std::uint8_t* grid, int cell, Doubles values) {
  StoreCellWords(grid + cell * CellBytes, DoublesToWords(values));
}

// Sweep 2 in memory order, with the same twins and error bounds as the scalar code,
// from the accelerations in `values`, which it replaces with the new rates. The
// lanes follow their cells' column and row to find the border ring.
void RateSweep(const StepInput& step, FlatValues& values) {
  const Doubles deltaT = Broadcast(step.k.deltaT);
  const Doubles borderStep = Broadcast(step.k.deltaT * 2.0);
  const Doubles twinError = Broadcast(TwinError);
  const Lanes lastRow = Broadcast(std::uint64_t{LastRow});
  const Lanes firstColumnEnd = Broadcast(std::uint64_t{GridRows});
  const Lanes beforeLastColumn = Broadcast(std::uint64_t{LastColumn * GridRows - 1});
  std::uint8_t* const rate = BytesOf(step.rate);
  Lanes cell = _mm256_setr_epi64x(0, 1, 2, 3);
  Lanes row = cell;
  const int tail = GridCells - GridTail;
  for (int first = 0; first < tail; first += BlockCells) {
    const Lanes border =
        Either(Either(_mm256_cmpgt_epi64(firstColumnEnd, cell),
                      _mm256_cmpgt_epi64(cell, beforeLastColumn)),
               Either(_mm256_cmpeq_epi64(row, NoLanes()), _mm256_cmpeq_epi64(row, lastRow)));
    const Doubles a = _mm256_loadu_pd(values.At(first));
    const Doubles r = LoadCells(rate, first);
    const Doubles borderTwin = _mm256_mul_pd(a, borderStep);
    const Doubles borderError = _mm256_mul_pd(Magnitude(borderTwin), twinError);
    const Doubles moved = _mm256_mul_pd(a, deltaT);
    const Doubles twin = _mm256_add_pd(moved, r);
    const Doubles error =
        _mm256_mul_pd(_mm256_add_pd(Magnitude(moved), Magnitude(twin)), twinError);
    Lanes undecided = NoLanes();
    const Doubles narrowed = NarrowWithinLanes(Select(border, borderTwin, twin),
                                               Select(border, borderError, error), undecided);
    if (NoneSet(undecided)) {
      StoreCells(rate, first, narrowed);
      _mm256_storeu_pd(values.At(first), narrowed);
    } else {
      AdvanceRateCells(step, first, first + BlockCells);
      _mm256_storeu_pd(values.At(first), LoadCells(rate, first));
    }

    cell = _mm256_add_epi64(cell, Broadcast(std::uint64_t{BlockCells}));
    row = _mm256_add_epi64(row, Broadcast(std::uint64_t{BlockCells}));
    row = _mm256_sub_epi64(
        row, Both(_mm256_cmpgt_epi64(row, lastRow), Broadcast(std::uint64_t{GridRows})));
  }
  AdvanceRateCells(step, tail, GridCells);
  _mm256_storeu_pd(values.At(tail),
                   WordsToDoubles(LoadSomeCellWords(rate + tail * CellBytes, GridTail)));
}

// Sweep 3 in memory order, with the same twins and error bounds as the scalar code,
// from the new rates and the pressures as sweep 1 widened them.
void PressureSweep(const StepInput& step, FlatValues& rates, FlatValues& pressures) {
  const Doubles deltaT = Broadcast(step.k.deltaT);
  const Doubles keptShare = Broadcast(static_cast<double>(PressureKept));
  const Doubles twinError = Broadcast(TwinError);
  std::uint8_t* const pressure = BytesOf(step.pressure);
  const int tail = GridCells - GridTail;
  for (int first = 0; first < tail; first += BlockCells) {
    const Doubles r = _mm256_loadu_pd(rates.At(first));
    const Doubles p = _mm256_loadu_pd(pressures.At(first));
    const Doubles moved = _mm256_mul_pd(r, deltaT);
    const Doubles kept = _mm256_mul_pd(p, keptShare);
    const Doubles twin = _mm256_add_pd(moved, kept);
    const Doubles error = _mm256_mul_pd(
        _mm256_add_pd(_mm256_add_pd(Magnitude(moved), Magnitude(kept)), Magnitude(twin)),
        twinError);
    Lanes undecided = NoLanes();
    const Doubles narrowed = NarrowWithinLanes(twin, error, undecided);
    if (NoneSet(undecided))
      StoreCells(pressure, first, narrowed);
    else
      AdvancePressureCells(step, first, first + BlockCells);
  }
  AdvancePressureCells(step, tail, GridCells);
}

}  // namespace

void AdvanceFieldVector(const StepInput& step) {
  // The pressures widened once; the accelerations of sweep 1, then the rates of
  // sweep 2 in their place, as they were stored.
  FlatValues pressures;
  FlatValues values;
  WidenGrid(BytesOf(step.pressure), pressures);
  AccelerationSweep(step, pressures, values);
  RateSweep(step, values);
  PressureSweep(step, values, pressures);
}
