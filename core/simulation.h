#pragma once
// Everything the simulation works on: the run state, the grids and the controls it
// reads. The window and the scenario runner each own one.

#include "core/controls.h"
#include "core/grids.h"
#include "core/run_state.h"

struct Simulation {
  explicit Simulation(const Controls& readControls) : controls(readControls) {}

  RunState state;
  Grids grids;
  const Controls& controls;
};

// Zeroes the three grids cell by cell (acceleration, rate, pressure), then Phase and
// StepCount, and nothing else. The grids must exist.
void ClearField(Simulation& simulation);
