#include "core/grids.h"

#include <new>
#include <utility>

#include "core/failures.h"

namespace {

HeldValues* HeldFor(const Grids& grids, GridIndex index) {
  return index != PressureGrid ? &grids.held[index] : nullptr;
}

void WriteHeldValues(HeldValues& values, FieldGrid& grid) {
  const double* value = values.cells;
  for (auto& column : grid)
    for (Real6& cell : column) cell = PackReal6Value(*value++);
  values.state = HeldValues::State::Matching;
}

void ReadHeldValues(HeldValues& values, const FieldGrid& grid) {
  double* value = values.cells;
  for (const auto& column : grid)
    for (const Real6 cell : column) *value++ = Real6Value(cell);
  values.state = HeldValues::State::Matching;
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
  if (HeldValues* values = HeldFor(*this, index)) values->state = HeldValues::State::Unset;
  return grid;
}

double* Grids::ValuesForStep(GridIndex index) {
  HeldValues& values = *HeldFor(*this, index);
  if (values.state == HeldValues::State::Unset) ReadHeldValues(values, *blocks[index]);
  values.state = HeldValues::State::Ahead;
  return values.cells;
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
  for (HeldValues& values : grids.held) values.state = HeldValues::State::Unset;
}
