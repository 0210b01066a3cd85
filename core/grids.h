#pragma once
// The three field grids. A grid is one contiguous block of 101 x 51 cells indexed
// [column][row], the row varying fastest.

#include <array>
#include <functional>
#include <memory>

#include "core/real6.h"

inline constexpr int GridColumns = 101;
inline constexpr int GridRows = 51;
inline constexpr int GridCells = GridColumns * GridRows;

using FieldGrid = std::array<std::array<Real6, GridRows>, GridColumns>;
static_assert(sizeof(FieldGrid) == GridColumns * GridRows * sizeof(Real6),
              "a grid holds its cells and nothing else");

enum GridIndex : int { AccelGrid = 0, RateGrid = 1, PressureGrid = 2 };

// The program-wide references to the grids; empty until the window first activates.
struct Grids {
  std::array<std::unique_ptr<FieldGrid>, 3> blocks;

  FieldGrid& operator[](GridIndex index) { return *blocks[index]; }
  const FieldGrid& operator[](GridIndex index) const { return *blocks[index]; }
  bool AllAllocated() const { return blocks[0] && blocks[1] && blocks[2]; }
};

// Hands out one uninitialised grid block; throws OutOfMemory when there is none.
using GridAllocator = std::function<std::unique_ptr<FieldGrid>()>;
std::unique_ptr<FieldGrid> AllocateFieldGrid();

// Allocates AccelGrid, then RateGrid, then PressureGrid, skipping any that already
// exist. A failing allocation throws OutOfMemory; the blocks allocated before it stay.
void AllocateGrids(Grids& grids, const GridAllocator& allocate = AllocateFieldGrid);

// Releases AccelGrid, then RateGrid, then PressureGrid, and empties the references
// so that nothing can reach a released block.
void ReleaseGrids(Grids& grids);
