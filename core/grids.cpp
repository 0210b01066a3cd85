/*
 * Keeps the 6-byte cells of the grids and the doubles a time step works on in agreement,
 * converting only when one side is needed. For AccelGrid and RateGrid a state tells which side
 * holds the field: ValuesForStep reads cells that may have changed and then runs ahead of them,
 * and the brackets write them back. For the pressures a flag is enough. StepStoredUpTo has to
 * follow each step, since it settles that flag and the stray zeros.
 */
#include "core/grids.h"

#include <algorithm>
#include <new>
#include <utility>

#include "core/failures.h"

namespace {

HeldValues* HeldFor(const Grids& grids, GridIndex index) {
  return index != PressureGrid ? &grids.held[index] : nullptr;
}

bool IsStrayZero(Real6 cell) { return Real6Exponent(cell) == 0 && cell != Real6Zero; }

void WriteHeldValues(HeldValues& values, FieldGrid& grid) {
  const std::int16_t* stray = values.strayZeros;
  const std::int16_t* const strayEnd = stray + values.strayZeroCount;
  int index = 0;
  for (auto& column : grid)
    for (Real6& cell : column) {
      // The list ascends as this walk does, so one pointer is enough: with strays 3 and 60, cell 3
      // is passed over and the pointer then waits for 60.
      if (stray != strayEnd && *stray == index)
        ++stray;
      else
        cell = PackReal6Value(values.cells[index]);
      ++index;
    }
  values.state = HeldValues::State::Matching;
}

void ReadHeldValues(HeldValues& values, const FieldGrid& grid) {
  values.strayZeroCount = 0;
  int index = 0;
  for (const auto& column : grid)
    for (const Real6 cell : column) {
      values.cells[index] = Real6Value(cell);
      if (IsStrayZero(cell))
        values.strayZeros[values.strayZeroCount++] = static_cast<std::int16_t>(index);
      ++index;
    }
  values.state = HeldValues::State::Matching;
}

// Drops the stray zeros that a step has stored over. A stray zero holds 0, so the
// failing cell was stored when its value is no longer 0: an edge gain, the one store
// that can fail after the cell's own, never fails on a 0.
void ForgetStoredStrayZeros(HeldValues& values, int reachedCell) {
  std::int16_t* const begin = values.strayZeros;
  std::int16_t* const end = begin + values.strayZeroCount;
  // The dropped entries form a prefix. With strays 4, 9, 20 and a failure at cell 9 whose value is
  // still 0, only 4 goes; 9 and 20 move to the front.
  std::int16_t* const kept = std::find_if(begin, end, [&](std::int16_t cell) {
    return cell > reachedCell || (cell == reachedCell && values.cells[cell] == 0.0);
  });
  values.strayZeroCount = static_cast<int>(std::copy(kept, end, begin) - begin);
}

}  // namespace

const FieldGrid& Grids::operator[](GridIndex index) const {
  FieldGrid& grid = *blocks[index];
  HeldValues* values = HeldFor(*this, index);
  if (values && values->state == HeldValues::State::Ahead) WriteHeldValues(*values, grid);
  return grid;
}

FieldGrid& Grids::operator[](GridIndex index) {
  FieldGrid& grid = const_cast<FieldGrid&>(std::as_const(*this)[index]);
  // Only after the const access has written values that were ahead; marked Unset earlier, they
  // would be lost.
  if (HeldValues* values = HeldFor(*this, index)) values->state = HeldValues::State::Unset;
  if (index == PressureGrid) pressureValues.current = false;
  return grid;
}

double* Grids::ValuesForStep(GridIndex index) {
  // PressureGrid must not be passed: HeldFor gives null for it.
  HeldValues& values = *HeldFor(*this, index);
  if (values.state == HeldValues::State::Unset) ReadHeldValues(values, *blocks[index]);
  values.state = HeldValues::State::Ahead;
  return values.cells;
}

PressureValues& Grids::PressureValuesForStep() {
  PressureValuesNow();
  // Cleared after the read, which sets it, so a step that fails leaves the next reader to start
  // from the cells.
  pressureValues.current = false;
  return pressureValues;
}

void Grids::StorePressure(int column, int row, Real6 value) {
  (*blocks[PressureGrid])[column][row] = value;
  *ValueAt(pressureValues, column * GridRows + row) = Real6Value(value);
}

void Grids::StepStoredUpTo(StepReach reach) {
  for (const GridIndex index : {AccelGrid, RateGrid}) {
    // A failure in PressureGrid, or a whole step, empties both lists; one in AccelGrid leaves
    // RateGrid's untouched.
    if (index < reach.grid)
      held[index].strayZeroCount = 0;
    else if (index == reach.grid)
      ForgetStoredStrayZeros(held[index], reach.cell);
  }
  pressureValues.current = reach.grid == WholeStep.grid && reach.cell == WholeStep.cell;
}

const double* Grids::PressureValuesNow() const {
  if (!pressureValues.current) {
    const Real6* cells = blocks[PressureGrid]->front().data();
    for (int cell = 0; cell < GridCells; ++cell)
      *ValueAt(pressureValues, cell) = Real6Value(cells[cell]);
    pressureValues.current = true;
  }
  return ValueAt(pressureValues, 0);
}

std::unique_ptr<FieldGrid> AllocateFieldGrid() {
  try {
    return std::make_unique_for_overwrite<FieldGrid>();
  } catch (const std::bad_alloc&) {
    throw OutOfMemory();
  }
}

void AllocateGrids(Grids& grids, const GridAllocator& allocate) {
  for (auto& block : grids.blocks) {
    if (!block) block = allocate();
    if (!block) throw OutOfMemory();
  }
}

void ReleaseGrids(Grids& grids) {
  for (auto& block : grids.blocks) block.reset();
  // Values still ahead are discarded, or they would be written into blocks allocated later.
  for (HeldValues& values : grids.held) values.state = HeldValues::State::Unset;
  grids.pressureValues.current = false;
}
