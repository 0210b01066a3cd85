/*
 * Stores the rows that CurrentTubeWalls later pairs with the selection.
 */
#include "core/walls.h"

void SetWallRows(RunState& state, int selection) {
  switch (selection) {
    case 1:
      state.WallRowLow = 11;
      state.WallRowHigh = 13;
      break;
    case 2:
      state.WallRowLow = 10;
      state.WallRowHigh = 13;
      break;
    // Three rows, 11 to 13, stay open between the walls.
    case 3:
      state.WallRowLow = 10;
      state.WallRowHigh = 14;
      break;
    default: break;
  }
}
