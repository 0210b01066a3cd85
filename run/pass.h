#pragma once
// The simulation work of the run loop, without its event pump. The window's loop,
// the scenario runner, the tests and the benchmarks all call these.

#include "canvas/canvas.h"
#include "core/simulation.h"

// On entry to a run with StepCount 0: DisplayScale 0, ScaleCount 1, ClearField, and
// one frame of the field map showing the cleared field.
void StartOfRunReset(Simulation& simulation, Canvas& canvas);

// One pass after the pump: source drive, time step, field map, the profile of the
// source row, and StepCount + 1 (wrapping).
void RunPass(Simulation& simulation, Canvas& canvas);
