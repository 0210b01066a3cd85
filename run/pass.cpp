/*
 * Both functions change the field before drawing it, because the map takes its scale from the
 * pressures it finds.
 */
#include "run/pass.h"

#include "core/source_drive.h"
#include "core/time_step.h"
#include "display/axis_profile.h"
#include "display/field_map.h"

void StartOfRunReset(Simulation& simulation, Canvas& canvas) {
  simulation.state.DisplayScale = Real6Zero;
  // The first frame divides by this count: 0 + (0.2 - 0) / 1 gives a cleared field the floor
  // scale.
  simulation.state.ScaleCount = 1;
  ClearField(simulation);
  DrawFieldMap(simulation, canvas);
}

void RunPass(Simulation& simulation, Canvas& canvas) {
  DriveSource(simulation);
  AdvanceField(simulation);
  DrawFieldMap(simulation, canvas);
  DrawAxisProfile(simulation, canvas, simulation.state.SourceRow);
  simulation.state.StepCount = WrappingIncrement(simulation.state.StepCount);
}
