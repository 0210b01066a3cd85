// The page's window with a scripted browser: the person's actions wait for the pump at
// the head of the next pass, whatever turn of the browser they came in; a hold still
// completes its pass; the dispatch boundary reports a failure; a replayed session
// takes the run over, at once or in the pump of a run; and the picture after the
// same actions is orvane-trace's picture, byte for byte.

#include "web/page_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "display/field_map.h"
#include "tools/scenario_reader.h"
#include "tools/scenario_runner.h"
#include "web/page_session.h"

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
    for (const auto& act : duringTurn) act();
  }
  void ShowControls(const WindowValues& values) override { shownControls.push_back(values); }

  double now = 1000;
  std::vector<std::string> captions;
  std::vector<std::string> spoken;
  std::vector<std::string> reports;
  std::vector<BrowserTurn::Kind> turns;
  std::vector<std::function<void()>> duringTurn;
  std::vector<WindowValues> shownControls;
};

class PageWindowTest : public ::testing::Test {
 protected:
  // The pass whose pump is under way.
  std::int64_t PumpPass() const { return page.Logic().PassesMade() + 1; }

  // Acts once, in the first turn the browser gets in the pump of the given pass or
  // a later one; returns where the pass of that pump is noted.
  const std::int64_t* InTurnOfPass(std::int64_t pass, std::function<void()> act) {
    auto* acted = &actedIn.emplace_back(0);
    browser.duringTurn.push_back([this, pass, acted, act = std::move(act)] {
      if (*acted != 0 || PumpPass() < pass) return;
      *acted = PumpPass();
      act();
    });
    return acted;
  }
  // The person holds the run in a turn in the pump of that pass or a later one.
  const std::int64_t* HoldInTurnOfPass(std::int64_t pass) {
    return InTurnOfPass(pass, [this] { page.Post({WindowAction::ToggleRun}); });
  }

  // The session of those lines, closed by the check of the field they leave as
  // orvane-trace finds it.
  static std::string SessionOf(const std::string& lines) {
    std::ostringstream hash;
    ScenarioRunner runner(hash);
    std::istringstream read(lines);
    for (std::string line; std::getline(read, line);)
      EXPECT_FALSE(runner.Execute(std::get<ScenarioCommand>(ReadScenarioLine(line)))) << line;
    hash.str("");
    EXPECT_FALSE(runner.Execute(HashCommand{}));
    return "# orvane session 1\n" + lines + "check " + hash.str();
  }

  // The session replayed and taken over by the page's run, after at most that many
  // passes; what the page says of it.
  std::string Replay(const std::string& text, std::int64_t passes = 1 << 30) {
    PageSession session;
    EXPECT_EQ(session.Open(text), std::nullopt);
    session.Advance(passes);
    return session.Finish(page);
  }

