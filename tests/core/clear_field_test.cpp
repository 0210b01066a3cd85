/*
 * Checks that clearing a simulation zeroes the three grids, Phase and StepCount and moves no other
 * run-state value. Grids and state are first filled with values that are not zero, so that a cell
 * or counter the clear skips shows up.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/simulation.h"
#include "tests/support/real6_bytes.h"

namespace {

TEST(ClearField, ZeroesTheGridsPhaseAndStepCountAndNothingElse) {
  ControlValues controls;
  Simulation simulation(controls);
  AllocateGrids(simulation.grids);
  for (auto& block : simulation.grids.blocks) std::memset(block.get(), 0xA5, sizeof(FieldGrid));

  RunState& state = simulation.state;
  state.Phase = StoreReal6(12.5);
  state.StepCount = 321;
  state.FrameMax = StoreReal6(0.75);
  state.DisplayScale = StoreReal6(0.8);
  state.ScaleCount = 40;
  state.PhaseStep = StoreReal6(0.03);
  state.Holding = false;
  state.FreqMultiplier = 3;
  state.WallRowLow = 11;
  state.WallRowHigh = 13;
  // Copied before the clear; zeroing just Phase and StepCount in the copy lets one comparison of
  // whole states cover the values that must stay.
  RunState before = state;

  ClearField(simulation);

  for (const GridIndex grid : {AccelGrid, RateGrid, PressureGrid})
    for (int i = 0; i < GridColumns; ++i)
      for (int j = 0; j < GridRows; ++j)
        ASSERT_EQ(simulation.grids[grid][i][j], Real6Zero) << grid << " " << i << " " << j;
  EXPECT_EQ(state.Phase, Real6Zero);
  EXPECT_EQ(state.StepCount, 0);

  before.Phase = Real6Zero;
  before.StepCount = 0;
  EXPECT_TRUE(before == state) << "no other run-state value moves";
}

}  // namespace
