#include "core/time_step.h"

#include "core/time_step_paths.h"
#include "core/time_step_sweeps.h"

namespace {

StepInput StepInputOf(Simulation& simulation) {
  return {&simulation.grids[AccelGrid],
          &simulation.grids[RateGrid],
          &simulation.grids[PressureGrid],
          CurrentTubeWalls(simulation),
          {Real6Value(simulation.state.DeltaT), Real6Value(simulation.state.LaplaceDivisor)}};
}

}  // namespace

void AdvanceFieldOn(Simulation& simulation, CodePath path) {
  RequireCodePath(path, "time step");
  const StepInput step = StepInputOf(simulation);
  if (path == CodePath::Vector)
    AdvanceFieldVector(step);
  else
    AdvanceFieldScalar(step);
}

void AdvanceField(Simulation& simulation) { AdvanceFieldOn(simulation, FastestCodePath()); }
