#pragma once
// The time step in lanes, written once over the lane vocabulary of the width that
// the including file chose (lanes/lanes.h), LaneCount cells at a time.
//
// Each block of cells is computed and decided in double lanes. A block with any lane
// undecided (an inexact sum, a twin too near a halfway point, a value near either end
// of the range, an overflow) is not stored: the cell-by-cell code computes and stores
// its cells in order instead, in extended precision where it must. Blocks are taken
// in the cells' order and each sweep ends before the next begins, so when a store
// fails the grids hold what a step one cell at a time leaves.

#include "core/real6_lanes.h"
#include "core/time_step/column_choice.h"
#include "core/time_step/time_step_lanes.h"
#include "core/time_step/time_step_sweeps.h"

namespace time_step_kernel {
namespace {

using namespace lanes;
using namespace time_step_lanes;

constexpr int CellBytes = sizeof(Real6);

// A grid as the bytes of its cells.
inline std::uint8_t* BytesOf(FieldGrid* grid) { return reinterpret_cast<std::uint8_t*>(grid); }

// Sweep 1 takes a column's rows in blocks from row 0; the last block's lanes beyond
// row 50 read on into the next column and the margin, and are never stored.
constexpr int RowBlocks = (GridRows + LaneCount - 1) / LaneCount;
constexpr int FullRowBlocks = GridRows / LaneCount;
// Every block reads the row beyond each end of its lanes, within the pressures' values
// and their margins.
static_assert(PressureValues::Margin >= 1);
static_assert(LastColumn * GridRows + RowBlocks * LaneCount + 1 <=
              GridCells + PressureValues::Margin);

// For each column, whether all its pressures lie in the safe range of sweep 1's sums
// (SafeSmallest): the largest magnitude and the smallest one that is not zero, taken
// over the column's blocks. The last block of a column overlaps the one before it, to
// stay in the column.
inline void FindSafeColumns(const PressureValues& pressures, bool* safe) {
  const Doubles smallestSafe = Broadcast(SafeSmallest);
  for (int i = 0; i <= LastColumn; ++i) {
    const double* column = ValueAt(pressures, i * GridRows);
    Doubles largest = Broadcast(0.0);
    Doubles smallest = smallestSafe;
    const auto take = [&](const double* cells) {
      const Doubles size = Magnitude(Load(cells));
      largest = Larger(largest, size);
      smallest = Smaller(smallest, Select(Equal(size, Broadcast(0.0)), smallestSafe, size));
    };
    for (int row = 0; row < FullRowBlocks * LaneCount; row += LaneCount) take(column + row);
    take(column + GridRows - LaneCount);
    safe[i] = AllSet(
        Both(LessOrEqual(largest, Broadcast(SafeLargest)), LessOrEqual(smallestSafe, smallest)));
  }
}

// The lane masks of a column's rows (ColumnRows), block by block. A plain block has
// every lane in the column, both row neighbours in every lane, and the edge gain in
// every lane exactly when the column is a border.
struct RowMasks {
  Lanes lower[RowBlocks];
  Lanes upper[RowBlocks];
  Lanes edge[RowBlocks];
  Lanes inColumn[RowBlocks];
  bool plain[RowBlocks];
  bool edgeInBlock[RowBlocks];
};

inline RowMasks MasksFor(const ColumnRows& rows, bool borderColumn) {
  RowMasks masks{};
  for (int block = 0; block < RowBlocks; ++block) {
    unsigned lower = 0, upper = 0, edge = 0, inColumn = 0;
    bool plain = true;
    for (int lane = 0; lane < LaneCount; ++lane) {
      const int j = block * LaneCount + lane;
      const unsigned bit = 1u << lane;
      if (j >= GridRows) {
        plain = false;
        continue;
      }
      inColumn |= bit;
      lower |= rows.lower[j] ? bit : 0;
      upper |= rows.upper[j] ? bit : 0;
      edge |= rows.edge[j] ? bit : 0;
      plain = plain && rows.lower[j] && rows.upper[j] && rows.edge[j] == borderColumn;
    }
    masks.lower[block] = LanesOfPattern(lower);
    masks.upper[block] = LanesOfPattern(upper);
    masks.edge[block] = LanesOfPattern(edge);
    masks.inColumn[block] = LanesOfPattern(inColumn);
    masks.plain[block] = plain;
    masks.edgeInBlock[block] = edge != 0;
  }
  return masks;
}

// The factors of sweep 1's twins (StepConstants), in every lane.
struct SweepFactors {
  Doubles acceleration;
  Doubles edgeGain;
};

// Sweep 1 for the block of rows from LaneCount * block of one column, into `accel`;
// false when any of those that lie in the column is undecided.
template <ColumnKind kind, SumRange range, bool plain>
inline bool AccelerationBlock(const double* left, const double* here, const double* right,
                              int block, const RowMasks& masks, const SweepFactors& factors,
                              Doubles& accel) {
  const int row = block * LaneCount;
  const Doubles p = Load(here + row);
  const Doubles minusP = -p;
  Lanes decided = AllLanes();
  Doubles laplacian;
  if constexpr (kind == ColumnKind::LeftBorder)
    laplacian = NarrowedDifference<range>(Load(right + row), p, decided);
  else if constexpr (kind == ColumnKind::RightBorder)
    laplacian = NarrowedDifference<range>(Load(left + row), p, decided);
  else
    laplacian = NarrowedSum<range>(Load(right + row), Load(left + row), -2.0 * p, decided);

  if constexpr (plain) {
    laplacian = NarrowedSum<range>(minusP, laplacian, Load(here + row - 1), decided);
    laplacian = NarrowedSum<range>(Load(here + row + 1), laplacian, minusP, decided);
  } else {
    // Each row part counts only in the lanes that take it.
    const Lanes lower = masks.lower[block];
    Lanes lowerDecided = AllLanes();
    const Doubles withLower =
        NarrowedSum<range>(minusP, laplacian, Load(here + row - 1), lowerDecided);
    laplacian = Select(lower, withLower, laplacian);
    decided = Without(decided, Without(lower, lowerDecided));

    const Lanes upper = masks.upper[block];
    Lanes upperDecided = AllLanes();
    const Doubles withUpper =
        NarrowedSum<range>(Load(here + row + 1), laplacian, minusP, upperDecided);
    laplacian = Select(upper, withUpper, laplacian);
    decided = Without(decided, Without(upper, upperDecided));
  }

  const Doubles twin = laplacian * factors.acceleration;
  accel = NarrowedProduct<range>(twin, decided);

  constexpr bool borderColumn = kind != ColumnKind::Inner;
  if (borderColumn || (!plain && masks.edgeInBlock[block])) {
    Lanes gainDecided = AllLanes();
    const Doubles gained = NarrowedProduct<range>(accel * factors.edgeGain, gainDecided);
    // A border column's lanes beyond the column are never stored, so every lane
    // takes the gain there.
    if constexpr (borderColumn) {
      accel = gained;
      decided = Both(decided, gainDecided);
    } else {
      const Lanes edge = masks.edge[block];
      accel = Select(edge, gained, accel);
      decided = Without(decided, Without(edge, gainDecided));
    }
  }
  if constexpr (plain)
    return AllSet(decided);
  else
    return AllSetIn(decided, masks.inColumn[block]);
}

// Sweep 1 for one column from block `block` on, in row order: stores every block up
// to the first one the lanes cannot decide, whose index it returns (RowBlocks when
// there is none). The last block's lanes beyond the column are not stored: the cells
// there keep their accelerations of the last step until their own column comes, as a
// failing store before then must leave them. Like StoreDecidedRates, the loop holds
// no call and its factors are its own locals, so that its constants stay in
// registers.
template <ColumnKind kind, SumRange range>
[[gnu::noinline]] int StoreDecidedAccelerations(const StepInput& step, int column,
                                                const double* left, const double* here,
                                                const double* right, const RowMasks& masks,
                                                int block) {
  const SweepFactors factors{Broadcast(step.k.acceleration), Broadcast(step.k.edgeGain)};
  double* const accel = step.accel + column * GridRows;
  for (; block < RowBlocks; ++block) {
    const int row = block * LaneCount;
    Doubles values;
    const bool decided = masks.plain[block] ? AccelerationBlock<kind, range, true>(
                                                  left, here, right, block, masks, factors, values)
                                            : AccelerationBlock<kind, range, false>(
                                                  left, here, right, block, masks, factors, values);
    if (!decided) break;
    if (block < FullRowBlocks)
      Store(accel + row, values);
    else
      for (int j = row; j < GridRows; ++j) accel[j] = values[j - row];
  }
  return block;
}

// Sweep 1 for one column, each block that the lanes cannot decide by the cell-by-cell
// code.
template <ColumnKind kind, SumRange range>
inline void AccelerateColumn(const StepInput& step, int column, const double* left,
                             const double* here, const double* right, const RowMasks& masks) {
  for (int block = 0; block < RowBlocks; ++block) {
    block = StoreDecidedAccelerations<kind, range>(step, column, left, here, right, masks, block);
    const int row = block * LaneCount;
    if (block < RowBlocks)
      AccelerateCells(step, column, left, here, right, row,
                      block < FullRowBlocks ? row + LaneCount : GridRows);
  }
}

// Sweep 1, column by column.
inline void AccelerationSweep(const StepInput& step, const PressureValues& pressure,
                              const bool* safeColumn) {
  // Only the tube's masks change from one step to the next.
  static const RowMasks borderMasks = MasksFor(step.rows.border, true);
  static const RowMasks openMasks = MasksFor(step.rows.open, false);
  const RowMasks tubeMasks = MasksFor(step.rows.tube, false);
  for (int i = 0; i <= LastColumn; ++i) {
    const double* here = ValueAt(pressure, i * GridRows);
    const double* left = i > 0 ? here - GridRows : here;
    const double* right = i < LastColumn ? here + GridRows : here;
    const RowMasks& masks = column_choice::OfColumn(i, borderMasks, openMasks, tubeMasks);
    column_choice::AccelerateColumnAs(
        i, column_choice::SumsStaySafe(safeColumn, i), [&](auto kind, auto range) {
          AccelerateColumn<decltype(kind)::value, decltype(range)::value>(step, i, left, here,
                                                                          right, masks);
        });
  }
}

// Sweeps 2 and 3 take the grid in memory order, a block at a time; the blocks cross
// from one column into the next, and the cells after the last full block go cell by
// cell.
constexpr int FullBlocks = GridCells / LaneCount;
constexpr int FullCells = FullBlocks * LaneCount;

// Which lanes of each block of sweeps 2 and 3 hold a border cell, as a pattern of lanes
// (LanesOfPattern): the one statement of the border ring for every width.
struct BorderPatterns {
  std::uint8_t ofBlock[FullBlocks];
};

constexpr BorderPatterns FindBorderPatterns() {
  static_assert(LaneCount <= 8, "a block's pattern fits in a byte");
  BorderPatterns border{};
  for (int cell = 0; cell < FullCells; ++cell) {
    const int i = cell / GridRows;
    const int j = cell % GridRows;
    if (i == 0 || i == LastColumn || j == 0 || j == LastRow)
      border.ofBlock[cell / LaneCount] |= static_cast<std::uint8_t>(1 << (cell % LaneCount));
  }
  return border;
}

constexpr BorderPatterns BorderLanes = FindBorderPatterns();

// The factors of sweeps 2 and 3, in every lane.
struct UpdateFactors {
  Doubles deltaT;
  Doubles borderStep;
  Doubles keptShare;
  Doubles twinError;
};

inline UpdateFactors UpdateFactorsOf(const StepConstants& k) {
  return {Broadcast(k.deltaT), Broadcast(k.deltaT * 2.0),
          Broadcast(static_cast<double>(PressureKept)), Broadcast(UpdateTwinError)};
}

// The sweep's blocks from cell `first` on, in order: storeDecided(from) stores the
// blocks from `from` that the lanes decide, up to the first one they cannot, whose
// first cell it returns (FullCells when there is none), and advanceCells(first, end)
// takes cells cell by cell.
template <typename StoreDecided, typename AdvanceCells>
inline void SweepInOrder(StoreDecided storeDecided, AdvanceCells advanceCells) {
  for (int first = 0; first < FullCells; first += LaneCount) {
    first = storeDecided(first);
    if (first < FullCells) advanceCells(first, first + LaneCount);
  }
  advanceCells(FullCells, GridCells);
}

// Sweep 2 from cell `first` on, with the same twins and error bounds as the
// cell-by-cell code: a border cell's rate is its acceleration times the border step.
// Stores every block up to the first one the lanes cannot decide, whose first cell it
// returns. Kept apart from the cell-by-cell code that it hands that block to, the loop
// holds no call, so that WebAssembly's engine keeps its constants in registers
// instead of reloading them for every block; its factors are its own locals for the
// same reason, which no store can reach.
[[gnu::noinline]] int StoreDecidedRates(const StepInput& step, int first) {
  const UpdateFactors f = UpdateFactorsOf(step.k);
  double* const rates = step.rate;
  const double* const accels = step.accel;
  for (; first < FullCells; first += LaneCount) {
    const Doubles a = Load(accels + first);
    const Doubles moved = a * f.deltaT;
    Doubles twin = moved + Load(rates + first);
    Doubles error = (Magnitude(moved) + Magnitude(twin)) * f.twinError;
    // A cell's index is never negative, so its block is a shift of it.
    const unsigned border = BorderLanes.ofBlock[static_cast<unsigned>(first) / LaneCount];
    if (border != 0) {
      const Lanes onBorder = LanesOfPattern(border);
      const Doubles borderTwin = a * f.borderStep;
      twin = Select(onBorder, borderTwin, twin);
      error = Select(onBorder, Magnitude(borderTwin) * f.twinError, error);
    }
    Lanes decided = AllLanes();
    const Doubles narrowed = NarrowWithin(twin, error, decided);
    if (!AllSet(decided)) break;
    Store(rates + first, narrowed);
  }
  return first;
}

// Sweep 3 likewise, from the new rates and the pressures' values, which it overwrites
// block by block as it stores the cells.
[[gnu::noinline]] int StoreDecidedPressures(const StepInput& step, int first) {
  const UpdateFactors f = UpdateFactorsOf(step.k);
  std::uint8_t* const pressure = BytesOf(step.pressure);
  const double* const rates = step.rate;
  double* const values = ValueAt(*step.pressureValues, 0);
  for (; first < FullCells; first += LaneCount) {
    const Doubles moved = Load(rates + first) * f.deltaT;
    const Doubles kept = Load(values + first) * f.keptShare;
    const Doubles twin = moved + kept;
    const Doubles error = (Magnitude(moved) + Magnitude(kept) + Magnitude(twin)) * f.twinError;
    Lanes decided = AllLanes();
    const Doubles narrowed = NarrowWithin(twin, error, decided);
    if (!AllSet(decided)) break;
    real6_lanes::StoreCells(pressure + first * CellBytes, narrowed);
    Store(values + first, narrowed);
  }
  return first;
}

inline void AdvanceField(const StepInput& step) {
  PressureValues& pressures = *step.pressureValues;
  bool safeColumn[GridColumns];
  FindSafeColumns(pressures, safeColumn);
  AccelerationSweep(step, pressures, safeColumn);
  SweepInOrder([&](int from) { return StoreDecidedRates(step, from); },
               [&](int first, int end) { AdvanceRateCells(step, first, end); });
  SweepInOrder([&](int from) { return StoreDecidedPressures(step, from); },
               [&](int first, int end) { AdvancePressureCells(step, first, end); });
}

}  // namespace
}  // namespace time_step_kernel
