/*
 * Zeroes the three grids in place and rewinds the phase and step count, leaving the rest of the
 * run state, wall rows included, as it was.
 */
#include "core/simulation.h"

void ClearField(Simulation& simulation) {
  FieldGrid& accel = simulation.grids[AccelGrid];
  FieldGrid& rate = simulation.grids[RateGrid];
  FieldGrid& pressure = simulation.grids[PressureGrid];
  for (int i = 0; i < GridColumns; ++i) {
    for (int j = 0; j < GridRows; ++j) {
      accel[i][j] = Real6Zero;
      rate[i][j] = Real6Zero;
      pressure[i][j] = Real6Zero;
    }
  }
  simulation.state.Phase = Real6Zero;
  simulation.state.StepCount = 0;
}
