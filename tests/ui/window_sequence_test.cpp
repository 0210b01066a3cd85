// Random sequences of user actions, played on the real window and, written as a
// scenario, on the headless runner: both must end with the same grids, run state
// and picture, to the bit.
//
// A sequence is a list of moments, each a few actions done together in one pump,
// with a number of passes before the next moment while the run goes on. A click
// that holds the run lets it complete the pass of that pump; in the scenario the
// passes of a run are `run N`, split wherever an action falls between two passes.

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tools/listing.h"
#include "tools/scenario_reader.h"
#include "tools/scenario_runner.h"
#include "window_fixture.h"

namespace {

constexpr std::uint32_t FirstSequenceSeed = 4051;
// An unoptimised build, the sanitizer build among them, runs every pass several
// times slower, so it plays fewer sequences to stay within the suite's time limit.
#ifdef __OPTIMIZE__
constexpr int SequenceCount = 1500;
#else
constexpr int SequenceCount = 300;
#endif

enum class ActionKind {
  RunHoldButton,
  RunHoldImage,
  Multiplier,
  TubeWidth,
  Source,
  SliderKey,
  Profile,
  Clear
};

struct SliderKeyMove {
  Qt::Key key;
  const char* name;
  int change;
};
constexpr SliderKeyMove SliderKeys[] = {{Qt::Key_Left, "Left", -1},
                                        {Qt::Key_Right, "Right", 1},
                                        {Qt::Key_PageUp, "PageUp", -10},
                                        {Qt::Key_PageDown, "PageDown", 10}};

struct Action {
  ActionKind kind;
  int value;  // the item selected, or the index of the slider key
};

// What follows a moment: the run goes on for some passes, the run completes the
// pass of this pump and is held, or a run starts from the held state.
enum class Afterwards { RunGoesOn, RunHolds, RunStarts };

struct Moment {
  std::vector<Action> actions;
  Afterwards afterwards;
  int passes;  // passes before the next moment, when the run goes on or starts
};

struct Sequence {
  int passesBeforeFirstMoment = 0;
  std::vector<Moment> moments;
  std::vector<std::string> scenario;
};

std::string Describe(const Action& action) {
  switch (action.kind) {
    case ActionKind::RunHoldButton: return "click Button4";
    case ActionKind::RunHoldImage: return "click Image1";
    case ActionKind::Multiplier: return "F multiplier item " + std::to_string(action.value);
    case ActionKind::TubeWidth: return "Tube width item " + std::to_string(action.value);
    case ActionKind::Source: return "Source item " + std::to_string(action.value);
    case ActionKind::SliderKey: return std::string("slider key ") + SliderKeys[action.value].name;
    case ActionKind::Profile: return "click CheckBox2";
    case ActionKind::Clear: return "click Clr";
  }
  return "?";
}

std::string Describe(const Sequence& sequence) {
  std::ostringstream text;
  text << "window: first run, " << sequence.passesBeforeFirstMoment << " passes\n";
  for (const Moment& moment : sequence.moments) {
    text << "  in one pump:";
    for (const Action& action : moment.actions) text << " [" << Describe(action) << "]";
    if (moment.afterwards == Afterwards::RunHolds)
      text << "; the pass completes and the run holds";
    else
      text << "; then " << moment.passes << " passes";
    text << '\n';
  }
  text << "scenario:\n";
  for (const std::string& line : sequence.scenario) text << "  " << line << '\n';
  return text.str();
}

// Draws a sequence and writes its scenario, following the program's state as the
// actions change it.
class SequenceWriter {
 public:
  explicit SequenceWriter(std::mt19937& random) : random_(random) {}

  Sequence Write() {
    sequence_.passesBeforeFirstMoment = Uniform(0, 2);
    pendingPasses_ = sequence_.passesBeforeFirstMoment;
    for (int actions = Uniform(3, 12); actions > 0;) {
      Moment moment = running_ ? RunningMoment() : HeldMoment();
      actions -= static_cast<int>(moment.actions.size());
      sequence_.moments.push_back(std::move(moment));
    }
    if (running_) sequence_.moments.push_back(Finish({{ActionKind::RunHoldButton, 0}}));
    WritePendingPasses();
    return std::move(sequence_);
  }

