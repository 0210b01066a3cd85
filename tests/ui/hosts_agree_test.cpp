// One list of a person's actions, done through each host of the window's logic from
// its own side: the desktop window offscreen (its widgets clicked and its keys
// pressed), the page with a scripted browser (its actions handed over as the page's
// script hands them) and orvane-trace (its scenario commands). After every action,
// once the run is held, the three must hold the same grids and run state to the bit
// and show the same picture.

#include <gtest/gtest.h>

#include <QAction>
#include <QRadioButton>
#include <QTest>
#include <array>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/listing.h"
#include "tools/scenario_runner.h"
#include "web/page_window.h"
#include "window_fixture.h"

namespace {

enum class Kind {
  RunFromButton,
  RunFromPicture,
  Multiplier,
  TubeWidth,
  Source,
  Slider,
  Profile,
  Clear,
  Step
};

// An action, and for those that start a run the passes it makes before the hold.
struct Action {
  Kind kind;
  int value = 0;
  int passes = 0;
};

// The slider's key for a move: Page Down moves it by 10, the left arrow back by 1.
Qt::Key SliderKey(int move) {
  EXPECT_TRUE(move == 10 || move == -1) << "no key moves the slider by " << move;
  return move == 10 ? Qt::Key_PageDown : Qt::Key_Left;
}

// The window starts with a run of 30 passes, held; then, from the held state:
const std::vector<Action> Actions = {
    {Kind::TubeWidth, 1}, {Kind::RunFromButton, 0, 25},  {Kind::Source, SourceKindMonopole},
    {Kind::Slider, 10},   {Kind::RunFromPicture, 0, 12}, {Kind::Profile},
    {Kind::Step},         {Kind::Multiplier, 2, 18},     {Kind::Clear},
    {Kind::Slider, -1},   {Kind::TubeWidth, 0},          {Kind::RunFromButton, 0, 40},
    {Kind::Profile},      {Kind::Multiplier, 0, 7},      {Kind::Step},
};
constexpr int FirstRunPasses = 30;

// The value each action gives its control: the slider's position after the move,
// the profile's 1 or 0 after the toggle, the item otherwise. The desktop's widgets
// work that out themselves; the page and the trace are handed it.
std::vector<int> SettingsOfTheActions() {
  int slider = DescribedControl("ScrollBar1").startValue;
  int profile = DescribedControl("CheckBox2").startValue;
  std::vector<int> settings;
  for (const Action& action : Actions) {
    if (action.kind == Kind::Slider)
      settings.push_back(slider += action.value);
    else if (action.kind == Kind::Profile)
      settings.push_back(profile = 1 - profile);
    else
      settings.push_back(action.value);
  }
  return settings;
}

// Does each action through perform, handed the value it gives its control, and
// then records what it left.
void PlayActions(const std::function<void(const Action&, int setting)>& perform,
                 const std::function<void()>& record) {
  const std::vector<int> settings = SettingsOfTheActions();
  for (std::size_t index = 0; index < Actions.size(); ++index) {
    perform(Actions[index], settings[index]);
    record();
  }
}

std::string Describe(std::size_t index) {
  if (index == 0) return "the first run";
  const Action& action = Actions[index - 1];
  static const char* const names[] = {
      "run from the button", "run from the picture", "multiplier", "tube width", "source",
      "slider move",         "profile toggle",       "clear",      "step"};
  return "action " + std::to_string(index) + " (" + names[int(action.kind)] + ", value " +
         std::to_string(action.value) + ", " + std::to_string(action.passes) + " passes)";
}

// What a host holds once the run is held.
struct Outcome {
  std::array<FieldGrid, 3> grids;
  std::string state;
  std::vector<Colour> picture;
};

Outcome OutcomeOf(const Simulation& simulation, std::vector<Colour> picture) {
  Outcome outcome{{}, {}, std::move(picture)};
  for (const GridIndex grid : {AccelGrid, RateGrid, PressureGrid})
    outcome.grids[grid] = simulation.grids[grid];
  std::ostringstream listing;
  WriteStateListing(listing, simulation.state);
  outcome.state = listing.str();
  return outcome;
}

std::vector<Colour> Colours(const Picture& picture) {
  std::vector<Colour> colours;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) colours.push_back(picture.Pixel(x, y));
  return colours;
}

