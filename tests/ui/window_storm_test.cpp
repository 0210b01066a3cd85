// Storms of real input against the running window: thousands of clicks on the
// run/hold button and the image, multiplier, tube-width and source selections,
// slider keys, profile toggles and clears, posted in bursts into single pumps and
// spread over many passes. After every pump the program must be in the state that
// the input so far puts it in, with at most one run loop and a stack that does not
// grow with the clicks.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "window_fixture.h"

namespace {

constexpr std::uint32_t StormSeed = 20261222;
constexpr int StormPumps = 1500;
// The pumps of the application's own loop and of the runs started from it lie
// within one click's delivery and one run loop of each other, a few kilobytes. A
// loop nested in a pump would add as much again with every nesting.
constexpr std::ptrdiff_t StackSpanBound = 16 * 1024;

// The state the posted input puts the program in, followed from the input alone.
struct ExpectedState {
  bool holding = false;  // the first run is in progress when the storm begins
  int multiplierItem = 0;
  int tubeItem = 3;
  int sourceItem = 1;
  int sliderPosition = 50;
  bool profileChecked = true;
  std::int16_t wallRowLow = 10;
  std::int16_t wallRowHigh = 14;
};

enum class Input {
  RunHoldButton,
  RunHoldImage,
  Multiplier,
  TubeWidth,
  Source,
  Slider,
  Profile,
  Clear
};

void PostClick(QWidget* control) {
  const QPoint middle = control->rect().center();
  QCoreApplication::postEvent(
      control, new QMouseEvent(QEvent::MouseButtonPress, middle, control->mapToGlobal(middle),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(
      control, new QMouseEvent(QEvent::MouseButtonRelease, middle, control->mapToGlobal(middle),
                               Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

void PostKey(QWidget* control, Qt::Key key) {
  QCoreApplication::postEvent(control, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
  QCoreApplication::postEvent(control, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

class WindowStorm : public WindowTest {
 protected:
  WindowStorm() : random_(StormSeed) { CreateWindow(); }

  // One delivery of the script: check what the input posted up to two pumps ago has
  // made of the program (the burst posted in the last pump is handled only after
  // this delivery), then post the next burst. After the first pump that goes wrong
  // the storm plays out unchecked, so that one fault reports once.
  void PumpOfTheStorm(bool postBurst) {
    if (!HasFailure()) {
      SCOPED_TRACE("pump " + std::to_string(script.Pumps()));
      CheckProgramAgainst(dueState_);
      CheckOneLoopAndBoundedStack();
    }
    ++(LoopActive() ? runPumps_ : heldPumps_);
    if (postBurst) PostBurst();
    dueState_ = postedState_;
    postedState_ = expected_;
  }

  void CheckProgramAgainst(const ExpectedState& due) {
    const RunState& state = State();
    const std::string caption = form->runButton->Caption();
    EXPECT_EQ(state.Holding, due.holding);
    EXPECT_EQ(caption, state.Holding ? "Run" : "Hold");
    if (!state.Holding) {
      EXPECT_TRUE(LoopActive()) << "running without a loop";
    }
    EXPECT_EQ(form->multiplierGroup->ItemIndex(), due.multiplierItem);
    EXPECT_EQ(state.FreqMultiplier, form->multiplierGroup->ItemIndex() + 1);
    EXPECT_EQ(form->tubeWidthGroup->ItemIndex(), due.tubeItem);
    EXPECT_EQ(state.WallRowLow, due.wallRowLow);
    EXPECT_EQ(state.WallRowHigh, due.wallRowHigh);
    EXPECT_EQ(form->sourceGroup->ItemIndex(), due.sourceItem);
    EXPECT_EQ(form->frequencySlider->Position(), due.sliderPosition);
    EXPECT_EQ(form->profileCheckBox->isChecked(), due.profileChecked);
    EXPECT_TRUE(reports.empty()) << reports.front();
  }

  // All pumps of one run deliver at one depth and from one frame, and pumps while
  // held at theirs; a nested loop would show as a deeper delivery within a run.
  void CheckOneLoopAndBoundedStack() {
    const auto frame = reinterpret_cast<std::intptr_t>(script.LastFrame());
    lowestFrame_ = std::min(lowestFrame_, frame);
    highestFrame_ = std::max(highestFrame_, frame);
    EXPECT_LE(highestFrame_ - lowestFrame_, StackSpanBound);

    const int depth = DispatchDepth();
    if (!LoopActive()) {
      runDepth_ = 0;
      if (heldDepth_ == 0) heldDepth_ = depth;
      EXPECT_EQ(depth, heldDepth_) << "a pump while held";
      return;
    }
    if (runDepth_ == 0) {
      runDepth_ = depth;
      runFrame_ = frame;
    }
    EXPECT_EQ(depth, runDepth_) << "a pump of a nested loop";
    EXPECT_EQ(frame, runFrame_) << "a pump of one run from another frame";
  }

  // Mostly a few inputs, often a dozen or so, now and then a flood into one pump.
  int BurstSize() {
    const int kind = std::uniform_int_distribution<int>(0, 99)(random_);
    if (kind < 65) return std::uniform_int_distribution<int>(0, 3)(random_);
    if (kind < 95) return std::uniform_int_distribution<int>(4, 20)(random_);
    return std::uniform_int_distribution<int>(50, 200)(random_);
  }

  Input NextInput() {
    static constexpr Input weighted[] = {
        Input::RunHoldButton, Input::RunHoldButton, Input::RunHoldButton, Input::RunHoldImage,
        Input::RunHoldImage,  Input::RunHoldImage,  Input::Multiplier,    Input::Multiplier,
        Input::Multiplier,    Input::TubeWidth,     Input::TubeWidth,     Input::TubeWidth,
        Input::Source,        Input::Source,        Input::Slider,        Input::Slider,
        Input::Slider,        Input::Clear,         Input::Clear,         Input::Profile};
    return weighted[std::uniform_int_distribution<std::size_t>(0,
                                                               std::size(weighted) - 1)(random_)];
  }

  int AnyItem(const RadioGroup* group) {
    return std::uniform_int_distribution<int>(0, group->ItemCount() - 1)(random_);
  }

  void PostBurst() {
    for (int n = BurstSize(); n > 0; --n) PostInput(NextInput());
  }

  void PostInput(Input input) {
    ++inputs_;
    switch (input) {
      case Input::RunHoldButton:
      case Input::RunHoldImage:
        PostClick(input == Input::RunHoldButton ? static_cast<QWidget*>(form->runButton)
                                                : static_cast<QWidget*>(form->picture));
        expected_.holding = !expected_.holding;
        ++runHoldClicks_;
        return;
      case Input::Multiplier: {
        const int item = AnyItem(form->multiplierGroup);
        PostClick(form->multiplierGroup->Item(item));
        // Another item sets the multiplier and always leaves the simulation running.
        if (item != expected_.multiplierItem) {
          expected_.multiplierItem = item;
          expected_.holding = false;
        }
        ++selections_;
        return;
      }
      case Input::TubeWidth: {
        const int item = AnyItem(form->tubeWidthGroup);
        PostClick(form->tubeWidthGroup->Item(item));
        ExpectTubeWidth(item);
        ++selections_;
        return;
      }
      case Input::Source: {
        const int item = AnyItem(form->sourceGroup);
        PostClick(form->sourceGroup->Item(item));
        expected_.sourceItem = item;
        ++selections_;
        return;
      }
      case Input::Slider: PostSliderKey(); return;
      case Input::Profile:
        PostClick(form->profileCheckBox);
        expected_.profileChecked = !expected_.profileChecked;
        return;
      case Input::Clear: PostClick(form->clearButton); return;
    }
  }

  // Width 0 takes the walls away and leaves their rows where the last tube had them.
  void ExpectTubeWidth(int item) {
    struct Rows {
      std::int16_t low, high;
    };
    static constexpr Rows rowsOfWidth[] = {{11, 13}, {10, 13}, {10, 14}};
    expected_.tubeItem = item;
    if (item == 0) return;
    expected_.wallRowLow = rowsOfWidth[item - 1].low;
    expected_.wallRowHigh = rowsOfWidth[item - 1].high;
  }

  void PostSliderKey() {
    struct KeyMove {
      Qt::Key key;
      int change;
    };
    static constexpr KeyMove moves[] = {
        {Qt::Key_Left, -1}, {Qt::Key_Right, 1}, {Qt::Key_PageUp, -10}, {Qt::Key_PageDown, 10}};
    const KeyMove move = moves[std::uniform_int_distribution<std::size_t>(0, 3)(random_)];
    PostKey(form->frequencySlider, move.key);
    expected_.sliderPosition = std::clamp(expected_.sliderPosition + move.change, 0, 100);
  }

  std::mt19937 random_;
  ExpectedState expected_;     // after every input posted so far
  ExpectedState postedState_;  // after the bursts up to the last pump's
  ExpectedState dueState_;     // after the bursts up to the one before: what a pump sees
  std::intptr_t lowestFrame_ = INTPTR_MAX;
  std::intptr_t highestFrame_ = INTPTR_MIN;
  std::intptr_t runFrame_ = 0;
  int heldDepth_ = 0;
  int runDepth_ = 0;
  int runPumps_ = 0;
  int heldPumps_ = 0;
  int inputs_ = 0;
  int runHoldClicks_ = 0;
  int selections_ = 0;
};

TEST_F(WindowStorm, EveryPumpFindsTheStateTheInputGaveWithOneLoopAndAFlatStack) {
  script.When(
      "the first pump of the first run", [this] { return LoopActive(); },
      [this] { PumpOfTheStorm(true); });
  for (int pump = 1; pump < StormPumps; ++pump)
    script.Then("a pump of the storm", [this] { PumpOfTheStorm(true); });
  // The last two bursts are handled in the two pumps that follow.
  for (int pump = 0; pump < 2; ++pump)
    script.Then("a pump after the storm", [this] { PumpOfTheStorm(false); });
  ThenHoldAndClose();
  EXPECT_EQ(RunProgram(), 0);

  RecordProperty("inputs", inputs_);
  RecordProperty("run_hold_clicks", runHoldClicks_);
  RecordProperty("selections", selections_);
  RecordProperty("pumps_while_running", runPumps_);
  RecordProperty("pumps_while_held", heldPumps_);
  RecordProperty("stack_span_bytes", std::to_string(highestFrame_ - lowestFrame_));
  EXPECT_GT(runPumps_, StormPumps / 10) << "the storm hardly let the run go on";
  EXPECT_GT(heldPumps_, StormPumps / 10) << "the storm hardly held the run";
}

}  // namespace
