#pragma once
// The tube: two straight walls, one cell high, along the rows WallRowLow and
// WallRowHigh from column 15 to column 45, present while the "Tube width"
// selection is not 0.

#include <cstdint>

#include "core/simulation.h"

inline constexpr int TubeFirstColumn = 15;
inline constexpr int TubeLastColumn = 45;

// The walls as they stand at one moment. The selection and the rows cannot change
// during a step or a frame, so those routines take one snapshot per call.
struct TubeWalls {
  bool present;
  std::int16_t rowLow;
  std::int16_t rowHigh;

  bool RowHoldsWall(int j) const { return present && (j == rowLow || j == rowHigh); }
  bool At(int i, int j) const {
    return RowHoldsWall(j) && i >= TubeFirstColumn && i <= TubeLastColumn;
  }
};

inline TubeWalls CurrentTubeWalls(const Simulation& simulation) {
  return {simulation.controls.TubeWidthSelection() != 0, simulation.state.WallRowLow,
          simulation.state.WallRowHigh};
}

// Whether cell (i, j) is a wall cell of the tube, for the selection current now.
inline bool IsWall(const Simulation& simulation, std::int16_t i, std::int16_t j) {
  return CurrentTubeWalls(simulation).At(i, j);
}

// The wall rows for a tube-width selection: 1 -> 11/13, 2 -> 10/13, 3 -> 10/14. Any
// other selection, 0 included, leaves the rows as the last tube width set them.
void SetWallRows(RunState& state, int selection);
