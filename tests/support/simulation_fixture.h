#pragma once
// A simulation at its start values with allocated, cleared grids, as the program
// has it right after the first start-of-run reset.

#include <gtest/gtest.h>

#include "core/real6.h"
#include "core/simulation.h"

class SimulationTest : public testing::Test {
 protected:
  SimulationTest() : simulation(controls) {
    AllocateGrids(simulation.grids);
    ClearField(simulation);
  }

  Real6& Cell(GridIndex grid, int i, int j) { return simulation.grids[grid][i][j]; }
  Extended Value(GridIndex grid, int i, int j) { return LoadReal6(Cell(grid, i, j)); }

  ControlValues controls;
  Simulation simulation;
};