 private:
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // Between two passes: any action but a clear, since a scenario's run begins with
  // the start-of-run reset whenever StepCount is 0, and a clear inside a run has
  // no reset after it.
  Moment RunningMoment() {
    std::vector<Action> actions;
    for (int n = Uniform(1, 3); n > 0; --n) {
      static constexpr ActionKind kinds[] = {ActionKind::RunHoldButton, ActionKind::RunHoldImage,
                                             ActionKind::Multiplier,    ActionKind::TubeWidth,
                                             ActionKind::Source,        ActionKind::SliderKey,
                                             ActionKind::Profile};
      actions.push_back(AnyAction(kinds[Uniform(0, std::size(kinds) - 1)]));
    }
    return Finish(std::move(actions));
  }

  // While held: a few settings, then an action that starts the run.
  Moment HeldMoment() {
    std::vector<Action> actions;
    for (int n = Uniform(0, 2); n > 0; --n) {
      static constexpr ActionKind kinds[] = {ActionKind::Clear,   ActionKind::TubeWidth,
                                             ActionKind::Source,  ActionKind::SliderKey,
                                             ActionKind::Profile, ActionKind::Multiplier};
      Action action = AnyAction(kinds[Uniform(0, std::size(kinds) - 1)]);
      // The selected multiplier again raises nothing, so it does not start the run.
      if (action.kind == ActionKind::Multiplier) action.value = multiplierItem_;
      actions.push_back(action);
    }
    switch (Uniform(0, 2)) {
      case 0: actions.push_back({ActionKind::RunHoldButton, 0}); break;
      case 1: actions.push_back({ActionKind::RunHoldImage, 0}); break;
      default: actions.push_back({ActionKind::Multiplier, (multiplierItem_ + Uniform(1, 2)) % 3});
    }
    return Finish(std::move(actions));
  }

  Action AnyAction(ActionKind kind) {
    switch (kind) {
      case ActionKind::Multiplier: return {kind, Uniform(0, 2)};
      case ActionKind::TubeWidth: return {kind, Uniform(0, 3)};
      case ActionKind::Source: return {kind, Uniform(0, 1)};
      case ActionKind::SliderKey: return {kind, Uniform(0, std::size(SliderKeys) - 1)};
      default: return {kind, 0};
    }
  }

  // Applies the actions of one pump and settles what follows it.
  Moment Finish(std::vector<Action> actions) {
    const bool wasRunning = running_;
    for (const Action& action : actions) Apply(action);
    Moment moment{std::move(actions), Afterwards::RunGoesOn, 0};
    if (holding_) {
      // Held in a pump of the run: that pass still completes.
      pendingPasses_ += 1;
      running_ = false;
      moment.afterwards = Afterwards::RunHolds;
      return moment;
    }
    running_ = true;
    moment.afterwards = wasRunning ? Afterwards::RunGoesOn : Afterwards::RunStarts;
    moment.passes = Uniform(1, 3);
    pendingPasses_ += moment.passes;
    return moment;
  }

  void Apply(const Action& action) {
    switch (action.kind) {
      case ActionKind::RunHoldButton:
      case ActionKind::RunHoldImage: holding_ = !holding_; return;
      case ActionKind::Multiplier:
        if (action.value == multiplierItem_) return;
        multiplierItem_ = action.value;
        Write("mult " + std::to_string(action.value + 1));
        holding_ = false;
        return;
      case ActionKind::TubeWidth: Write("tube " + std::to_string(action.value)); return;
      case ActionKind::Source: Write(action.value == 0 ? "source monop" : "source dip"); return;
      case ActionKind::SliderKey:
        sliderPosition_ = std::clamp(sliderPosition_ + SliderKeys[action.value].change, 0, 100);
        Write("slider " + std::to_string(sliderPosition_));
        return;
      case ActionKind::Profile:
        profileChecked_ = !profileChecked_;
        Write(profileChecked_ ? "profile on" : "profile off");
        return;
      case ActionKind::Clear: Write("clear"); return;
    }
  }

  // The passes so far go before any other line, so a run is split only where an
  // action falls between its passes.
  void WritePendingPasses() {
    if (pendingPasses_ > 0) sequence_.scenario.push_back("run " + std::to_string(pendingPasses_));
    pendingPasses_ = 0;
  }

