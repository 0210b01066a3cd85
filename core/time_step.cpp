#include "core/time_step.h"

#include <stdexcept>

#include "core/time_step_paths.h"
#include "core/time_step_sweeps.h"

namespace {

// Asked once: the answer cannot change while the program runs. The check covers the
// operating system's support for the wide registers as well as the instructions.
bool ProcessorHasAvx2() {
  static const bool hasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return hasAvx2;
}

StepInput StepInputOf(Simulation& simulation) {
  return {&simulation.grids[AccelGrid],
          &simulation.grids[RateGrid],
          &simulation.grids[PressureGrid],
          CurrentTubeWalls(simulation),
          {Real6Value(simulation.state.DeltaT), Real6Value(simulation.state.LaplaceDivisor)}};
}

}  // namespace

bool TimeStepPathAvailable(TimeStepPath path) {
  return path == TimeStepPath::Scalar || ProcessorHasAvx2();
}

void AdvanceFieldOn(Simulation& simulation, TimeStepPath path) {
  if (!TimeStepPathAvailable(path))
    throw std::invalid_argument("the vector time step needs a processor with AVX2");
  const StepInput step = StepInputOf(simulation);
  if (path == TimeStepPath::Vector)
    AdvanceFieldVector(step);
  else
    AdvanceFieldScalar(step);
}

void AdvanceField(Simulation& simulation) {
  AdvanceFieldOn(simulation, ProcessorHasAvx2() ? TimeStepPath::Vector : TimeStepPath::Scalar);
}
