// The main window worked from the keyboard alone, while the simulation runs and
// while it is held: Tab through every control, Space on the buttons and the check
// box, the arrow keys in each radio group and on the slider. Every key is a real
// key event sent to the widget that has the focus.

#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <functional>
#include <string>
#include <vector>

#include "core/real6.h"
#include "tab_walk.h"
#include "window_fixture.h"

namespace {

class WindowKeyboard : public WindowTest {
 protected:
  WindowKeyboard() { CreateWindow(); }

  // Counts the group's click events on the way to the handler the window bound.
  void CountClicks(RadioGroup* group, int& clicks) {
    // The bound handler is copied before OnClick is overwritten, and the wrapper calls that copy,
    // so the window still reacts as usual. The counter is held by reference and must outlive the
    // window's events.
    NotifyEvent bound = group->OnClick;
    group->OnClick = [bound, &clicks](QObject* sender) {
      ++clicks;
      if (bound) bound(sender);
    };
  }

  bool PressureIsZero() {
    for (const auto& column : form->Logic().CurrentSimulation().grids[PressureGrid])
      for (const Real6& cell : column)
        if (cell != Real6Zero) return false;
    return true;
  }
};

TEST_F(WindowKeyboard, TabVisitsEveryControlInTheWindowsOrderAndShiftTabGoesBack) {
  // A radio group is entered at its selected item; the image and the labels are
  // never a stop.
  const std::vector<QWidget*> stops = {form->profileCheckBox,      form->tubeWidthGroup->Item(3),
                                       form->sourceGroup->Item(1), form->runButton,
                                       form->clearButton,          form->multiplierGroup->Item(0),
                                       form->frequencySlider};
  script.When(
      "the run to start", [this] { return LoopActive(); },
      [&] {
        ASSERT_EQ(QApplication::focusWidget(), form->frequencySlider);
        for (std::size_t stop = 0; stop < stops.size(); ++stop) {
          Key(Qt::Key_Tab);
          EXPECT_EQ(QApplication::focusWidget(), stops[stop]) << "Tab " << stop + 1;
        }
        for (std::size_t stop = stops.size() - 1; stop > 0; --stop) {
          Key(Qt::Key_Backtab);
          EXPECT_EQ(QApplication::focusWidget(), stops[stop - 1]) << "Shift+Tab to " << stop;
        }
        Key(Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), form->frequencySlider);
      });
  script.Then("the pass after the keys", [this] {
    EXPECT_TRUE(LoopActive());
    EXPECT_EQ(form->frequencySlider->Position(), 50) << "Tab moved no control";
    EXPECT_EQ(form->tubeWidthGroup->ItemIndex(), 3);
    EXPECT_EQ(form->sourceGroup->ItemIndex(), 1);
    EXPECT_EQ(form->multiplierGroup->ItemIndex(), 0);
    EXPECT_TRUE(form->profileCheckBox->Checked());
  });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowKeyboard, SpaceOnTheRunButtonHoldsTheRunAndStartsItAgain) {
  script.When(
      "a few passes", [this] { return State().StepCount >= 3; },
      [this] {
        ASSERT_TRUE(TabTo(form->runButton));
        Key(Qt::Key_Space);
        EXPECT_TRUE(State().Holding);
        EXPECT_EQ(form->runButton->Caption(), "Run");
      });
  // The key that starts the run is still being handled while the run goes on.
  script.When(
      "the loop to return", [this] { return !LoopActive(); }, [] { Key(Qt::Key_Space); });
  script.Then("a pump of the run Space started", [this] {
    EXPECT_TRUE(LoopActive());
    EXPECT_FALSE(State().Holding);
    EXPECT_EQ(form->runButton->Caption(), "Hold");
    EXPECT_EQ(QApplication::focusWidget(), form->runButton);
  });
  script.Then("Space holds it again", [] { Key(Qt::Key_Space); });
  script.When(
      "the loop to return", [this] { return !LoopActive(); },
      [this] {
        EXPECT_EQ(form->runButton->Caption(), "Run");
        form->close();
      });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowKeyboard, SpaceOnClrClearsTheFieldAndTheRunGoesOn) {
  script.When(
      "a few passes", [this] { return State().StepCount >= 5; },
      [this] {
        ASSERT_TRUE(TabTo(form->clearButton));
        ASSERT_FALSE(PressureIsZero());
        Key(Qt::Key_Space);
        EXPECT_EQ(State().StepCount, 0);
        EXPECT_EQ(State().Phase, Real6Zero);
        EXPECT_TRUE(PressureIsZero());
        EXPECT_FALSE(State().Holding);
        EXPECT_EQ(form->runButton->Caption(), "Hold");
      });
  script.Then("the pass after the clear", [this] {
    EXPECT_TRUE(LoopActive());
    EXPECT_EQ(State().StepCount, 1);
  });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowKeyboard, SpaceTogglesTheProfileCheckBox) {
  const Controls& controls = form->Logic().CurrentSimulation().controls;
  script.When(
      "the run to start", [this] { return LoopActive(); },
      [&] {
        ASSERT_TRUE(TabTo(form->profileCheckBox));
        Key(Qt::Key_Space);
        EXPECT_FALSE(controls.ProfileChecked());
      });
  script.Then("Space again in the next pump", [&] {
    Key(Qt::Key_Space);
    EXPECT_TRUE(controls.ProfileChecked());
    EXPECT_TRUE(LoopActive());
  });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

// One arrow key per pump, each checked for the selection, the focus, the number
// of click events so far and what the window's handler made of them.
struct ArrowStep {
  Qt::Key key;
  int itemIndex;
  int clicks;
};

struct GroupArrows {
  const char* caption;
  RadioGroup* MainWindow::*group;
  std::vector<ArrowStep> steps;
  // What the selection set in the window, checked after every step.
  std::function<void(MainWindow& form, int itemIndex)> expectEffect;
};

TEST_F(WindowKeyboard, ArrowsInEachRadioGroupRaiseItsClickOncePerChangeAndNeverAtItsEnds) {
  struct WallRows {
    int low;
    int high;
  };
  // The wall rows of tube widths 1, 2 and 3. Width 0 keeps the rows of the width
  // before it, which in the steps below is always 1.
  const WallRows tubeRows[] = {{11, 13}, {11, 13}, {10, 13}, {10, 14}};
  const std::vector<GroupArrows> groups = {
      {"Tube width",
       &MainWindow::tubeWidthGroup,
       {{Qt::Key_Right, 3, 0},
        {Qt::Key_Up, 3, 0},
        {Qt::Key_Down, 3, 0},
        {Qt::Key_Left, 2, 1},
        {Qt::Key_Left, 1, 2},
        {Qt::Key_Left, 0, 3},
        {Qt::Key_Left, 0, 3},
        {Qt::Key_Right, 1, 4},
        {Qt::Key_Space, 1, 4}},
       [&tubeRows](MainWindow& window, int itemIndex) {
         const RunState& state = window.Logic().CurrentSimulation().state;
         const WallRows expected = tubeRows[itemIndex];
         EXPECT_EQ(state.WallRowLow, expected.low);
         EXPECT_EQ(state.WallRowHigh, expected.high);
       }},
      {"Source",
       &MainWindow::sourceGroup,
       {{Qt::Key_Right, 1, 0}, {Qt::Key_Left, 0, 1}, {Qt::Key_Left, 0, 1}, {Qt::Key_Right, 1, 2}},
       [](MainWindow& window, int itemIndex) {
         EXPECT_EQ(window.Logic().CurrentSimulation().controls.SourceKind(), itemIndex);
       }},
      {"F multiplier",
       &MainWindow::multiplierGroup,
       {{Qt::Key_Left, 0, 0},
        {Qt::Key_Right, 1, 1},
        {Qt::Key_Right, 2, 2},
        {Qt::Key_Right, 2, 2},
        {Qt::Key_Left, 1, 3}},
       [](MainWindow& window, int itemIndex) {
         EXPECT_EQ(window.Logic().CurrentSimulation().state.FreqMultiplier, itemIndex + 1);
       }},
  };
  std::vector<int> clicks(groups.size(), 0);
  for (std::size_t g = 0; g < groups.size(); ++g) CountClicks(form->*groups[g].group, clicks[g]);

  script.When(
      "the run to start", [this] { return LoopActive(); }, [] {});
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const GroupArrows& arrows = groups[g];
    RadioGroup* group = form->*arrows.group;
    script.Then("Tab to the group",
                [group] { ASSERT_TRUE(TabTo(group->Item(group->ItemIndex()))); });
    for (std::size_t step = 0; step < arrows.steps.size(); ++step) {
      script.Then("press a key in the group", [&, group, g, step] {
        const ArrowStep& expected = arrows.steps[step];
        Key(expected.key);
        const std::string where = std::string(arrows.caption) + ", step " + std::to_string(step);
        EXPECT_EQ(group->ItemIndex(), expected.itemIndex) << where;
        EXPECT_EQ(QApplication::focusWidget(), group->Item(expected.itemIndex)) << where;
        EXPECT_EQ(clicks[g], expected.clicks) << where;
        arrows.expectEffect(*form, expected.itemIndex);
        EXPECT_TRUE(LoopActive()) << where;
        EXPECT_FALSE(State().Holding) << where;
      });
    }
  }
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowKeyboard, ArrowInTheMultiplierWhileHeldStartsTheRunAsAClickDoes) {
  ThenRunSomePassesAndHold();
  script.Then("select the multiplier 2 with the arrow key", [this] {
    ASSERT_TRUE(TabTo(form->multiplierGroup->Item(0)));
    Key(Qt::Key_Right);
  });
  script.Then("a pump of the run the key started", [this] {
    EXPECT_TRUE(LoopActive());
    EXPECT_EQ(State().FreqMultiplier, 2);
    EXPECT_EQ(form->runButton->Caption(), "Hold");
    EXPECT_EQ(QApplication::focusWidget(), form->multiplierGroup->Item(1));
  });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(WindowKeyboard, SliderTakesArrowAndPageKeysAfterARoundOfTheWindow) {
  struct KeyCase {
    Qt::Key key;
    int position;
  };
  const std::vector<KeyCase> cases = {
      {Qt::Key_Right, 51},  {Qt::Key_PageDown, 61}, {Qt::Key_Left, 60},
      {Qt::Key_PageUp, 50}, {Qt::Key_PageUp, 40},   {Qt::Key_Home, 0},
      {Qt::Key_Left, 0},    {Qt::Key_End, 100},     {Qt::Key_PageDown, 100}};
  script.When(
      "the run to start", [this] { return LoopActive(); },
      [this] {
        ASSERT_TRUE(TabTo(form->clearButton));
        ASSERT_TRUE(TabTo(form->frequencySlider));
      });
  for (const KeyCase& press : cases) {
    script.Then("press a key on the slider", [this, press] {
      Key(press.key);
      EXPECT_EQ(form->frequencySlider->Position(), press.position) << "key " << press.key;
      EXPECT_EQ(QApplication::focusWidget(), form->frequencySlider);
    });
  }
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

// A run that a multiplier key started goes on inside that key's handling; the
// focus the user moves meanwhile stays where it was put when the run is held.
TEST_F(WindowKeyboard, TheFocusStaysOnHoldAfterHoldingARunThatAMultiplierKeyStarted) {
  ThenRunSomePassesAndHold();
  script.Then("Tab to F multiplier and Right", [this] {
    ASSERT_TRUE(TabTo(form->multiplierGroup->Item(0)));
    Key(Qt::Key_Right);
  });
  script.Then("Shift+Tab twice to Hold, and Space", [this] {
    ASSERT_TRUE(LoopActive());
    Key(Qt::Key_Backtab);
    Key(Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), form->runButton);
    Key(Qt::Key_Space);
  });
  script.When(
      "the loop to return", [this] { return !LoopActive(); },
      [this] {
        EXPECT_EQ(QApplication::focusWidget(), form->runButton);
        EXPECT_EQ(form->multiplierGroup->ItemIndex(), 1);
      });
  script.Then("the next Space runs", [this] {
    EXPECT_EQ(QApplication::focusWidget(), form->runButton);
    Key(Qt::Key_Space);
  });
  script.Then("a pump of the run Space started", [this] {
    EXPECT_TRUE(LoopActive());
    EXPECT_EQ(form->runButton->Caption(), "Hold");
  });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

// The arrow keys act within a group or on the slider; on the buttons and the
// check box they leave the focus and every control as they are.
TEST_F(WindowKeyboard, ArrowKeysOnTheButtonsAndTheCheckBoxMoveNothing) {
  script.When(
      "the run to start", [this] { return LoopActive(); },
      [this] {
        for (QWidget* control :
             {static_cast<QWidget*>(form->runButton), static_cast<QWidget*>(form->clearButton),
              static_cast<QWidget*>(form->profileCheckBox)}) {
          ASSERT_TRUE(TabTo(control));
          for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
            Key(key);
            EXPECT_EQ(QApplication::focusWidget(), control) << "key " << key;
          }
        }
        EXPECT_EQ(form->multiplierGroup->ItemIndex(), 0);
        EXPECT_EQ(form->frequencySlider->Position(), 50);
        EXPECT_TRUE(form->profileCheckBox->Checked());
        EXPECT_FALSE(State().Holding);
      });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);
}

}  // namespace
