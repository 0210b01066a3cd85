// The page's window with a scripted browser: the person's actions wait for the pump at
// the head of the next pass, whatever turn of the browser they came in; a hold still
// completes its pass; the dispatch boundary reports a failure; and the picture after
// the same actions is orvane-trace's picture, byte for byte.

#include "web/page_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/scenario_runner.h"
#include "window/hex.h"

namespace {

// The browser of a test: its clock moves by half a millisecond whenever it is read
// and by a turn's delay in a turn; in each turn the person may act.
class ScriptedBrowser final : public PageBrowser {
 public:
  double Now() override { return now += 0.5; }
  void ShowRunButton(const RunButtonView& view) override { captions.emplace_back(view.caption); }
  void Speak(const WindowNotice& notice) override { spoken.push_back(notice.sentence); }
  void ShowErrorReport(const char* message) override { reports.emplace_back(message); }
  void GiveTurn(const BrowserTurn& turn) override {
    turns.push_back(turn.kind);
    if (turn.kind == BrowserTurn::Kind::Delay) now += turn.delay;
    if (duringTurn) duringTurn();
  }

  double now = 1000;
  std::vector<std::string> captions;
  std::vector<std::string> spoken;
  std::vector<std::string> reports;
  std::vector<BrowserTurn::Kind> turns;
  std::function<void()> duringTurn;
};

class PageWindowTest : public ::testing::Test {
 protected:
  // Acts once, in the first turn the browser gets at or after the given pass.
  void InTurnOfPass(std::int64_t pass, std::function<void()> act) {
    browser.duringTurn = [this, pass, act = std::move(act), done = false]() mutable {
      if (done || page.PassesBegun() < pass) return;
      done = true;
      actedInPass = page.PassesBegun();
      act();
    };
  }

  // The trace's picture after the commands, as the page's image data.
  static std::vector<std::uint8_t> TracedPicture(const std::vector<ScenarioCommand>& commands) {
    std::ostringstream listing;
    ScenarioRunner runner(listing);
    for (const ScenarioCommand& command : commands) EXPECT_FALSE(runner.Execute(command));
    const Picture& picture = runner.CurrentPicture();
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) {
        const Colour colour = picture.Pixel(x, y);
        for (const int shift : {0, 8, 16}) bytes.push_back((colour >> shift) & 0xFF);
        bytes.push_back(0xFF);
      }
    return bytes;
  }

  void ExpectPicture(const std::vector<ScenarioCommand>& commands) {
    const std::vector<std::uint8_t> expected = TracedPicture(commands);
    const std::uint8_t* shown = page.TakeChangedPicture();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(std::memcmp(shown, expected.data(), expected.size()), 0);
  }

  ScriptedBrowser browser;
  PageWindow page{browser};
  std::int64_t actedInPass = 0;
};

TEST_F(PageWindowTest, ActivationRunsUntilTheHoldAndShowsTheTracedPicture) {
  page.HoldAtPass(30);
  page.Post({WindowAction::Activate});
  EXPECT_EQ(page.PassesBegun(), 30);
  EXPECT_EQ(page.Logic().CurrentSimulation().state.StepCount, 30);
  EXPECT_TRUE(page.Logic().CurrentSimulation().state.Holding);
  EXPECT_EQ(browser.captions, (std::vector<std::string>{"Hold", "Run"}));
  // Full speed gives the browser a turn as soon as it can, slice after slice.
  ASSERT_FALSE(browser.turns.empty());
  for (const BrowserTurn::Kind kind : browser.turns) EXPECT_EQ(kind, BrowserTurn::Kind::Soon);
  ExpectPicture({RunCommand{30}});
  EXPECT_EQ(page.TakeChangedPicture(), nullptr) << "an unchanged picture is taken twice";
}

TEST_F(PageWindowTest, ActionsOfATurnAreRaisedBeforeThePassWhosePumpGaveIt) {
  page.HoldAtPass(90);
  InTurnOfPass(20, [this] {
    page.Post({WindowAction::SelectTubeWidth, 1});
    page.Post({WindowAction::SelectSource, SourceKindMonopole});
    page.Post({WindowAction::MoveSlider, 70});
    page.Post({WindowAction::SetProfileShown, 0});
  });
  page.Post({WindowAction::Activate});
  ASSERT_GE(actedInPass, 20);
  const int before = static_cast<int>(actedInPass - 1);
  ExpectPicture({RunCommand{before}, TubeCommand{1}, SourceCommand{SourceKindMonopole},
                 SliderCommand{70}, ProfileCommand{false}, RunCommand{90 - before}});
}

// The count starts again from the cleared field, but the display scale goes on: the
// reset belongs to the entry of the loop alone.
TEST_F(PageWindowTest, AClearWhileRunningRestartsTheCountWithoutAReset) {
  page.HoldAtPass(90);
  InTurnOfPass(20, [this] { page.Post({WindowAction::Clear}); });
  page.Post({WindowAction::Activate});
  EXPECT_EQ(page.Logic().CurrentSimulation().state.StepCount, 90 - (actedInPass - 1));
  EXPECT_EQ(page.Logic().CurrentSimulation().state.ScaleCount, 2 + 90);
}