// orvane-trace: each action as the scenario commands that a person would write.
std::vector<Outcome> PlayOnTheTrace() {
  std::ostringstream output;
  ScenarioRunner runner(output);
  std::vector<Outcome> outcomes;
  const auto execute = [&](const ScenarioCommand& command) {
    const std::optional<std::string> refusal = runner.Execute(command);
    EXPECT_FALSE(refusal) << *refusal;
  };
  const auto record = [&] {
    outcomes.push_back(OutcomeOf(runner.CurrentSimulation(), Colours(runner.CurrentPicture())));
  };
  execute(RunCommand{FirstRunPasses});
  record();
  PlayActions(
      [&](const Action& action, int setting) {
        switch (action.kind) {
          case Kind::RunFromButton:
          case Kind::RunFromPicture: execute(RunCommand{action.passes}); break;
          case Kind::Multiplier:
            execute(MultCommand{setting + 1});
            execute(RunCommand{action.passes});
            break;
          case Kind::TubeWidth: execute(TubeCommand{setting}); break;
          case Kind::Source: execute(SourceCommand{setting}); break;
          case Kind::Slider: execute(SliderCommand{setting}); break;
          case Kind::Profile: execute(ProfileCommand{setting == 1}); break;
          case Kind::Clear: execute(ClearCommand{}); break;
          case Kind::Step: execute(RunCommand{1}); break;
        }
      },
      record);
  return outcomes;
}

// The page: each action handed over as its script hands the person's action, the
// run held by a click in the browser's turn in the pump of the pass the action makes
// it reach. The clock moves a slice on at every look, so every pump gives a turn.
class NoBrowser final : public PageBrowser {
 public:
  double Now() override { return now += 10; }
  void ShowRunButton(const RunButtonView&) override {}
  void Speak(const WindowNotice&) override {}
  void ShowErrorReport(const char* message) override { ADD_FAILURE() << message; }
  void GiveTurn(const BrowserTurn& turn) override {
    if (turn.kind == BrowserTurn::Kind::Delay) now += turn.delay;
    if (inTurn) inTurn();
  }
  double now = 1000;
  std::function<void()> inTurn;
};

std::vector<Outcome> PlayOnThePage() {
  NoBrowser browser;
  PageWindow page(browser);
  std::vector<Colour> shown(std::size_t(PictureWidth) * PictureHeight, ColourWhite);
  std::vector<Outcome> outcomes;
  const auto record = [&] {
    // The page's image data is red, green, blue and alpha, a byte each.
    if (const std::uint8_t* data = page.TakeChangedPicture())
      for (std::size_t pixel = 0; pixel < shown.size(); ++pixel)
        shown[pixel] = data[4 * pixel] | data[4 * pixel + 1] << 8 | data[4 * pixel + 2] << 16;
    outcomes.push_back(OutcomeOf(page.Logic().CurrentSimulation(), shown));
  };
  const auto runFor = [&](int passes, const WindowEvent& event) {
    const std::int64_t last = page.Logic().PassesMade() + passes;
    browser.inTurn = [&page, last] {
      if (page.Logic().PassesMade() + 1 == last) page.Post({WindowAction::ToggleRun});
    };
    page.Post(event);
  };
  runFor(FirstRunPasses, {WindowAction::Activate});
  record();
  PlayActions(
      [&](const Action& action, int setting) {
        switch (action.kind) {
          case Kind::RunFromButton:
          case Kind::RunFromPicture: runFor(action.passes, {WindowAction::ToggleRun}); break;
          case Kind::Multiplier:
            runFor(action.passes, {WindowAction::SelectMultiplier, setting});
            break;
          case Kind::TubeWidth: page.Post({WindowAction::SelectTubeWidth, setting}); break;
          case Kind::Source: page.Post({WindowAction::SelectSource, setting}); break;
          case Kind::Slider: page.Post({WindowAction::MoveSlider, setting}); break;
          case Kind::Profile: page.Post({WindowAction::SetProfileShown, setting}); break;
          case Kind::Clear: page.Post({WindowAction::Clear}); break;
          case Kind::Step: page.Post({WindowAction::StepOnePass}); break;
        }
      },
      record);
  return outcomes;
}

