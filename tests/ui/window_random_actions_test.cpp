// Random user actions against the real window, drawn from one list of actions:
// clicks on the run/hold button and the image, the multiplier, tube-width and
// source selections, slider keys, profile toggles and clears.
//
// Sequences: a few actions at a time, played on the window and, written as a
// scenario, on the headless runner; both must end with the same grids, run state
// and picture, to the bit. A sequence is a list of moments, each a few actions
// done together in one pump, with a number of passes before the next moment while
// the run goes on. A click that holds the run lets it complete the pass of that
// pump; in the scenario the passes of a run are `run N`, split wherever an action
// falls between two passes.
//
// Storms: thousands of the same actions posted in bursts into single pumps and
// spread over many passes. After every pump the program must be in the state that
// the input so far puts it in, with at most one run loop and a stack that does not
// grow with the clicks.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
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
#include "window/window_description.h"
#include "window_fixture.h"

namespace {

// The user's actions, each on one control.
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

// An action with its item or key drawn at random.
Action AnyAction(ActionKind kind, std::mt19937& random) {
  const auto uniform = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  switch (kind) {
    case ActionKind::Multiplier: return {kind, uniform(0, 2)};
    case ActionKind::TubeWidth: return {kind, uniform(0, 3)};
    case ActionKind::Source: return {kind, uniform(0, 1)};
    case ActionKind::SliderKey: return {kind, uniform(0, std::size(SliderKeys) - 1)};
    default: return {kind, 0};
  }
}

// The control an action works: a click on it, or for the slider its key.
QWidget* Target(MainWindow& form, const Action& action) {
  switch (action.kind) {
    case ActionKind::RunHoldButton: return form.runButton;
    case ActionKind::RunHoldImage: return form.picture;
    case ActionKind::Multiplier: return form.multiplierGroup->Item(action.value);
    case ActionKind::TubeWidth: return form.tubeWidthGroup->Item(action.value);
    case ActionKind::Source: return form.sourceGroup->Item(action.value);
    case ActionKind::SliderKey: return form.frequencySlider;
    case ActionKind::Profile: return form.profileCheckBox;
    case ActionKind::Clear: return form.clearButton;
  }
  return nullptr;
}

// Does the action at once, as the user's click or key is handled.
void Perform(MainWindow& form, const Action& action) {
  QWidget* target = Target(form, action);
  if (action.kind == ActionKind::SliderKey)
    QTest::keyClick(target, SliderKeys[action.value].key);
  else
    QTest::mouseClick(target, Qt::LeftButton);
}

// Posts the action's input, to be handled in the next pump.
void Post(MainWindow& form, const Action& action) {
  QWidget* target = Target(form, action);
  if (action.kind == ActionKind::SliderKey) {
    const Qt::Key key = SliderKeys[action.value].key;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    return;
  }
  const QPoint middle = target->rect().center();
  QCoreApplication::postEvent(
      target, new QMouseEvent(QEvent::MouseButtonPress, middle, target->mapToGlobal(middle),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(
      target, new QMouseEvent(QEvent::MouseButtonRelease, middle, target->mapToGlobal(middle),
                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// The state the actions put the window in, followed from the actions alone.
struct FollowedState {
  bool holding = false;  // the first run is in progress when the actions begin
  int multiplierItem = 0;
  int tubeItem = 3;
  int sourceItem = 1;
  int sliderPosition = 50;
  bool profileChecked = true;
  std::int16_t wallRowLow = 10;
  std::int16_t wallRowHigh = 14;

  // Applies the action; false when it changed nothing the simulation reads (the
  // selected item selected again, or a slider key at the end of the range).
  bool Apply(const Action& action) {
    switch (action.kind) {
      case ActionKind::RunHoldButton:
      case ActionKind::RunHoldImage: holding = !holding; return true;
      case ActionKind::Multiplier:
        // Another item sets the multiplier and always leaves the simulation running.
        if (action.value == multiplierItem) return false;
        multiplierItem = action.value;
        holding = false;
        return true;
      case ActionKind::TubeWidth: ApplyTubeWidth(action.value); return true;
      case ActionKind::Source: sourceItem = action.value; return true;
      case ActionKind::SliderKey:
        sliderPosition = std::clamp(sliderPosition + SliderKeys[action.value].change, 0, 100);
        return true;
      case ActionKind::Profile: profileChecked = !profileChecked; return true;
      case ActionKind::Clear: return true;
    }
    return false;
  }

 private:
  // Width 0 takes the walls away and leaves their rows where the last tube had them.
  void ApplyTubeWidth(int item) {
    struct Rows {
      std::int16_t low, high;
    };
    static constexpr Rows rowsOfWidth[] = {{11, 13}, {10, 13}, {10, 14}};
    tubeItem = item;
    if (item == 0) return;
    wallRowLow = rowsOfWidth[item - 1].low;
    wallRowHigh = rowsOfWidth[item - 1].high;
  }
};

constexpr std::uint32_t FirstSequenceSeed = 4051;
// An unoptimised build, the sanitizer build among them, runs every pass several
// times slower, so it plays fewer sequences to stay within the suite's time limit.
#ifdef __OPTIMIZE__
constexpr int SequenceCount = 1500;
#else
constexpr int SequenceCount = 300;
#endif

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
      actions.push_back(AnyAction(kinds[Uniform(0, std::size(kinds) - 1)], random_));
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
      Action action = AnyAction(kinds[Uniform(0, std::size(kinds) - 1)], random_);
      // The selected multiplier again raises nothing, so it does not start the run.
      if (action.kind == ActionKind::Multiplier) action.value = state_.multiplierItem;
      actions.push_back(action);
    }
    switch (Uniform(0, 2)) {
      case 0: actions.push_back({ActionKind::RunHoldButton, 0}); break;
      case 1: actions.push_back({ActionKind::RunHoldImage, 0}); break;
      default:
        actions.push_back({ActionKind::Multiplier, (state_.multiplierItem + Uniform(1, 2)) % 3});
    }
    return Finish(std::move(actions));
  }

  // Applies the actions of one pump and settles what follows it.
  Moment Finish(std::vector<Action> actions) {
    const bool wasRunning = running_;
    for (const Action& action : actions) Apply(action);
    Moment moment{std::move(actions), Afterwards::RunGoesOn, 0};
    if (state_.holding) {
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
    if (!state_.Apply(action)) return;
    switch (action.kind) {
      case ActionKind::RunHoldButton:
      case ActionKind::RunHoldImage: return;
      case ActionKind::Multiplier: Write("mult " + std::to_string(action.value + 1)); return;
      case ActionKind::TubeWidth: Write("tube " + std::to_string(action.value)); return;
      case ActionKind::Source: Write(action.value == 0 ? "source monop" : "source dip"); return;
      case ActionKind::SliderKey: Write("slider " + std::to_string(state_.sliderPosition)); return;
      case ActionKind::Profile: Write(state_.profileChecked ? "profile on" : "profile off"); return;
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
  FollowedState state_;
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

int programArgc = 1;
char programName[] = "orvane_random_actions_test";
char* programArgv[] = {programName, nullptr};

// Plays one sequence on a fresh window, as the program starts, and returns what the
// window holds once the run is held at its end.
class WindowPlayer {
 public:
  explicit WindowPlayer(const Sequence& sequence) : application_(programArgc, programArgv) {
    application_.SetTitle(std::string(ApplicationTitle));
    application_.SetErrorReport(
        [this](const std::string& message) { failures_ += message + "\n"; });
    form_ = &application_.CreateWindow<MainWindow>(application_);
    for (const Moment& moment : sequence.moments)
      script_.When(
          "a moment of the sequence", [this, &sequence] { return MomentDue(sequence); },
          [this, &moment] { PlayMoment(moment); });
    // Needed only when the window went astray: a sequence itself ends held.
    script_.Then("the run held if it is in progress", [this] {
      if (!form_->Logic().CurrentSimulation().state.Holding)
        QTest::mouseClick(form_->runButton, Qt::LeftButton);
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
    for (const Action& action : moment.actions) Perform(*form_, action);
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

class RandomActions : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartOffscreenQt(); }
};

TEST_F(RandomActions, SequencesEndAsTheSameScenarioEndsOnTheRunner) {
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

constexpr std::uint32_t StormSeed = 20261222;
constexpr int StormPumps = 1500;
// The pumps of the application's own loop and of the runs started from it lie
// within one click's delivery and one run loop of each other, a few kilobytes. A
// loop nested in a pump would add as much again with every nesting.
constexpr std::ptrdiff_t StackSpanBound = 16 * 1024;

class Storm : public WindowTest {
 protected:
  Storm() : random_(StormSeed) { CreateWindow(); }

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

  void CheckProgramAgainst(const FollowedState& due) {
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

  ActionKind NextKind() {
    static constexpr ActionKind weighted[] = {
        ActionKind::RunHoldButton, ActionKind::RunHoldButton, ActionKind::RunHoldButton,
        ActionKind::RunHoldImage,  ActionKind::RunHoldImage,  ActionKind::RunHoldImage,
        ActionKind::Multiplier,    ActionKind::Multiplier,    ActionKind::Multiplier,
        ActionKind::TubeWidth,     ActionKind::TubeWidth,     ActionKind::TubeWidth,
        ActionKind::Source,        ActionKind::Source,        ActionKind::SliderKey,
        ActionKind::SliderKey,     ActionKind::SliderKey,     ActionKind::Clear,
        ActionKind::Clear,         ActionKind::Profile};
    return weighted[std::uniform_int_distribution<std::size_t>(0,
                                                               std::size(weighted) - 1)(random_)];
  }

  void PostBurst() {
    for (int n = BurstSize(); n > 0; --n) PostInput(AnyAction(NextKind(), random_));
  }

  void PostInput(const Action& action) {
    ++inputs_;
    Post(*form, action);
    expected_.Apply(action);
    if (action.kind == ActionKind::RunHoldButton || action.kind == ActionKind::RunHoldImage)
      ++runHoldClicks_;
    if (action.kind == ActionKind::Multiplier || action.kind == ActionKind::TubeWidth ||
        action.kind == ActionKind::Source)
      ++selections_;
  }

  std::mt19937 random_;
  FollowedState expected_;     // after every input posted so far
  FollowedState postedState_;  // after the bursts up to the last pump's
  FollowedState dueState_;     // after the bursts up to the one before: what a pump sees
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

TEST_F(Storm, EveryPumpFindsTheStateTheInputGaveWithOneLoopAndAFlatStack) {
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