TEST_F(PageWindowTest, AHoldInATurnStillCompletesThatPass) {
  InTurnOfPass(10, [this] { page.Post({WindowAction::ToggleRun}); });
  page.Post({WindowAction::Activate});
  EXPECT_EQ(page.PassesBegun(), actedInPass);
  EXPECT_EQ(page.Logic().CurrentSimulation().state.StepCount, actedInPass);
  EXPECT_EQ(browser.captions.back(), "Run");
  ExpectPicture({RunCommand{static_cast<int>(actedInPass)}});
}

TEST_F(PageWindowTest, HoldAndRunInOneTurnGoOnInTheSameLoop) {
  page.HoldAtPass(60);
  InTurnOfPass(10, [this] {
    page.Post({WindowAction::ToggleRun});
    page.Post({WindowAction::ToggleRun});
  });
  page.Post({WindowAction::Activate});
  EXPECT_EQ(page.PassesBegun(), 60);
  EXPECT_EQ(browser.captions, (std::vector<std::string>{"Hold", "Run", "Hold", "Run"}));
  ExpectPicture({RunCommand{60}});
}

TEST_F(PageWindowTest, MultiplierSelectionsStartAHeldRunAndEachTakesEffect) {
  page.HoldAtPass(40);
  page.Post({WindowAction::Activate});
  page.HoldAtPass(100);
  InTurnOfPass(60, [this] { page.Post({WindowAction::SelectMultiplier, 0}); });
  page.Post({WindowAction::SelectMultiplier, 2});
  EXPECT_EQ(page.PassesBegun(), 100);
  EXPECT_EQ(page.Logic().CurrentSimulation().state.FreqMultiplier, 1);
  const int third = static_cast<int>(actedInPass - 1 - 40);
  ExpectPicture({RunCommand{40}, MultCommand{3}, RunCommand{third}, MultCommand{1},
                 RunCommand{100 - 40 - third}});
}

TEST_F(PageWindowTest, AStepWhileHeldMakesOnePassAndNoneWhileRunning) {
  page.HoldAtPass(25);
  page.Post({WindowAction::Activate});
  page.Post({WindowAction::StepOnePass});
  EXPECT_EQ(page.PassesBegun(), 26);
  EXPECT_TRUE(page.Logic().CurrentSimulation().state.Holding);
  ExpectPicture({RunCommand{26}});

  page.HoldAtPass(40);
  InTurnOfPass(30, [this] { page.Post({WindowAction::StepOnePass}); });
  page.Post({WindowAction::ToggleRun});
  EXPECT_EQ(page.PassesBegun(), 40);
}

TEST_F(PageWindowTest, AnOverflowIsReportedAndTheButtonThenTogglesAsOnTheDesktop) {
  const Real6 huge = *Real6FromHex("ffffffffff7f");
  page.SetCellAtPass(20, PressureGrid, 50, 25, huge);
  page.Post({WindowAction::Activate});
  EXPECT_EQ(browser.reports, (std::vector<std::string>{"Floating point overflow"}));
  EXPECT_EQ(page.Logic().CurrentSimulation().state.StepCount, 19);
  EXPECT_FALSE(page.Logic().CurrentSimulation().state.Holding);
  EXPECT_EQ(browser.captions.back(), "Hold");

  page.Post({WindowAction::ToggleRun});
  EXPECT_EQ(browser.captions.back(), "Run");
  EXPECT_EQ(browser.reports.size(), 1u);
  page.Post({WindowAction::ToggleRun});
  EXPECT_EQ(browser.reports.size(), 2u) << "the same field fails again at once";
}

TEST_F(PageWindowTest, ValuesOutOfRangeAreReportedAndChangeNothing) {
  page.HoldAtPass(30);
  page.Post({WindowAction::Activate});
  for (const WindowEvent bad :
       {WindowEvent{WindowAction::MoveSlider, 101}, WindowEvent{WindowAction::SelectTubeWidth, 4},
        WindowEvent{WindowAction::SelectSource, -1},
        WindowEvent{WindowAction::SelectMultiplier, 3}})
    page.Post(bad);
  EXPECT_EQ(browser.reports.size(), 4u);
  EXPECT_TRUE(page.Logic().CurrentSimulation().state.Holding);
  page.HoldAtPass(50);
  page.Post({WindowAction::ToggleRun});
  ExpectPicture({RunCommand{50}});
}

TEST_F(PageWindowTest, APacedRunWaitsForEachPassAndTakesAnActionAsItComes) {
  page.SetSpeed(60);
  page.HoldAtPass(50);
  InTurnOfPass(30, [this] { page.Post({WindowAction::ToggleRun}); });
  const double start = browser.now;
  page.Post({WindowAction::Activate});
  // The hold came in the wait before pass 30, which still follows at its moment.
  EXPECT_EQ(page.PassesBegun(), 30);
  EXPECT_NEAR(browser.now - start, 29 * 1000.0 / 60, 20);
  for (const BrowserTurn::Kind kind : browser.turns) EXPECT_EQ(kind, BrowserTurn::Kind::Delay);
  ExpectPicture({RunCommand{30}});
}

}  // namespace
