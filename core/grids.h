#pragma once
// The three field grids. A grid is one contiguous block of 101 x 51 cells indexed
// [column][row], the row varying fastest.

#include <array>
#include <cstdint>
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

// The accelerations or the rates as the time step keeps them from one step to the
// next: the doubles that hold their Real6 values exactly, in memory order (cell
// 51 i + j is column i, row j). In a running program nothing but the step reads
// these two grids, so the step leaves their cells as they are and keeps only these
// values; the cells are written from them when something else reaches the grid.
struct HeldValues {
  enum class State {
    Unset,     // the values mean nothing; the grid holds the field
    Matching,  // the values and the grid's cells agree
    Ahead,     // the values hold the field; the grid's cells are not yet written
  };
  State state = State::Unset;
  alignas(64) double cells[GridCells];
  // The cells read from the grid as zeros whose other bytes are set, which no double
  // holds, and which no step has stored since, in ascending order. Writing the grid
  // from the values passes them over, so they keep their bytes.
  int strayZeroCount = 0;
  std::int16_t strayZeros[GridCells];
};

// The pressures as doubles beside PressureGrid's cells, in memory order (cell 51 i + j
// is column i, row j), with zeros on either side, so that the step's lanes may read
// the row beyond each end. The step reads its pressures here and stores each new
// value as it stores the cell, the drive stores its cells' values with them, and the
// field map and the profile read them: in a running program no one takes the cells'
// bytes apart.
// They are current from a step that stored every cell until anything else reaches
// the grid to write it.
struct PressureValues {
  static constexpr int Margin = 8;
  bool current = false;
  alignas(64) double cells[Margin + GridCells + Margin] = {};
};

// Where cell `cell` keeps its value, -Margin <= cell < GridCells + Margin. Static,
// not members, as the vector forms read them (lanes/lanes.h).
static inline double* ValueAt(PressureValues& values, int cell) {
  return values.cells + PressureValues::Margin + cell;
}
static inline const double* ValueAt(const PressureValues& values, int cell) {
  return values.cells + PressureValues::Margin + cell;
}

// How far a step got with its stores: the grid, in the step's order AccelGrid,
// RateGrid, PressureGrid, and the cell in memory order whose store failed. Every cell
// of the grids before it is stored, of its grid the cells before that cell; the
// failing cell itself holds a new value only when its acceleration was stored and
// its edge gain failed.
struct StepReach {
  GridIndex grid;
  int cell;
};
// A step that stored every cell.
inline constexpr StepReach WholeStep{PressureGrid, GridCells};

// The program-wide references to the grids; empty until the window first activates.
// Every access but the time step's goes through the brackets, which bring a grid
// whose held values are ahead up to date first, so a grid reached through them is
// current until the next step. Non-const access may write the cells, so the step
// reads them again before it next uses its values.
struct Grids {
  std::array<std::unique_ptr<FieldGrid>, 3> blocks;
  // AccelGrid's, then RateGrid's. Bringing a grid up to date changes no value, so
  // const access may do it.
  mutable std::array<HeldValues, 2> held;
  // Read from the grid on demand, which changes nothing the grid holds.
  mutable PressureValues pressureValues;

  FieldGrid& operator[](GridIndex index);
  const FieldGrid& operator[](GridIndex index) const;
  bool AllAllocated() const { return blocks[0] && blocks[1] && blocks[2]; }

  // The time step's values of AccelGrid or RateGrid, read from the grid if anything
  // may have written it since the last step; from here on they are ahead of it.
  double* ValuesForStep(GridIndex index);
  // The pressures' values for the step, read from the cells first unless they are
  // current. They are not current again until the step has stored every cell.
  PressureValues& PressureValuesForStep();
  // One pressure cell written and its value kept with it, as the drive stores the
  // source cells before every step.
  void StorePressure(int column, int row, Real6 value);
  // Told by the step how far its stores got, once it has ended or failed.
  void StepStoredUpTo(StepReach reach);
  // PressureGrid's values, read from its cells first unless the last step's are
  // current.
  const double* PressureValuesNow() const;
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
