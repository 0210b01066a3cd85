// The page's form with a scripted browser: the person's actions wait for the pump at
// the head of the next pass, whatever turn of the browser they came in; a hold still
// completes its pass; the dispatch boundary reports a failure; and the picture after
// the same actions is orvane-trace's picture, byte for byte.

#include "web/page_form.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/hex.h"
#include "tools/scenario_runner.h"

namespace {

// The browser of a test: its clock moves by half a millisecond whenever it is read
// and by a turn's delay in a turn; in each turn the person may act.
class ScriptedBrowser final : public PageBrowser {
 public:
  double Now() override { return now += 0.5; }
  void SetCaption(const char* control, const char* caption) override {
    EXPECT_STREQ(control, "Button4");
    captions.emplace_back(caption);
  }
  void ShowErrorReport(const char* title, const char* message) override {
    reports.emplace_back(std::string(title) + ": " + message);
  }
  void GiveTurn(const BrowserTurn& turn) override {
    turns.push_back(turn.kind);
    if (turn.kind == BrowserTurn::Kind::Delay) now += turn.delay;
    if (duringTurn) duringTurn();
  }

  double now = 1000;
  std::vector<std::string> captions;
  std::vector<std::string> reports;
  std::vector<BrowserTurn::Kind> turns;
  std::function<void()> duringTurn;
};

class PageFormTest : public ::testing::Test {
 protected:
  // Acts once, in the first turn the browser gets at or after the given pass.
  void InTurnOfPass(std::int64_t pass, std::function<void()> act) {
    browser.duringTurn = [this, pass, act = std::move(act), done = false]() mutable {
      if (done || form.PassesBegun() < pass) return;
      done = true;
      actedInPass = form.PassesBegun();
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
    const std::uint8_t* shown = form.TakeChangedPicture();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(std::memcmp(shown, expected.data(), expected.size()), 0);
  }

  ScriptedBrowser browser;
  PageForm1 form{browser};
  std::int64_t actedInPass = 0;
};

TEST_F(PageFormTest, ActivationRunsUntilTheHoldAndShowsTheTracedPicture) {
  form.HoldAtPass(30);
  form.Post({PageAction::Activate});
  EXPECT_EQ(form.PassesBegun(), 30);
  EXPECT_EQ(form.PageSimulation().state.StepCount, 30);
  EXPECT_TRUE(form.PageSimulation().state.Holding);
  EXPECT_EQ(browser.captions, (std::vector<std::string>{"Hold", "Run"}));
  // Full speed gives the browser a turn as soon as it can, slice after slice.
  ASSERT_FALSE(browser.turns.empty());
  for (const BrowserTurn::Kind kind : browser.turns) EXPECT_EQ(kind, BrowserTurn::Kind::Soon);
  ExpectPicture({RunCommand{30}});
  EXPECT_EQ(form.TakeChangedPicture(), nullptr) << "an unchanged picture is taken twice";
}

TEST_F(PageFormTest, ActionsOfATurnAreRaisedBeforeThePassWhosePumpGaveIt) {
  form.HoldAtPass(90);
  InTurnOfPass(20, [this] {
    form.Post({PageAction::SelectTubeWidth, 1});
    form.Post({PageAction::SelectSource, SourceKindMonopole});
    form.Post({PageAction::MoveSlider, 70});
    form.Post({PageAction::TickProfile, 0});
  });
  form.Post({PageAction::Activate});
  ASSERT_GE(actedInPass, 20);
  const int before = static_cast<int>(actedInPass - 1);
  ExpectPicture({RunCommand{before}, TubeCommand{1}, SourceCommand{SourceKindMonopole},
                 SliderCommand{70}, ProfileCommand{false}, RunCommand{90 - before}});
}

// The count starts again from the cleared field, but the display scale goes on: the
// reset belongs to the entry of the loop alone.
TEST_F(PageFormTest, AClearWhileRunningRestartsTheCountWithoutAReset) {
  form.HoldAtPass(90);
  InTurnOfPass(20, [this] { form.Post({PageAction::ClickClearButton}); });
  form.Post({PageAction::Activate});
  EXPECT_EQ(form.PageSimulation().state.StepCount, 90 - (actedInPass - 1));
  EXPECT_EQ(form.PageSimulation().state.ScaleCount, 2 + 90);
}

TEST_F(PageFormTest, AHoldInATurnStillCompletesThatPass) {
  InTurnOfPass(10, [this] { form.Post({PageAction::ClickImage}); });
  form.Post({PageAction::Activate});
  EXPECT_EQ(form.PassesBegun(), actedInPass);
  EXPECT_EQ(form.PageSimulation().state.StepCount, actedInPass);
  EXPECT_EQ(browser.captions.back(), "Run");
  ExpectPicture({RunCommand{static_cast<int>(actedInPass)}});
}

TEST_F(PageFormTest, HoldAndRunInOneTurnGoOnInTheSameLoop) {
  form.HoldAtPass(60);
  InTurnOfPass(10, [this] {
    form.Post({PageAction::ClickRunButton});
    form.Post({PageAction::ClickRunButton});
  });
  form.Post({PageAction::Activate});
  EXPECT_EQ(form.PassesBegun(), 60);
  EXPECT_EQ(browser.captions, (std::vector<std::string>{"Hold", "Run", "Hold", "Run"}));
  ExpectPicture({RunCommand{60}});
}

TEST_F(PageFormTest, MultiplierSelectionsStartAHeldRunAndEachTakesEffect) {
  form.HoldAtPass(40);
  form.Post({PageAction::Activate});
  form.HoldAtPass(100);
  InTurnOfPass(60, [this] { form.Post({PageAction::SelectMultiplier, 0}); });
  form.Post({PageAction::SelectMultiplier, 2});
  EXPECT_EQ(form.PassesBegun(), 100);
  EXPECT_EQ(form.PageSimulation().state.FreqMultiplier, 1);
  const int third = static_cast<int>(actedInPass - 1 - 40);
  ExpectPicture({RunCommand{40}, MultCommand{3}, RunCommand{third}, MultCommand{1},
                 RunCommand{100 - 40 - third}});
}

TEST_F(PageFormTest, AStepWhileHeldMakesOnePassAndNoneWhileRunning) {
  form.HoldAtPass(25);
  form.Post({PageAction::Activate});
  form.Post({PageAction::StepOnce});
  EXPECT_EQ(form.PassesBegun(), 26);
  EXPECT_TRUE(form.PageSimulation().state.Holding);
  ExpectPicture({RunCommand{26}});

  form.HoldAtPass(40);
  InTurnOfPass(30, [this] { form.Post({PageAction::StepOnce}); });
  form.Post({PageAction::ClickRunButton});
  EXPECT_EQ(form.PassesBegun(), 40);
}

TEST_F(PageFormTest, AnOverflowIsReportedAndTheButtonThenTogglesAsOnTheDesktop) {
  const Real6 huge = *Real6FromHex("ffffffffff7f");
  form.SetCellAtPass(20, PressureGrid, 50, 25, huge);
  form.Post({PageAction::Activate});
  EXPECT_EQ(browser.reports, (std::vector<std::string>{"Orvw: Floating point overflow"}));
  EXPECT_EQ(form.PageSimulation().state.StepCount, 19);
  EXPECT_FALSE(form.PageSimulation().state.Holding);
  EXPECT_EQ(browser.captions.back(), "Hold");

  form.Post({PageAction::ClickRunButton});
  EXPECT_EQ(browser.captions.back(), "Run");
  EXPECT_EQ(browser.reports.size(), 1u);
  form.Post({PageAction::ClickRunButton});
  EXPECT_EQ(browser.reports.size(), 2u) << "the same field fails again at once";
}

TEST_F(PageFormTest, ValuesOutOfRangeAreReportedAndChangeNothing) {
  form.HoldAtPass(30);
  form.Post({PageAction::Activate});
  for (const PageEvent bad :
       {PageEvent{PageAction::MoveSlider, 101}, PageEvent{PageAction::SelectTubeWidth, 4},
        PageEvent{PageAction::SelectSource, -1}, PageEvent{PageAction::SelectMultiplier, 3}})
    form.Post(bad);
  EXPECT_EQ(browser.reports.size(), 4u);
  EXPECT_TRUE(form.PageSimulation().state.Holding);
  form.HoldAtPass(50);
  form.Post({PageAction::ClickRunButton});
  ExpectPicture({RunCommand{50}});
}

TEST_F(PageFormTest, APacedRunWaitsForEachPassAndTakesAnActionAsItComes) {
  form.SetSpeed(60);
  form.HoldAtPass(50);
  InTurnOfPass(30, [this] { form.Post({PageAction::ClickImage}); });
  const double start = browser.now;
  form.Post({PageAction::Activate});
  // The hold came in the wait before pass 30, which still follows at its moment.
  EXPECT_EQ(form.PassesBegun(), 30);
  EXPECT_NEAR(browser.now - start, 29 * 1000.0 / 60, 20);
  for (const BrowserTurn::Kind kind : browser.turns) EXPECT_EQ(kind, BrowserTurn::Kind::Delay);
  ExpectPicture({RunCommand{30}});
}

}  // namespace
