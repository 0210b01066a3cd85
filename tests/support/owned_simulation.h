#pragma once
// A simulation with controls of its own held as plain values, its grids allocated
// and cleared: what a test or a fuzz target steps beside others fed the same field.

#include "core/controls.h"
#include "core/simulation.h"

struct OwnedSimulation {
  OwnedSimulation() : simulation(controls) {
    AllocateGrids(simulation.grids);
    ClearField(simulation);
  }
  ControlValues controls;
  Simulation simulation;
};
