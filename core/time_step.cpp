#include "core/time_step.h"

#include "core/time_step/time_step_sweeps.h"
#include "core/time_step_paths.h"

namespace {

StepConstants StepConstantsOf(const RunState& state) {
  const double deltaT = Real6Value(state.DeltaT);
  const double divisor = Real6Value(state.LaplaceDivisor);
  return {deltaT, divisor, deltaT / divisor, static_cast<double>(EdgeGainFactor / EdgeGainDivisor)};
}

StepInput StepInputOf(Simulation& simulation, StepReach& reach) {
  Grids& grids = simulation.grids;
  // The step reaches the pressure cells past the brackets, which would count the
  // values it reads and keeps as stale.
  return {.accel = grids.ValuesForStep(AccelGrid),
          .rate = grids.ValuesForStep(RateGrid),
          .pressure = grids.blocks[PressureGrid].get(),
          .pressureValues = &grids.PressureValuesForStep(),
          .rows = RowsOfStep(CurrentTubeWalls(simulation)),
          .k = StepConstantsOf(simulation.state),
          .reach = &reach};
}

}  // namespace

void AdvanceFieldOn(Simulation& simulation, CodePath path) {
  RequireCodePath(path, "time step");
  StepReach reach = WholeStep;
  const StepInput step = StepInputOf(simulation, reach);
  // The grids keep the bytes of the cells that the step did not store.
  try {
    switch (path) {
      case CodePath::Pairs: AdvanceFieldPairs(step); break;
      case CodePath::Avx2: AdvanceFieldAvx2(step); break;
      case CodePath::Avx512: AdvanceFieldAvx512(step); break;
    }
  } catch (const FloatingPointOverflow&) {
    simulation.grids.StepStoredUpTo(reach);
    throw;
  }
  simulation.grids.StepStoredUpTo(WholeStep);
}

void AdvanceField(Simulation& simulation) { AdvanceFieldOn(simulation, ChosenCodePath()); }
