// The two failures beneath the program, as the user meets them in the window: the
// report, and what the buttons do afterwards.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <memory>
#include <string>
#include <vector>

#include "core/failures.h"
#include "core/real6.h"
#include "window_fixture.h"

namespace {

using Reports = std::vector<std::string>;

// The largest Real6: one neighbour difference of it divided by the Laplace divisor
// lies far beyond the range, so the next time step fails to store.
const Real6 LargestReal6{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}};

using WindowOverflow = WindowTest;

// The bad value is planted from a pump, and the run then fails in its own arithmetic. The steps
// follow the button through the failure: it still reads "Hold" with no loop active, the first
// click only holds, and the second starts a new run.
TEST_F(WindowOverflow, EndsTheRunWithAReportAndTheNextTwoClicksHoldThenRunAgain) {
  CreateWindow();
  std::int16_t stepsAtFailure = 0;
  script.When(
      "a few passes", [this] { return State().StepCount >= 3; },
      [this] { form->Logic().CurrentSimulation().grids[PressureGrid][50][25] = LargestReal6; });
  script.When(
      "the run to fail", [this] { return !LoopActive(); },
      [&] {
        EXPECT_EQ(reports, Reports{"Floating point overflow"});
        // The failure ends the loop but leaves Holding false. That is why the caption is still
        // "Hold" and why one click is spent on holding before a run can start.
        EXPECT_FALSE(State().Holding);
        EXPECT_EQ(form->runButton->Caption(), "Hold");
        stepsAtFailure = State().StepCount;
      });
  script.Then("the first click after the failure holds", [&] {
    Click(form->runButton);
    EXPECT_EQ(form->runButton->Caption(), "Run");
    EXPECT_FALSE(LoopActive());
    // The click that holds must not make a pass of its own, so the count stays where the failure
    // left it.
    EXPECT_EQ(State().StepCount, stepsAtFailure);
  });
  script.Then("clear, then the second click runs", [this] {
    // The clear comes before the run, so that the new run starts from a cleared field and not from
    // the one that overflowed; the step after this checks the picture for it.
    Click(form->clearButton);
    Click(form->runButton);
  });
  // The 1 is the overflow report already collected; a second report by the first pump of the new
  // run would fail the check.
  ThenTheNewRunShowsTheClearedFieldAndClose(1);
  EXPECT_EQ(RunProgram(), 0);
}

