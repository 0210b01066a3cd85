// Closing the window: at once while held; while running the window stays and the
// run goes on until it is next held, and then the program ends. The wait is shown
// under the controls and told to a screen reader at once; a second request ends
// the program after the pass in progress.

#include <gtest/gtest.h>

#include <QLabel>
#include <string>

#include "toolkit/spoken_notice.h"
#include "window_fixture.h"

namespace {

const std::string ClosingWords = "Orvane closes when the run is next held. Hold to close now.";

class WindowClose : public WindowTest {
 protected:
  // The window has to exist before a test body adds its steps, because State(), LoopActive() and
  // the steps all go through form, which is null until CreateWindow sets it.
  WindowClose() { CreateWindow(); }
};

TEST_F(WindowClose, WhileHeldEndsTheProgramAtOnceWithExitCodeZero) {
  std::int16_t stepsAtClose = 0;
  ThenRunSomePassesAndHold();
  script.Then("close while held", [&] {
    // Taken before close(), so that the comparison after RunProgram shows that no further pass was
    // counted once the window was asked to close.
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
        ASSERT_FALSE(form->StatusLine()->isVisible());
        // Measured before close(), because the height is expected to change inside that call, when
        // the status line appears.
        const int height = form->height();
        form->close();
        // Terminated() turns true at the request, while the window and the loop are still there,
        // so it can't be used as a sign that the run has ended.
        EXPECT_TRUE(application.Terminated());
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->StatusLine()->isVisible());
        EXPECT_EQ(form->StatusLine()->text().toStdString(), ClosingWords);
        EXPECT_GT(form->height(), height) << "the window grows to show the line";
        EXPECT_EQ(form->Notice()->accessibleName().toStdString(), ClosingWords);
      });
  // With the close at count 3, this step waits for count 6, which can be reached only if the run
  // really goes on.
  script.When(
      "more passes after the close", [&] { return State().StepCount >= stepsAtClose + 3; },
      [&] {
        EXPECT_TRUE(LoopActive());
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->runButton->Caption(), "Hold");
        EXPECT_TRUE(form->StatusLine()->isVisible()) << "shown until the program ends";
        stepsAtHold = State().StepCount;
        Click(form->runButton);
      });
  EXPECT_EQ(RunProgram(), 0);
  // The click comes from a pump inside a pass, and that pass is still counted: a hold at count 6
  // ends the program at 7.
  EXPECT_EQ(State().StepCount, stepsAtHold + 1) << "the pass in progress at the hold completes";
  EXPECT_FALSE(LoopActive());
}

TEST_F(WindowClose, ASecondRequestWhileWaitingEndsTheProgramAfterThePassInProgress) {
  std::int16_t stepsAtSecond = 0;
  script.When(
      "a few passes", [this] { return State().StepCount >= 3; }, [this] { form->close(); });
  script.Then("close again", [&] {
    ASSERT_TRUE(LoopActive());
    stepsAtSecond = State().StepCount;
    form->close();
    // The second close() holds the run itself, without a click on the button, and both the state
    // and the caption have changed by the time it returns.
    EXPECT_TRUE(State().Holding);
    EXPECT_EQ(form->runButton->Caption(), "Run");
  });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(State().StepCount, stepsAtSecond + 1);
  EXPECT_FALSE(LoopActive());
}

TEST_F(WindowClose, WhileHeldShowsNoWait) {
  ThenRunSomePassesAndHold();
  script.Then("close while held", [this] { form->close(); });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_FALSE(form->StatusLine()->isVisible());
}

}  // namespace