// The desktop: the widgets clicked and the keys pressed, each in a pump of the
// program; a run is held by a click on the run button in the pump of the pass it
// is to end with.
class HostsAgree : public WindowTest {
 protected:
  void Record() {
    outcomes.push_back(
        OutcomeOf(form->Logic().CurrentSimulation(), Colours(form->picture->ShownPicture())));
  }

  // Holds the run in progress once it has made the passes, and records what it
  // leaves when its loop has returned.
  void ThenHoldAtPassAndRecord(const std::int64_t* lastPass) {
    script.When(
        "the pump of the run's last pass",
        [this, lastPass] {
          return LoopActive() && form->Logic().PassesSinceClear() >= *lastPass - 1;
        },
        [this] { Click(form->runButton); });
    script.When(
        "the loop to return", [this] { return !LoopActive(); }, [this] { Record(); });
  }

  void Perform(const Action& action) {
    switch (action.kind) {
      case Kind::RunFromButton: Click(form->runButton); return;
      case Kind::RunFromPicture: Click(form->picture); return;
      case Kind::Multiplier: Click(form->multiplierGroup->Item(action.value)); return;
      case Kind::TubeWidth: Click(form->tubeWidthGroup->Item(action.value)); return;
      case Kind::Source: Click(form->sourceGroup->Item(action.value)); return;
      case Kind::Slider: QTest::keyClick(form->frequencySlider, SliderKey(action.value)); return;
      case Kind::Profile: Click(form->profileCheckBox); return;
      case Kind::Clear: Click(form->clearButton); return;
      case Kind::Step: form->ImageMenu().Item("StepOnePass")->trigger(); return;
    }
  }

  std::vector<Outcome> outcomes;
  // The pass each run is held at, counted since the field was last cleared.
  std::vector<std::int64_t> lastPasses = std::vector<std::int64_t>(Actions.size() + 1);
};

TEST_F(HostsAgree, TheDesktopThePageAndTheTraceHoldTheSameAfterEveryAction) {
  CreateWindow();
  lastPasses[0] = FirstRunPasses;
  ThenHoldAtPassAndRecord(&lastPasses[0]);
  for (std::size_t index = 0; index < Actions.size(); ++index) {
    const Action& action = Actions[index];
    std::int64_t* lastPass = &lastPasses[index + 1];
    // The last pass is settled before the action, which may run the rest of the
    // script inside itself.
    script.Then(Describe(index + 1), [this, &action, lastPass] {
      *lastPass =
          form->Logic().PassesSinceClear() + (action.kind == Kind::Step ? 1 : action.passes);
      Perform(action);
    });
    if (action.passes > 0)
      ThenHoldAtPassAndRecord(lastPass);
    else if (action.kind == Kind::Step)
      script.When(
          "the step to end",
          [this, lastPass] {
            return !LoopActive() && form->Logic().PassesSinceClear() == *lastPass;
          },
          [this] { Record(); });
    else
      script.Then("what the action left", [this] { Record(); });
  }
  script.Then("close", [this] { form->close(); });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(reports.size(), 0u);

  const std::vector<Outcome> page = PlayOnThePage();
  const std::vector<Outcome> trace = PlayOnTheTrace();
  ASSERT_EQ(outcomes.size(), Actions.size() + 1);
  ASSERT_EQ(page.size(), outcomes.size());
  ASSERT_EQ(trace.size(), outcomes.size());
  const char* const gridNames[] = {"accel", "rate", "pressure"};
  for (std::size_t index = 0; index < outcomes.size(); ++index) {
    const std::string after = "after " + Describe(index);
    const struct {
      const char* host;
      const Outcome* other;
    } others[] = {{"the page", &page[index]}, {"the trace", &trace[index]}};
    for (const auto& [host, other] : others) {
      for (const GridIndex grid : {AccelGrid, RateGrid, PressureGrid})
        EXPECT_TRUE(outcomes[index].grids[grid] == other->grids[grid])
            << after << ": the " << gridNames[grid] << " grid of the desktop and " << host
            << " differ";
      EXPECT_EQ(outcomes[index].state, other->state) << after << ", the desktop and " << host;
      EXPECT_TRUE(outcomes[index].picture == other->picture)
          << after << ": the picture of the desktop and " << host << " differ";
    }
  }
  // The actions changed the field: the comparison is not of three untouched windows.
  EXPECT_FALSE(outcomes[1].grids[PressureGrid] == outcomes.back().grids[PressureGrid]);
}

}  // namespace
