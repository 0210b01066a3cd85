#include <gtest/gtest.h>

#include <cstdint>

#include "run/run_control.h"
#include "tests/run/run_fixture.h"

namespace {

using StepCountWrap = RunFixture;

// The counter is 16 bits wide, so a run of exactly 65536 passes looks as if it had
// just been cleared, and the next start clears the field.
TEST_F(StepCountWrap, ReachesZeroAfter65536PassesAndTheNextRunResets) {
  constexpr int passesToWrap = 65536;
  std::int16_t stepsAfterHalf = 0;
  host.pumpLimit = passesToWrap;
  host.At(32769, [&] { stepsAfterHalf = state.StepCount; });
  StartAndHoldAt(passesToWrap);
  EXPECT_EQ(stepsAfterHalf, -32768);
  EXPECT_EQ(state.StepCount, 0);

  const int framesWhenHeld = host.imageChanges;
  bool clearedAtRestart = false;
  host.At(passesToWrap + 1, [&] {
    clearedAtRestart = FieldIsZero(simulation) && host.imageChanges == framesWhenHeld + 1;
  });
  ClickAt(passesToWrap + 1);
  host.pumpLimit = passesToWrap + 1;
  control.ToggleRun();
  EXPECT_TRUE(clearedAtRestart);
}

}  // namespace
