#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/failures.h"
#include "run/run_control.h"
#include "tests/run/run_fixture.h"

namespace {

using RunFailure = RunFixture;

TEST_F(RunFailure, OverflowInAPassEndsTheRunButKeepsHolding) {
  // The largest Real6 in the middle of the field: its neighbours' acceleration
  // leaves the range in the third pass.
  host.At(3, [this] {
    simulation.grids[PressureGrid][50][25] = PackReal6(false, 255, Real6FractionMask);
  });
  EXPECT_THROW(control.Activate(), FloatingPointOverflow);

  EXPECT_FALSE(control.LoopActive());
  EXPECT_FALSE(state.Holding);
  EXPECT_EQ(host.Caption(), "Hold");
  EXPECT_EQ(state.StepCount, 2);
  EXPECT_EQ(host.pumps, 3);

  // The next click only holds; the one after starts the run again where it stood.
  simulation.grids[PressureGrid][50][25] = Real6Zero;
  control.ToggleRun();
  EXPECT_TRUE(state.Holding);
  EXPECT_EQ(host.Caption(), "Run");
  EXPECT_EQ(host.pumps, 3);

  const int framesWhenHeld = host.imageChanges;
  std::int16_t stepsAtRestart = -1;
  int framesAtRestart = -1;
  host.At(4, [&] {
    stepsAtRestart = state.StepCount;
    framesAtRestart = host.imageChanges;
  });
  ClickAt(5);
  control.ToggleRun();

  EXPECT_EQ(stepsAtRestart, 2);
  EXPECT_EQ(framesAtRestart, framesWhenHeld);
  EXPECT_EQ(state.StepCount, 4);
  EXPECT_EQ(host.captions, (std::vector<std::string>{"Hold", "Run", "Hold", "Run"}));
  EXPECT_FALSE(control.LoopActive());
}

// Hands out blocks until a given number has been handed out, then fails until it
// is told that memory is back.
struct ScarceMemory {
  int blocksAvailable;
  bool recovered = false;
  int calls = 0;

  GridAllocator Allocator() {
    return [this] {
      ++calls;
      if (!recovered && calls > blocksAvailable) throw OutOfMemory();
      return AllocateFieldGrid();
    };
  }
};

class AllocationFailure : public RunFixture, public testing::WithParamInterface<int> {
 protected:
  void ExpectNothingStarted() {
    EXPECT_FALSE(control.GridsReady());
    EXPECT_TRUE(state.Holding);
    EXPECT_TRUE(host.captions.empty());
    EXPECT_EQ(host.pumps, 0);
    EXPECT_FALSE(control.LoopActive());
  }
};

// The parameter is the index of the first grid that cannot be allocated.
TEST_P(AllocationFailure, StopsAtTheFailingGridAndLaterClicksRetry) {
  const int failingGrid = GetParam();
  ScarceMemory memory{failingGrid};
  EXPECT_THROW(control.Activate(memory.Allocator()), OutOfMemory);

  std::array<const FieldGrid*, 3> kept{};
  for (int grid = 0; grid < 3; ++grid) {
    EXPECT_EQ(simulation.grids.blocks[grid] != nullptr, grid < failingGrid) << grid;
    kept[grid] = simulation.grids.blocks[grid].get();
  }
  ExpectNothingStarted();

  const int callsBeforeRetries = memory.calls;
  EXPECT_THROW(control.ToggleRun(), OutOfMemory);
  ExpectNothingStarted();
  // The selection itself is taken, so the run uses it once it can start.
  EXPECT_THROW(control.SelectMultiplier(2), OutOfMemory);
  ExpectNothingStarted();
  EXPECT_EQ(state.FreqMultiplier, 2);
  EXPECT_EQ(memory.calls, callsBeforeRetries + 2);

  memory.recovered = true;
  bool zeroAtFirstPump = false;
  host.At(1, [&] { zeroAtFirstPump = FieldIsZero(simulation); });
  ClickAt(1);
  control.ToggleRun();

  EXPECT_TRUE(control.GridsReady());
  for (int grid = 0; grid < failingGrid; ++grid)
    EXPECT_EQ(simulation.grids.blocks[grid].get(), kept[grid]) << grid;
  EXPECT_EQ(memory.calls, callsBeforeRetries + 2 + (3 - failingGrid));
  EXPECT_TRUE(zeroAtFirstPump);
  EXPECT_EQ(state.StepCount, 1);
  EXPECT_EQ(host.captions, (std::vector<std::string>{"Hold", "Run"}));
}

INSTANTIATE_TEST_SUITE_P(RunFailure, AllocationFailure, testing::Values(0, 1, 2));

TEST_F(RunFailure, GridsReleasedWhileHeldComeBackClearedAtTheNextRun) {
  ClickAt(3);
  control.Activate(AllocateDirtyGrid);
  ReleaseGrids(simulation.grids);
  ASSERT_FALSE(control.GridsReady());

  std::int16_t stepsAtStart = -1;
  bool zeroAtStart = false;
  host.At(4, [&] {
    stepsAtStart = state.StepCount;
    zeroAtStart = FieldIsZero(simulation);
  });
  ClickAt(4);
  control.ToggleRun();

  EXPECT_EQ(stepsAtStart, 0);
  EXPECT_TRUE(zeroAtStart);
  EXPECT_EQ(state.StepCount, 1);
}

}  // namespace