  void Write(std::string line) {
    WritePendingPasses();
    sequence_.scenario.push_back(std::move(line));
  }

  std::mt19937& random_;
  Sequence sequence_;
  bool running_ = true;  // the first run starts with the window
  bool holding_ = false;
  int multiplierItem_ = 0;
  int sliderPosition_ = 50;
  bool profileChecked_ = true;
  int pendingPasses_ = 0;
};

// What a sequence leaves behind, compared to the bit.
struct Outcome {
  std::array<FieldGrid, 3> grids;
  std::string stateListing;
  std::vector<Colour> picture;

  Outcome(const Simulation& simulation, const Picture& shown) {
    for (const GridIndex grid : {AccelGrid, RateGrid, PressureGrid})
      grids[grid] = simulation.grids[grid];
    std::ostringstream listing;
    WriteStateListing(listing, simulation.state);
    stateListing = listing.str();
    picture.assign(shown.Data(), shown.Data() + std::size_t(shown.Width()) * shown.Height());
  }
};

std::string Differences(const Outcome& window, const Outcome& runner) {
  std::string differences;
  const char* names[] = {"AccelGrid", "RateGrid", "PressureGrid"};
  for (const GridIndex grid : {AccelGrid, RateGrid, PressureGrid})
    if (window.grids[grid] != runner.grids[grid])
      differences += std::string(names[grid]) + " differs\n";
  if (window.stateListing != runner.stateListing)
    differences +=
        "run state differs; window:\n" + window.stateListing + "runner:\n" + runner.stateListing;
  if (window.picture != runner.picture) differences += "picture differs\n";
  return differences;
}

void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

int programArgc = 1;
char programName[] = "orvane_sequence_test";
char* programArgv[] = {programName, nullptr};

// Plays one sequence on a fresh window, as the program starts, and returns what the
// window holds once the run is held at its end.
class WindowPlayer {
 public:
  explicit WindowPlayer(const Sequence& sequence) : application_(programArgc, programArgv) {
    application_.SetTitle("Orvw");
    application_.SetErrorReport(
        [this](const std::string& message) { failures_ += message + "\n"; });
    form_ = &application_.CreateForm<MainWindow>(application_);
    for (const Moment& moment : sequence.moments)
      script_.When(
          "a moment of the sequence", [this, &sequence] { return MomentDue(sequence); },
          [this, &moment] { PlayMoment(moment); });
    // Needed only when the window went astray: a sequence itself ends held.
    script_.Then("the run held if it is in progress", [this] {
      if (!form_->Logic().CurrentSimulation().state.Holding) Click(form_->runButton);
    });
    script_.When(
        "the run loop to return", [this] { return !RunLoopActive(); },
        [this] {
          if (form_->runButton->Caption() != "Run")
            problems_ += "the button reads " + form_->runButton->Caption() + "\n";
          outcome_.emplace(form_->Logic().CurrentSimulation(), form_->picture->ShownPicture());
          form_->close();
        });
  }

  // What the window holds at the end, or why it has nothing to compare.
  std::optional<Outcome> Result(std::string& problem) {
    const int exitCode = RunScriptedProgram(application_, script_);
    if (!script_.Finished())
      problem += "the program ended while waiting for " + script_.Waiting() + "\n";
    if (exitCode != 0) problem += "exit code " + std::to_string(exitCode) + "\n";
    problem += failures_ + problems_;
    return std::move(outcome_);
  }

 private:
  bool RunLoopActive() const { return form_->Logic().LoopActive(); }

  // A moment in a run falls on its pump, counted from the first pump of the first
  // run or from the moment before; a moment while held comes once the loop has
  // returned after the pass of the hold. A window that strays from that is given
  // up on at once, and the rest of the sequence is skipped.
  bool MomentDue(const Sequence& sequence) {
    if (abandoned_) return true;
    if (awaitingFirstRun_) {
      if (!RunLoopActive()) return false;
      awaitingFirstRun_ = false;
      nextPump_ = script_.Pumps() + sequence.passesBeforeFirstMoment;
    }
    if (nextPump_ == HeldAfterHoldPump) {
      if (!RunLoopActive()) return true;
      if (script_.Pumps() > holdPump_ + 1) Abandon("the run went on after the pass of the hold");
      return abandoned_;
    }
    if (!RunLoopActive()) Abandon("no run in progress where the sequence runs");
    return abandoned_ || script_.Pumps() >= nextPump_;
  }

