// The window's logic with a scripted host: values outside a control's range are
// refused and change nothing; a selection of the selected item does nothing; the
// notices are the ones every host speaks; and the pass count since the last clear
// runs on where the 16-bit StepCount wraps.

#include "window/main_window_logic.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/picture.h"

namespace {

// Holds the run in the pump of the given pass of each run, and records what the
// logic showed and said.
class ScriptedWindow final : public WindowHost {
 public:
  void PumpEvents() override {
    if (++passes == holdAt) logic->ToggleRun();
  }
  void PumpEventsUntil(PassPacer::Clock::time_point) override { PumpEvents(); }
  void ShowRunButton(const RunButtonView& view) override { captions.emplace_back(view.caption); }
  void Speak(const WindowNotice& notice) override { spoken.push_back(notice.sentence); }
  Canvas& PictureCanvas() override { return canvas; }
  void PictureChanged() override {}

  MainWindowLogic* logic = nullptr;
  int passes = 0;
  int holdAt = 0;
  std::vector<std::string> captions;
  std::vector<std::string> spoken;
  Picture picture;
  Canvas canvas{picture};
};

class MainWindowLogicTest : public ::testing::Test {
 protected:
  MainWindowLogicTest() { window.logic = &logic; }

  void RunFor(int passes) {
    window.passes = 0;
    window.holdAt = passes;
    logic.ToggleRun();
  }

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

}  // namespace