  // The page opened and held at its first pass, then the run of a session that
  // made that many passes from the start taken over.
  void OpenHeldAt(int passes) {
    HoldInTurnOfPass(1);
    page.Post({WindowAction::Activate});
    Replay(SessionOf("reset\nuntil " + std::to_string(passes) + "\n"));
    ASSERT_EQ(page.Logic().PassesMade(), passes);
    browser.duringTurn.clear();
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
  std::deque<std::int64_t> actedIn;
};

int Passes(const std::int64_t* pass) { return static_cast<int>(*pass); }

TEST_F(PageWindowTest, ActivationRunsUntilTheHoldAndShowsTheTracedPicture) {
  const std::int64_t* held = HoldInTurnOfPass(30);
  page.Post({WindowAction::Activate});
  ASSERT_GE(*held, 30);
  EXPECT_EQ(page.PassesBegun(), *held);
  EXPECT_EQ(page.Logic().CurrentSimulation().state.StepCount, *held);
  EXPECT_TRUE(page.Logic().CurrentSimulation().state.Holding);
  EXPECT_EQ(browser.captions, (std::vector<std::string>{"Hold", "Run"}));
  // Full speed gives the browser a turn as soon as it can, slice after slice.
  ASSERT_FALSE(browser.turns.empty());
  for (const BrowserTurn::Kind kind : browser.turns) EXPECT_EQ(kind, BrowserTurn::Kind::Soon);
  ExpectPicture({RunCommand{Passes(held)}});
  EXPECT_EQ(page.TakeChangedPicture(), nullptr) << "an unchanged picture is taken twice";
}

TEST_F(PageWindowTest, ActionsOfATurnAreRaisedBeforeThePassWhosePumpGaveIt) {
  const std::int64_t* acted = InTurnOfPass(20, [this] {
    page.Post({WindowAction::SelectTubeWidth, 1});
    page.Post({WindowAction::SelectSource, SourceKindMonopole});
    page.Post({WindowAction::MoveSlider, 70});
    page.Post({WindowAction::SetProfileShown, 0});
  });
  const std::int64_t* held = HoldInTurnOfPass(90);
  page.Post({WindowAction::Activate});
  ASSERT_GE(*acted, 20);
  const int before = Passes(acted) - 1;
  ExpectPicture({RunCommand{before}, TubeCommand{1}, SourceCommand{SourceKindMonopole},
                 SliderCommand{70}, ProfileCommand{false}, RunCommand{Passes(held) - before}});
}

// The count starts again from the cleared field, but the display scale goes on: the
// reset belongs to the entry of the loop alone.
TEST_F(PageWindowTest, AClearWhileRunningRestartsTheCountWithoutAReset) {
  const std::int64_t* acted = InTurnOfPass(20, [this] { page.Post({WindowAction::Clear}); });
  const std::int64_t* held = HoldInTurnOfPass(60);
  page.Post({WindowAction::Activate});
  ASSERT_LT(*held, ScaleCountLimit - 2) << "the scale's count stops at its limit";
  EXPECT_EQ(page.Logic().CurrentSimulation().state.StepCount, *held - (*acted - 1));
  EXPECT_EQ(page.Logic().CurrentSimulation().state.ScaleCount, 2 + *held);
}

TEST_F(PageWindowTest, AHoldInATurnStillCompletesThatPass) {
  const std::int64_t* held = HoldInTurnOfPass(10);
  page.Post({WindowAction::Activate});
  EXPECT_EQ(page.PassesBegun(), *held);
  EXPECT_EQ(page.Logic().CurrentSimulation().state.StepCount, *held);
  EXPECT_EQ(browser.captions.back(), "Run");
  ExpectPicture({RunCommand{Passes(held)}});
}

TEST_F(PageWindowTest, HoldAndRunInOneTurnGoOnInTheSameLoop) {
  InTurnOfPass(10, [this] {
    page.Post({WindowAction::ToggleRun});
    page.Post({WindowAction::ToggleRun});
  });
  const std::int64_t* held = HoldInTurnOfPass(60);
  page.Post({WindowAction::Activate});
  EXPECT_EQ(page.PassesBegun(), *held);
  EXPECT_EQ(browser.captions, (std::vector<std::string>{"Hold", "Run", "Hold", "Run"}));
  ExpectPicture({RunCommand{Passes(held)}});
}

TEST_F(PageWindowTest, MultiplierSelectionsStartAHeldRunAndEachTakesEffect) {
  OpenHeldAt(40);
  const std::int64_t* acted = InTurnOfPass(60, [this] {
    page.Post({WindowAction::SelectMultiplier, 0});
  });
  const std::int64_t* held = HoldInTurnOfPass(100);
  page.Post({WindowAction::SelectMultiplier, 2});
  EXPECT_EQ(page.Logic().CurrentSimulation().state.FreqMultiplier, 1);
  const int third = Passes(acted) - 1 - 40;
  ExpectPicture({RunCommand{40}, MultCommand{3}, RunCommand{third}, MultCommand{1},
                 RunCommand{Passes(held) - 40 - third}});
}

TEST_F(PageWindowTest, AStepWhileHeldMakesOnePassAndNoneWhileRunning) {
  OpenHeldAt(25);
  page.Post({WindowAction::StepOnePass});
  EXPECT_EQ(page.Logic().PassesMade(), 26);
  EXPECT_TRUE(page.Logic().CurrentSimulation().state.Holding);
  ExpectPicture({RunCommand{26}});

  InTurnOfPass(30, [this] { page.Post({WindowAction::StepOnePass}); });
  const std::int64_t* held = HoldInTurnOfPass(40);
  page.Post({WindowAction::ToggleRun});
  EXPECT_EQ(page.Logic().PassesMade(), *held);
}

TEST_F(PageWindowTest, AnOverflowIsReportedAndTheButtonThenTogglesAsOnTheDesktop) {
  OpenHeldAt(1);
  Replay(SessionOf("reset\nuntil 19\nset pressure 50 25 ffffffffff7f\n"));
  page.Post({WindowAction::ToggleRun});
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
  OpenHeldAt(30);
  for (const WindowEvent bad :
       {WindowEvent{WindowAction::MoveSlider, 101}, WindowEvent{WindowAction::SelectTubeWidth, 4},
        WindowEvent{WindowAction::SelectSource, -1},
        WindowEvent{WindowAction::SelectMultiplier, 3}})
    page.Post(bad);
  EXPECT_EQ(browser.reports.size(), 4u);
  EXPECT_TRUE(page.Logic().CurrentSimulation().state.Holding);
  const std::int64_t* held = HoldInTurnOfPass(50);
  page.Post({WindowAction::ToggleRun});
  ExpectPicture({RunCommand{Passes(held)}});
}

TEST_F(PageWindowTest, APacedRunWaitsForEachPassAndTakesAnActionAsItComes) {
  page.SetSpeed(60);
  const std::int64_t* held = HoldInTurnOfPass(30);
  const double start = browser.now;
  page.Post({WindowAction::Activate});
  // The hold came in the wait before pass 30, which still follows at its moment.
  EXPECT_EQ(*held, 30);
  EXPECT_EQ(page.PassesBegun(), 30);
  EXPECT_NEAR(browser.now - start, 29 * 1000.0 / 60, 20);
  for (const BrowserTurn::Kind kind : browser.turns) EXPECT_EQ(kind, BrowserTurn::Kind::Delay);
  ExpectPicture({RunCommand{30}});
}

// A session opened while the page's run goes on takes it over in the next pump: that
// run ends before its pass, held at the session's pass with the session's controls,
// and the verdict is spoken.
TEST_F(PageWindowTest, AReplayTakesOverARunInProgressBeforeItsNextPass) {
  const std::string lines = "reset\nuntil 30\ntube 1\nslider 70\nmult 2\nuntil 45\n";
  std::string said;
  const std::string session = SessionOf(lines);
  InTurnOfPass(10, [&] { said = Replay(session); });
  page.Post({WindowAction::Activate});
  EXPECT_EQ(page.Logic().PassesMade(), 45);
  EXPECT_TRUE(page.Logic().CurrentSimulation().state.Holding);
  EXPECT_FALSE(page.Logic().LoopActive());
  EXPECT_EQ(said, "The replay is identical to the saved run.");
  EXPECT_EQ(browser.spoken.back(), said);
  EXPECT_EQ(browser.captions.back(), "Run");
  ASSERT_EQ(browser.shownControls.size(), 1u);
  EXPECT_EQ(browser.shownControls[0].tubeWidth, 1);
  EXPECT_EQ(browser.shownControls[0].sliderPosition, 70);
  EXPECT_EQ(browser.shownControls[0].multiplier, 2);
  ExpectPicture(
      {RunCommand{30}, TubeCommand{1}, SliderCommand{70}, MultCommand{2}, RunCommand{15}});
  EXPECT_EQ(page.Logic().SessionText(), session) << "the page's run goes on as the session";
}

// A session cut short by Cancel is held where it got to; one that cannot be read
// changes nothing of the page's run.
TEST_F(PageWindowTest, ACancelledReplayHoldsWhereItGotAndABadOneChangesNothing) {
  OpenHeldAt(12);
  // Its check is never reached.
  EXPECT_EQ(
      Replay("# orvane session 1\nreset\nuntil 400000\ncheck " + std::string(64, '0') + "\n", 300),
      "The replay is cancelled, held at pass 300.");
  EXPECT_EQ(page.Logic().PassesMade(), 300);
  ExpectPicture({RunCommand{300}});

  const std::string before = page.Logic().SessionText();
  PageSession bad;
  for (const char* text :
       {"", "# orvane session 9\n", "# orvane session 1\nuntil 5\nuntil 4\n", "\x89PNG\r\n\x1a\n"})
    EXPECT_NE(bad.Open(text), std::nullopt) << text;
  EXPECT_EQ(bad.Finish(page), "");
  EXPECT_EQ(page.Logic().SessionText(), before);
  EXPECT_EQ(page.TakeChangedPicture(), nullptr);
}

}  // namespace
