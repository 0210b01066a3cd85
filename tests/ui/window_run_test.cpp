// The run as the user drives it in the real window: start-up, hold, run, the
// multiplier, the clear button and the controls the passes read.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QRadioButton>
#include <algorithm>
#include <vector>

#include "core/real6.h"
#include "event_spy.h"
#include "window_fixture.h"

namespace {

// Clicks and keys are played on the program's window, and the run state, the caption and the
// picture are checked between passes. The tests queue their steps first and nothing plays until
// RunProgram(), so a local that one step fills and a later one reads is captured by reference and
// has to outlive that call. When() waits for its condition, while Then() takes the following pump.
// The pump comes before the step of its pass, so StepCount reads 0 at the first pump and 1 at the
// second. A click that starts a run from the held state plays the later steps inside itself, so
// checks on that run belong in a later step.
constexpr Colour WallColour = 0x000000;

// The phase step the source drive takes for a slider position and a multiplier.
double ExpectedPhaseStep(int position, int multiplier) {
  // The leading floating-point factor keeps the whole expression in double, though the arguments
  // are integers. Position 50 with multiplier 1 gives 15.70796325 / 400, about 0.03927, and
  // multiplier 3 gives three times that. Slider positions run from 0 to 100, so the divisor stays
  // between 350 and 450.
  return 3.14159265 * 5 * multiplier / (450 - position);
}

// The window is created with the fixture, before a test body queues its steps, so the steps can
// use `form` directly.
class WindowRun : public WindowTest {
 protected:
  WindowRun() { CreateWindow(); }

  // Looks at PressureGrid alone and stops at the first cell that is not exactly zero; the
  // acceleration and rate grids are not examined.
  bool FieldIsZero() {
    const FieldGrid& pressure = form->Logic().CurrentSimulation().grids[PressureGrid];
    for (const auto& column : pressure)
      for (const Real6& cell : column)
        if (cell != Real6Zero) return false;
    return true;
  }