// The report itself, as the program shows it: the message box that the run's
// failure opens inside the pump, read and closed as a user would.
TEST_F(WindowOverflow, IsReportedInAFixedBoxTitledOrvwThatSaysWhatToDoAndOffersOneButton) {
  // The fixture's handler would only collect the message in reports. Replacing it with an empty
  // function lets the program show its own message box.
  application.SetErrorReport({});
  CreateWindow();
  script.When(
      "a few passes", [this] { return State().StepCount >= 3; },
      [this] { form->Logic().CurrentSimulation().grids[PressureGrid][50][25] = LargestReal6; });
  script.When(
      "the report", [] { return QApplication::activeModalWidget() != nullptr; },
      [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Orvw");
        EXPECT_EQ(box->text(), "Floating point overflow");
        EXPECT_EQ(box->informativeText(),
                  "A value of the field grew beyond the range of its numbers, and the run has "
                  "stopped. Press Clr to clear the field. The button still reads Hold: press it "
                  "once to hold, then Run starts the simulation again.");
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        ASSERT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->standardButton(box->buttons().front()), QMessageBox::Ok);
        EXPECT_FALSE(box->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // Equal least and greatest sizes leave the user nothing to drag; the next check makes sure
        // that the box really has that size.
        EXPECT_EQ(box->minimumSize(), box->maximumSize()) << "the box can be resized";
        EXPECT_EQ(box->size(), box->minimumSize());
        int namedIcons = 0;
        // A label counts only if it has both a picture and the name, so the labels that hold the
        // box's text are passed over.
        for (QLabel* label : box->findChildren<QLabel*>())
          if (!label->pixmap().isNull() && label->accessibleName() == "Error") ++namedIcons;
        EXPECT_EQ(namedIcons, 1) << "the icon is not named for a screen reader";
        // The box was opened inside the pump, so the run can't finish ending until it is closed;
        // the next step waits for the loop to return.
        box->button(QMessageBox::Ok)->click();
      });
  script.When(
      "the run to have ended", [this] { return !LoopActive(); },
      [this] {
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(form->runButton->Caption(), "Hold");
      });
  // Holding is still false after the failure, so the first of these steps clicks the button once,
  // which holds and doesn't start a run.
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

// The caption stays "Hold" after the overflow, as the program has it; everything
// else tells that the run has stopped and what the next presses do.
TEST_F(WindowOverflow, LeavesTheTipsTheDescriptionsAndTheReportTellingThatTheRunStopped) {
  application.SetErrorReport({});
  CreateWindow();
  script.When(
      "a few passes", [this] { return State().StepCount >= 3; },
      [this] {
        // The tube starts at item 3, and the report in the test before this has no sentence about
        // the width. Choosing item 2 first brings that sentence into the text.
        Click(form->tubeWidthGroup->Item(2));
        form->Logic().CurrentSimulation().grids[PressureGrid][50][25] = LargestReal6;
      });
  script.When(
      "the report", [] { return QApplication::activeModalWidget() != nullptr; },
      [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->informativeText().contains("The tube is at width 2"))
            << box->informativeText().toStdString();
        EXPECT_FALSE(box->informativeText().contains("then Run starts it again"));
        box->button(QMessageBox::Ok)->click();
      });
  script.When(
      "the run to have ended", [this] { return !LoopActive(); },
      [this] {
        // Read after the loop has returned, so it is the final number, and both descriptions below
        // must give the same one.
        const std::string passes = std::to_string(form->Logic().PassesSinceClear());
        EXPECT_EQ(form->runButton->Caption(), "Hold");
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(form->runButton);
        const std::string described = button->text(QAccessible::Description).toStdString();
        EXPECT_NE(described.find("The run stopped at pass " + passes +
                                 ": Floating point "
                                 "overflow. The button still reads Hold: a press holds the run"),
                  std::string::npos)
            << described;
        // The caption alone still suggests a run, so the button's checked state and its
        // description must both say otherwise.
        EXPECT_FALSE(button->state().checked);
        EXPECT_EQ(described.find("runs,"), std::string::npos) << described;
        const std::string picture = QAccessible::queryAccessibleInterface(form->picture)
                                        ->text(QAccessible::Description)
                                        .toStdString();
        EXPECT_NE(picture.find("Stopped by a failure (Floating point overflow) at pass " + passes),
                  std::string::npos)
            << picture;
        EXPECT_EQ(picture.find("Running"), std::string::npos) << picture;
        // This click uses up the press that holds. The description changes from stopped to held at
        // the same pass number, and ThenHoldAndClose then finds Holding set and doesn't click
        // again.
        Click(form->runButton);
        EXPECT_NE(QAccessible::queryAccessibleInterface(form->runButton)
                      ->text(QAccessible::Description)
                      .toStdString()
                      .find("The simulation is held at pass " + passes),
                  std::string::npos)
            << "the first press holds";
      });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

// Hands out grid blocks, failing every request from a chosen one on while told to.
struct FailingAllocator {
  int requests = 0;
  int firstFailure = 0;
  bool failing = true;

  GridAllocator Get() {
    return [this]() -> std::unique_ptr<FieldGrid> {
      // With firstFailure 1, request 0 gets a block and request 1 throws. The count is then 2, so
      // while failing stays true a later attempt throws at its very first request. Once failing is
      // false, the test stops there and nothing more is counted.
      if (failing && requests++ >= firstFailure) throw OutOfMemory();
      return AllocateFieldGrid();
    };
  }
};

// The grid whose allocation fails: 0, 1 or 2.
class WindowAllocationFailure : public WindowTest, public testing::WithParamInterface<int> {
 protected:
  WindowAllocationFailure() {
    allocator.firstFailure = GetParam();
    // Get() captures the address of the member, so firstFailure and failing can be changed in
    // place, but the allocator must not be moved or copied while the window may still ask for
    // grids.
    CreateWindow(allocator.Get());
  }

  void ThenActivationFails() {
    // Waits for the report and not for a loop to end, because a failed allocation never gets as
    // far as starting one.
    script.When(
        "the activation", [this] { return !reports.empty(); },
        [this] {
          EXPECT_EQ(reports, Reports{"Out of memory"});
          EXPECT_FALSE(form->Logic().GridsReady());
          EXPECT_FALSE(LoopActive());
          EXPECT_EQ(form->runButton->Caption(), "Run");
        });
  }

  FailingAllocator allocator;
};

TEST_P(WindowAllocationFailure, ClearSkipsTheMissingGridAndRunAllocatesAndStartsAfresh) {
  ThenActivationFails();
  script.Then("clear with a grid missing", [this] {
    Click(form->clearButton);
    // Clearing with a grid missing must neither fail nor report, so the only entry is still the
    // one from the activation.
    EXPECT_EQ(reports.size(), 1u);
  });
  script.Then("run once the memory is there", [this] {
    // Set before the click, because the click asks for the grids while it is being handled.
    allocator.failing = false;
    Click(form->runButton);
  });
  ThenTheNewRunShowsTheClearedFieldAndClose(1);
  EXPECT_EQ(RunProgram(), 0);
}

TEST_P(WindowAllocationFailure, RunThatFailsToAllocateAgainReportsAgainAndStaysHeld) {
  ThenActivationFails();
  script.Then("run while the memory is still missing", [this] {
    Click(form->runButton);
    // Both reports are already there when Click returns, so the check needs no further step.
    EXPECT_EQ(reports, (Reports{"Out of memory", "Out of memory"}));
    EXPECT_FALSE(LoopActive());
    EXPECT_EQ(form->runButton->Caption(), "Run");
  });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

// The value is the number of grids obtained before the first failure: none, one or two. Each test
// above runs once for each.
INSTANTIATE_TEST_SUITE_P(FailingGrid, WindowAllocationFailure, testing::Values(0, 1, 2));

}  // namespace
