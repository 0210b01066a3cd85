// Closing the window: at once while held; while running the window stays and the
// run goes on until it is next held, and then the program ends.

#include <gtest/gtest.h>

#include "window_fixture.h"

namespace {

class WindowClose : public WindowTest {
 protected:
  WindowClose() { CreateWindow(); }
};

TEST_F(WindowClose, WhileHeldEndsTheProgramAtOnceWithExitCodeZero) {
  std::int16_t stepsAtClose = 0;
  ThenRunSomePassesAndHold();
  script.Then("close while held", [&] {
    stepsAtClose = State().StepCount;
    form->close();
    EXPECT_TRUE(application.Terminated());
  });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(State().StepCount, stepsAtClose);
}

TEST_F(WindowClose, WhileRunningKeepsTheWindowAndTheRunUntilTheNextHoldThenEnds) {
  std::int16_t stepsAtClose = 0;
  std::int16_t stepsAtHold = 0;
  script.When(
      "a few passes", [this] { return State().StepCount >= 3; },
      [&] {
        stepsAtClose = State().StepCount;
        form->close();
        EXPECT_TRUE(application.Terminated());
        EXPECT_TRUE(form->isVisible());
      });
  script.When(
      "more passes after the close", [&] { return State().StepCount >= stepsAtClose + 3; },
      [&] {
        EXPECT_TRUE(LoopActive());
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->runButton->Caption(), "Hold");
        stepsAtHold = State().StepCount;
        Click(form->runButton);
      });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(State().StepCount, stepsAtHold + 1) << "the pass in progress at the hold completes";
  EXPECT_FALSE(LoopActive());
}

}  // namespace
