#include "core/simulation.h"

void ClearField(Simulation& simulation) {
  Grids& grids = simulation.grids;
  for (int i = 0; i < GridColumns; ++i) {
    for (int j = 0; j < GridRows; ++j) {
      grids[AccelGrid][i][j] = Real6Zero;
      grids[RateGrid][i][j] = Real6Zero;
      grids[PressureGrid][i][j] = Real6Zero;
    }
  }
  simulation.state.Phase = Real6Zero;
  simulation.state.StepCount = 0;
}
