#include "core/grids.h"

#include <new>

#include "core/failures.h"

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
}
