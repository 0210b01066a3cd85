#include "core/time_step.h"

#include "core/time_step_paths.h"
#include "core/time_step_sweeps.h"

namespace {

StepConstants StepConstantsOf(const RunState& state) {
  const double deltaT = Real6Value(state.DeltaT);
  const double divisor = Real6Value(state.LaplaceDivisor);
  return {deltaT, divisor, deltaT / divisor, static_cast<double>(EdgeGainFactor / EdgeGainDivisor)};
}

StepInput StepInputOf(Simulation& simulation) {
  Grids& grids = simulation.grids;
  return {grids.ValuesForStep(AccelGrid), grids.ValuesForStep(RateGrid), &grids[PressureGrid],
          CurrentTubeWalls(simulation), StepConstantsOf(simulation.state)};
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
