// The window's logic with a scripted host: values outside a control's range are
// refused and change nothing; a selection of the selected item does nothing; the
// notices are the ones every host speaks; and the pass count since the last clear
// runs on where the 16-bit StepCount wraps.

#include "window/main_window_logic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/picture.h"
#include "tests/support/holding_window.h"

namespace {

// Holds the run in the pump of the given pass of each run, and records what the
// logic showed and said.
class ScriptedWindow final : public HoldingWindow {
 public:
  void ShowRunButton(const RunButtonView& view) override {
    captions.emplace_back(view.caption);
    stoppedByFailure = view.stoppedByFailure;
  }
  void Speak(const WindowNotice& notice) override { spoken.push_back(notice.sentence); }
  void InPump() override {
    if (inPump) inPump();
  }

  std::function<void()> inPump;
  bool stoppedByFailure = false;
  std::vector<std::string> captions;
  std::vector<std::string> spoken;
};

class MainWindowLogicTest : public ::testing::Test {
 protected:
  MainWindowLogicTest() { window.logic = &logic; }

  void RunFor(int passes) { window.Run(passes); }

  ScriptedWindow window;
  MainWindowLogic logic{window};
};

TEST_F(MainWindowLogicTest, ValuesOutsideAControlsRangeAreRefusedAndChangeNothing) {
  const WindowValues before = logic.Values();
  const WindowEvent refused[] = {
      {WindowAction::MoveSlider, -1},       {WindowAction::MoveSlider, 101},
      {WindowAction::SelectTubeWidth, 4},   {WindowAction::SelectSource, 2},
      {WindowAction::SelectMultiplier, -1}, {WindowAction::SelectMultiplier, 3},
      {WindowAction::SetProfileShown, 2}};
  for (const WindowEvent& event : refused) {
    EXPECT_THROW(logic.Perform(event), std::out_of_range) << WindowActionNames[int(event.action)];
    const WindowValues after = logic.Values();
    EXPECT_EQ(after.sliderPosition, before.sliderPosition);
    EXPECT_EQ(after.tubeWidth, before.tubeWidth);
    EXPECT_EQ(after.sourceKind, before.sourceKind);
    EXPECT_EQ(after.multiplier, before.multiplier);
    EXPECT_EQ(after.profileShown, before.profileShown);
    EXPECT_TRUE(after.holding);
  }
  EXPECT_TRUE(window.captions.empty());
  EXPECT_EQ(window.passes, 0);
}

TEST_F(MainWindowLogicTest, SelectingTheSelectedMultiplierStartsNothing) {
  window.holdAt = 1;
  logic.Activate();
  logic.SelectMultiplier(0);
  EXPECT_EQ(window.captions, (std::vector<std::string>{"Hold", "Run"}));
}

TEST_F(MainWindowLogicTest, SpeaksWhatEveryHostSpeaks) {
  window.holdAt = 3;
  logic.Activate();
  logic.StepOnePass();
  logic.Clear();
  logic.StepOnePass();
  EXPECT_EQ(window.spoken,
            (std::vector<std::string>{"The simulation runs.", "The simulation is held.",
                                      "One pass made, now at pass 4.", "The field is cleared.",
                                      "One pass made, now at pass 1."}));
}

TEST_F(MainWindowLogicTest, CountsPassesSinceTheClearBeyondTheWrapOfStepCount) {
  window.holdAt = 2;
  logic.Activate();
  logic.CurrentSimulation().state.StepCount = 32767;
  RunFor(3);
  EXPECT_EQ(logic.CurrentSimulation().state.StepCount, -32766);
  EXPECT_EQ(logic.PassesSinceClear(), 5);
  logic.StepOnePass();
  EXPECT_EQ(window.spoken.back(), "One pass made, now at pass 6.");
  logic.Clear();
  EXPECT_EQ(logic.PassesSinceClear(), 0);
}

// An overflow in the pass ends the run with the hold clear: the caption stays
// "Hold", and the logic keeps that a failure stopped it until the next press.
TEST_F(MainWindowLogicTest, NotesThatAFailureStoppedTheRunUntilTheNextPress) {
  window.holdAt = 2;
  logic.Activate();
  window.passes = 0;
  window.holdAt = 0;
  window.inPump = [this] {
    if (window.passes == 3)
      logic.CurrentSimulation().grids[PressureGrid][50][25] = {
          {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}};
  };
  EXPECT_THROW(logic.ToggleRun(), std::exception);
  window.inPump = nullptr;
  EXPECT_FALSE(logic.LoopActive());
  EXPECT_EQ(window.captions.back(), "Hold");
  EXPECT_TRUE(window.stoppedByFailure);
  EXPECT_EQ(logic.Values().stoppedBy, "Floating point overflow");
  EXPECT_FALSE(logic.Values().holding);

  logic.Clear();
  EXPECT_TRUE(logic.Values().clearedUnseen) << "no loop draws the cleared field";
  logic.ToggleRun();  // the first press holds
  EXPECT_EQ(window.captions.back(), "Run");
  EXPECT_FALSE(window.stoppedByFailure);
  EXPECT_EQ(logic.Values().stoppedBy, "");
  EXPECT_TRUE(logic.Values().clearedUnseen);
  RunFor(2);
  EXPECT_FALSE(logic.Values().clearedUnseen) << "the run drew the cleared field";
}

TEST_F(MainWindowLogicTest, AClearWhileTheRunGoesOnIsDrawnByItsPass) {
  window.inPump = [this] {
    if (window.passes == 2) logic.Clear();
  };
  window.holdAt = 4;
  logic.Activate();
  EXPECT_FALSE(logic.Values().clearedUnseen);
  logic.Clear();
  EXPECT_TRUE(logic.Values().clearedUnseen);
}

// Closing while held ends at once; while the run goes on the first request waits
// for the hold and says so, and a second one holds the run itself.
TEST_F(MainWindowLogicTest, AClosingWhileRunningWaitsForTheHoldAndASecondOneHolds) {
  std::vector<bool> answers;
  window.inPump = [&] {
    if (window.passes == 2 || window.passes == 4) answers.push_back(logic.AskToClose());
  };
  logic.Activate();
  EXPECT_EQ(answers, (std::vector<bool>{true, true}));
  EXPECT_EQ(window.passes, 4) << "the second request held the run in the pass it came in";
  EXPECT_EQ(std::count(window.spoken.begin(), window.spoken.end(),
                       "Orvane closes when the run is next held. Hold to close now."),
            1);
  EXPECT_EQ(window.spoken.back(), "The simulation is held.");
  window.inPump = nullptr;
  EXPECT_FALSE(logic.AskToClose()) << "held: the program ends at once";
}

TEST_F(MainWindowLogicTest, ASingleStepWhileTheRunGoesOnIsRefusedAloud) {
  window.inPump = [this] {
    if (window.passes == 2) logic.StepOnePass();
  };
  window.holdAt = 3;
  logic.Activate();
  EXPECT_EQ(window.spoken,
            (std::vector<std::string>{"The simulation runs.",
                                      "No single pass while the simulation runs: hold it first.",
                                      "The simulation is held."}));
  EXPECT_EQ(logic.PassesSinceClear(), 3);
}

}  // namespace