  // Returns a copy, so a picture kept from one step stays as it was while the window goes on
  // drawing. The width is widened before the multiplication, so the pixel count is computed in
  // std::size_t.
  std::vector<Colour> PictureNow() const {
    const Picture& picture = form->picture->ShownPicture();
    return {picture.Data(), picture.Data() + std::size_t(picture.Width()) * picture.Height()};
  }
};

TEST_F(WindowRun, StartsRunningFromTheClearedFieldWithHoldOnTheButton) {
  const void* firstFrame = nullptr;
  script.When(
      "the first pump of the first run", [this] { return LoopActive(); },
      [&] {
        EXPECT_EQ(State().StepCount, 0);
        EXPECT_FALSE(State().Holding);
        EXPECT_EQ(form->runButton->Caption(), "Hold");
        EXPECT_EQ(QApplication::focusWidget(), form->frequencySlider);
        ExpectClearedFieldShown();
        firstFrame = script.LastFrame();
      });
  script.Then("the second pump", [&] {
    EXPECT_EQ(State().StepCount, 1);
    // The same value as at the first pump: the loop went on and was not entered anew.
    EXPECT_EQ(script.LastFrame(), firstFrame);
  });
  script.Then("the third pump", [&] { EXPECT_EQ(State().StepCount, 2); });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowRun, HoldDuringAPassCompletesThatPassAndThenThePictureStandsStill) {
  std::int16_t stepsAtHold = 0;
  std::vector<Colour> heldPicture;
  script.When(
      "a few passes", [this] { return State().StepCount >= 5; },
      [&] {
        stepsAtHold = State().StepCount;
        Click(form->runButton);
        EXPECT_EQ(form->runButton->Caption(), "Run");
        EXPECT_TRUE(LoopActive());
      });
  // The click only asks for the hold; the loop is still active in that step, so its return has to
  // be waited for.
  script.When(
      "the loop to return", [this] { return !LoopActive(); },
      [&] {
        // The pass whose pump took the click still completes: held at 5, the count ends at 6.
        EXPECT_EQ(State().StepCount, stepsAtHold + 1);
        heldPicture = PictureNow();
      });
  // An idle pump gives a pass that wrongly went on the chance to show in the checks of the next
  // step.
  script.Then("a pump while held", [] {});
  script.Then("another pump while held", [&] {
    EXPECT_EQ(State().StepCount, stepsAtHold + 1);
    EXPECT_TRUE(PictureNow() == heldPicture);
  });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowRun, ClickingTheImageHoldsAndRunsLikeTheButton) {
  script.When(
      "a few passes", [this] { return State().StepCount >= 3; }, [this] { Click(form->picture); });
  script.When(
      "the loop to return", [this] { return !LoopActive(); },
      [this] {
        EXPECT_EQ(form->runButton->Caption(), "Run");
        // Last in its step because this click starts a run, and the steps below play before it
        // returns.
        Click(form->picture);
      });
  script.Then("a pump of the run the image started", [this] {
    EXPECT_TRUE(LoopActive());
    EXPECT_FALSE(State().Holding);
    EXPECT_EQ(form->runButton->Caption(), "Hold");
  });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

// The click is posted the moment the window is activated, before the run starts,
// so it waits in the queue for the first pump of that run.
TEST_F(WindowRun, HoldClickWaitingWhenTheRunStartsGivesExactlyOneStep) {
  // The step count starts at -1, so a release that never arrives cannot pass for one seen at step
  // 0.
  struct ClickRecord {
    bool loopActive = false;
    int stepCount = -1;
  } atClick;
  EventSpy activation(form, QEvent::WindowActivate, [this] {
    const QPoint middle = form->runButton->rect().center();
    // Press goes before release, as the queue delivers them in posting order and a button counts
    // the click on the release. The held-buttons argument is Qt::NoButton for the release, since
    // the left button is then up.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // Posting returns without delivering, which leaves the click for a later pump. The queue
      // takes ownership of the event, so it has to be allocated with new and is not deleted here.
      QCoreApplication::postEvent(
          form->runButton,
          new QMouseEvent(type, middle, form->runButton->mapToGlobal(middle), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier));
    }
  });
  EventSpy release(form->runButton, QEvent::MouseButtonRelease, [&] {
    atClick = {LoopActive(), State().StepCount};
  });
  // The loop is inactive before the first run as well, so GridsReady() is needed to tell a run
  // that has ended from one that has not begun.
  script.When(
      "the first run to end", [this] { return form->Logic().GridsReady() && !LoopActive(); },
      [&] {
        EXPECT_TRUE(atClick.loopActive);
        EXPECT_EQ(atClick.stepCount, 0);
        EXPECT_EQ(State().StepCount, 1);
        EXPECT_EQ(form->runButton->Caption(), "Run");
      });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

// Both clicks fall in one pump, so the hold is withdrawn before the loop can act on it. The second
// click must neither end the loop nor start another inside it: the counts go on by one a pump,
// from 3 to 4 and 5, in the same frame.
TEST_F(WindowRun, HoldThenRunInOnePumpKeepsTheSameLoopGoingWithoutAGap) {
  std::int16_t stepsBefore = 0;
  const void* loopFrame = nullptr;
  script.When(
      "a few passes", [this] { return State().StepCount >= 3; },
      [&] {
        stepsBefore = State().StepCount;
        loopFrame = script.LastFrame();
        Click(form->runButton);
        Click(form->runButton);
        EXPECT_EQ(form->runButton->Caption(), "Hold");
      });
  script.Then("the next pump", [&] {
    EXPECT_TRUE(LoopActive());
    EXPECT_EQ(State().StepCount, stepsBefore + 1);
    EXPECT_EQ(script.LastFrame(), loopFrame);
  });
  script.Then("the pump after", [&] { EXPECT_EQ(State().StepCount, stepsBefore + 2); });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowRun, MultiplierSelectionsDuringARunTakeEffectInTheNextPassAndNeverStopIt) {
  const void* loopFrame = nullptr;
  script.When(
      "a few passes", [this] { return State().StepCount >= 3; },
      [&] { loopFrame = script.LastFrame(); });
  // The run starts with item 0 selected and neighbours in this list differ, so each click is a
  // real change, upwards and downwards. Items count from 0 and multipliers from 1.
  for (const int item : {2, 1, 0, 2, 1}) {
    script.Then("select a multiplier", [this, item] {
      Click(form->multiplierGroup->Item(item));
      EXPECT_EQ(State().FreqMultiplier, item + 1);
      EXPECT_EQ(form->runButton->Caption(), "Hold");
    });
    // `item` is copied because the loop variable is gone by the time the script plays. `loopFrame`
    // is taken by reference because it is still null here and is filled by an earlier step.
    script.Then("the pass after the selection", [this, item, &loopFrame] {
      EXPECT_TRUE(LoopActive());
      EXPECT_FALSE(State().Holding);
      EXPECT_EQ(script.LastFrame(), loopFrame);
      // The expectation is computed in double and the program's value in Real6, so they are
      // compared within a tolerance.
      EXPECT_NEAR(Real6Value(State().PhaseStep), ExpectedPhaseStep(50, item + 1), 1e-9);
    });
  }
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowRun, MultiplierSelectionWhileHeldStartsTheRunWithTheNewMultiplier) {
  ThenRunSomePassesAndHold();
  script.Then("select the multiplier 3 while held",
              [this] { Click(form->multiplierGroup->Item(2)); });
  script.Then("a pump of the run the selection started", [this] {
    EXPECT_TRUE(LoopActive());
    EXPECT_EQ(State().FreqMultiplier, 3);
    EXPECT_EQ(form->runButton->Caption(), "Hold");
  });
  // The phase step is checked a pump later than the multiplier, because the pass that computes it
  // follows the first pump. Multiplier 3 at position 50 gives about 0.11781.
  script.Then("the pass after", [this] {
    EXPECT_NEAR(Real6Value(State().PhaseStep), ExpectedPhaseStep(50, 3), 1e-9);
  });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowRun, ReselectingTheSelectedMultiplierWhileHeldChangesNothing) {
  ThenRunSomePassesAndHold();
  script.Then("select the selected multiplier again", [this] {
    const std::int16_t steps = State().StepCount;
    Click(form->multiplierGroup->Item(0));
    // Had the click started a run, its passes would have been played before Click() returned and
    // would show in the count.
    EXPECT_EQ(State().StepCount, steps) << "no pass may have run";
    EXPECT_TRUE(State().Holding);
    EXPECT_FALSE(LoopActive());
    EXPECT_EQ(form->runButton->Caption(), "Run");
  });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowRun, ClearWhileHeldKeepsPictureAndCaptionAndTheNextRunStartsAfresh) {
  std::vector<Colour> heldPicture;
  ThenRunSomePassesAndHold();
  script.Then("clear while held", [&] {
    // Copied before the click, so the comparison below shows that clearing resets the field and
    // the counters without redrawing.
    heldPicture = PictureNow();
    Click(form->clearButton);
    EXPECT_TRUE(FieldIsZero());
    EXPECT_EQ(State().StepCount, 0);
    EXPECT_EQ(State().Phase, Real6Zero);
    EXPECT_TRUE(State().Holding);
    EXPECT_EQ(form->runButton->Caption(), "Run");
    EXPECT_TRUE(PictureNow() == heldPicture);
  });
  script.Then("run again", [this] { Click(form->runButton); });
  script.Then("the first pump of the new run", [this] {
    EXPECT_EQ(State().StepCount, 0);
    EXPECT_EQ(State().ScaleCount, 2);
    ExpectClearedFieldShown();
  });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

// The start-of-run reset belongs to the beginning of a run, and a clear inside a run has none
// after it. ScaleCount therefore goes on counting from its old value, whereas a run started after
// a clear while held shows 2 at its first pump.
TEST_F(WindowRun, ClearWhileRunningRestartsTheFieldButNotTheDisplayScale) {
  std::int16_t scaleCount = 0;
  script.When(
      "twenty passes", [this] { return State().StepCount >= 20; },
      [&] {
        Click(form->clearButton);
        EXPECT_TRUE(FieldIsZero());
        EXPECT_EQ(State().StepCount, 0);
        EXPECT_EQ(form->runButton->Caption(), "Hold");
        scaleCount = State().ScaleCount;
      });
  script.Then("the pass after the clear", [&] {
    EXPECT_TRUE(LoopActive());
    EXPECT_EQ(State().StepCount, 1);
    // The clear sets the phase back to zero, so one pass later it equals exactly one phase step.
    EXPECT_EQ(State().Phase, State().PhaseStep);
    EXPECT_EQ(State().ScaleCount, scaleCount + 1);
  });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowRun, TubeWidthSelectionMovesTheBlackWallsInTheNextFrame) {
  struct TubeCase {
    int item;
    std::vector<int> wallRows;
  };
  // Item 0 has no walls; items 1, 2 and 3 leave one, two and three rows free between theirs.
  const std::vector<TubeCase> cases = {{0, {}}, {1, {11, 13}}, {2, {10, 13}}, {3, {10, 14}}};
  script.When(
      "a few passes", [this] { return State().StepCount >= 3; }, [] {});
  for (const TubeCase& tube : cases) {
    script.Then("select a tube width",
                [this, tube] { Click(form->tubeWidthGroup->Item(tube.item)); });
    script.Then("the frame after the selection", [this, tube] {
      for (const int j : {9, 10, 11, 13, 14, 15}) {
        const bool wall =
            std::find(tube.wallRows.begin(), tube.wallRows.end(), j) != tube.wallRows.end();
        // The walls span columns 15 to 45 inclusive, so both ends, the middle and the neighbours
        // just outside are sampled. For item 2, cell 15, 10 must be black and cell 14, 10 must
        // not.
        for (const int i : {14, 15, 30, 45, 46}) {
          const bool expectBlack = wall && i >= 15 && i <= 45;
          EXPECT_EQ(CellColour(i, j) == WallColour, expectBlack)
              << "tube item " << tube.item << ", cell " << i << ", " << j;
        }
      }
    });
  }
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowRun, ArrowAndPageKeysMoveTheSliderThatHasTheFocusAtStartUp) {
  struct KeyCase {
    int key;
    int position;
  };
  // Each position builds on the one before, starting from 50, so the order of the cases matters.
  // Up lowers the position and Down raises it, and the page keys move it by 10.
  const std::vector<KeyCase> cases = {
      {Qt::Key_Right, 51},    {Qt::Key_Left, 50},   {Qt::Key_Up, 49},    {Qt::Key_Down, 50},
      {Qt::Key_PageDown, 60}, {Qt::Key_PageUp, 50}, {Qt::Key_PageUp, 40}};
  script.When(
      "the run to start", [this] { return LoopActive(); },
      [this] { EXPECT_EQ(QApplication::focusWidget(), form->frequencySlider); });
  for (const KeyCase& press : cases) {
    script.Then("press a key", [this, press] {
      Key(press.key);
      EXPECT_EQ(form->frequencySlider->Position(), press.position);
    });
    script.Then("the pass after the key", [this, press] {
      EXPECT_NEAR(Real6Value(State().PhaseStep), ExpectedPhaseStep(press.position, 1), 1e-9);
    });
  }
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowRun, SourceSliderAndProfileChangedWhileHeldShowOnlyInTheNextRun) {
  // Works out to pixel row 100. The pixel at column 700 in this row is white while the profile is
  // checked and must no longer be once it is unchecked and a pass has been drawn.
  constexpr int BaseLineY = 8 * 12 + 4;
  std::vector<Colour> heldPicture;
  ThenRunSomePassesAndHold();
  script.Then("change the source, the slider and the profile while held", [&] {
    EXPECT_EQ(form->picture->ShownPicture().Pixel(700, BaseLineY), ColourWhite);
    heldPicture = PictureNow();
    Click(form->sourceGroup->Item(0));
    // The clicks before may have moved the focus, and Key() is given no target, so the slider is
    // focused first.
    form->frequencySlider->setFocus();
    Key(Qt::Key_Right);
    Click(form->profileCheckBox);
    // The controls hold the new values at once, even though the held picture must not change yet.
    const Controls& controls = form->Logic().CurrentSimulation().controls;
    EXPECT_EQ(controls.SourceKind(), SourceKindMonopole);
    EXPECT_EQ(controls.SliderPosition(), 51);
    EXPECT_FALSE(controls.ProfileChecked());
  });
  script.Then("a pump while held", [&] {
    EXPECT_FALSE(LoopActive());
    EXPECT_TRUE(PictureNow() == heldPicture);
    Click(form->runButton);
  });
  // Nothing can be checked here: the new run's first pass, which draws with the changed settings,
  // comes after this pump.
  script.Then("the first pump of the new run", [] {});
  script.Then("the pump after its first pass", [this] {
    EXPECT_NE(form->picture->ShownPicture().Pixel(700, BaseLineY), ColourWhite);
    EXPECT_NEAR(Real6Value(State().PhaseStep), ExpectedPhaseStep(51, 1), 1e-9);
  });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

}  // namespace