  void Abandon(const std::string& why) {
    problems_ += why + ", at pump " + std::to_string(script_.Pumps()) + "\n";
    abandoned_ = true;
  }

  void PlayMoment(const Moment& moment) {
    if (abandoned_) return;
    // Settled before acting: an action that starts the run plays the rest of the
    // script inside itself. The first pump of a run it starts is the next one.
    switch (moment.afterwards) {
      case Afterwards::RunGoesOn: nextPump_ = script_.Pumps() + moment.passes; break;
      case Afterwards::RunStarts: nextPump_ = script_.Pumps() + 1 + moment.passes; break;
      case Afterwards::RunHolds:
        nextPump_ = HeldAfterHoldPump;
        holdPump_ = script_.Pumps();
        break;
    }
    for (const Action& action : moment.actions) Perform(action);
  }

  void Perform(const Action& action) {
    switch (action.kind) {
      case ActionKind::RunHoldButton: Click(form_->runButton); return;
      case ActionKind::RunHoldImage: Click(form_->picture); return;
      case ActionKind::Multiplier: Click(form_->multiplierGroup->Item(action.value)); return;
      case ActionKind::TubeWidth: Click(form_->tubeWidthGroup->Item(action.value)); return;
      case ActionKind::Source: Click(form_->sourceGroup->Item(action.value)); return;
      case ActionKind::SliderKey:
        QTest::keyClick(form_->frequencySlider, SliderKeys[action.value].key);
        return;
      case ActionKind::Profile: Click(form_->profileCheckBox); return;
      case ActionKind::Clear: Click(form_->clearButton); return;
    }
  }

  static constexpr int HeldAfterHoldPump = -1;

  Application application_;
  MainWindow* form_ = nullptr;
  PumpScript script_;
  bool awaitingFirstRun_ = true;
  bool abandoned_ = false;
  int nextPump_ = HeldAfterHoldPump;
  int holdPump_ = 0;
  std::string failures_;
  std::string problems_;
  std::optional<Outcome> outcome_;
};

// Runs the scenario on the headless runner; every line must be read and carried out.
std::optional<Outcome> RunOnTheRunner(const Sequence& sequence, std::string& problem) {
  std::ostringstream output;
  ScenarioRunner runner(output);
  for (const std::string& line : sequence.scenario) {
    const ScenarioLine read = ReadScenarioLine(line);
    if (const auto* malformed = std::get_if<MalformedLine>(&read)) {
      problem += "line \"" + line + "\" not read: " + malformed->reason + "\n";
      return std::nullopt;
    }
    if (const auto refusal = runner.Execute(std::get<ScenarioCommand>(read))) {
      problem += "line \"" + line + "\" refused: " + *refusal + "\n";
      return std::nullopt;
    }
  }
  if (!output.str().empty()) problem += "runner output: " + output.str();
  return Outcome(runner.CurrentSimulation(), runner.CurrentPicture());
}

class WindowSequence : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartOffscreenQt(); }
};

TEST_F(WindowSequence, RandomUserActionsEndAsTheSameScenarioEndsOnTheRunner) {
  for (int index = 0; index < SequenceCount; ++index) {
    // A seed of its own for every sequence, so a failing one is drawn again alone.
    const std::uint32_t seed = FirstSequenceSeed + static_cast<std::uint32_t>(index);
    std::mt19937 random(seed);
    const Sequence sequence = SequenceWriter(random).Write();
    std::string problem;
    const std::optional<Outcome> window = WindowPlayer(sequence).Result(problem);
    const std::optional<Outcome> runner = RunOnTheRunner(sequence, problem);
    if (window && runner)
      problem += Differences(*window, *runner);
    else if (!window)
      problem += "the window left nothing to compare\n";
    ASSERT_TRUE(problem.empty()) << "sequence " << index << ", seed " << seed << ":\n"
                                 << problem << Describe(sequence);
  }
}

}  // namespace
