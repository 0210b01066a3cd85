#include "window/main_window_logic.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "core/walls.h"
#include "window/window_description.h"

MainWindowLogic::MainWindowLogic(WindowHost& host, PassPacer::Now now)
    : host_(host),
      simulation_(static_cast<const Controls&>(*this)),
      runControl_(simulation_, *this, std::move(now)) {}

int MainWindowLogic::Checked(const char* control, int value) {
  const ControlDescription& described = DescribedControl(control);
  if (value < described.lowest || value > described.highest)
    throw std::out_of_range(std::string(control) + " takes " + std::to_string(described.lowest) +
                            " to " + std::to_string(described.highest) + ", not " +
                            std::to_string(value));
  return value;
}

// A failure that leaves the hold clear ends the loop while the button still reads
// "Hold"; the host is told that nothing runs.
template <class Operation>
void MainWindowLogic::NotingFailure(Operation operation) {
  try {
    operation();
  } catch (const std::exception& failure) {
    if (!simulation_.state.Holding && !runControl_.LoopActive()) {
      stoppedBy_ = failure.what();
      host_.ShowRunButton({.caption = "Hold", .running = false, .stoppedByFailure = true});
    }
    throw;
  }
}

void MainWindowLogic::Activate(const GridAllocator& allocate) {
  NotingFailure([&] { runControl_.Activate(allocate); });
}

void MainWindowLogic::ToggleRun() {
  NotingFailure([this] { runControl_.ToggleRun(); });
}

// Without a loop to draw it, the cleared field shows only when the next run starts.
void MainWindowLogic::Clear() {
  if (!runControl_.GridsReady()) return;
  ClearKeepingCount();
  clearedUnseen_ = !runControl_.LoopActive();
  host_.Speak(ClearNotice());
}

void MainWindowLogic::ClearKeepingCount() {
  ClearField(simulation_);
  passesSinceClear_ = 0;
}

void MainWindowLogic::SelectTubeWidth(int item) {
  if (Checked("RadioGroup1", item) == controls_.tubeWidthSelection) return;
  controls_.tubeWidthSelection = item;
  SetWallRows(simulation_.state, item);
}

void MainWindowLogic::SelectSource(int item) {
  controls_.sourceKind = Checked("RadioGroup2", item);
}

void MainWindowLogic::SelectMultiplier(int item) {
  if (Checked("RadioGroup3", item) + 1 == simulation_.state.FreqMultiplier) return;
  NotingFailure([&] { runControl_.SelectMultiplier(static_cast<std::int16_t>(item + 1)); });
}

void MainWindowLogic::SetMultiplier(int item) {
  simulation_.state.FreqMultiplier = static_cast<std::int16_t>(Checked("RadioGroup3", item) + 1);
}

void MainWindowLogic::MoveSlider(int position) {
  controls_.sliderPosition = Checked("ScrollBar1", position);
}

void MainWindowLogic::SetProfileShown(bool shown) { controls_.profileChecked = shown; }

// Nothing a reader watches changes with a single pass, so it is told what the
// pass did. A step whose pump started the run on says nothing: that run tells of
// itself.
void MainWindowLogic::StepOnePass() {
  if (!runControl_.CanStep()) {
    host_.Speak(StepRefusedNotice());
    return;
  }
  const std::int64_t onePassOn = passesSinceClear_ + 1;
  runControl_.StepOnePass();
  if (passesSinceClear_ == onePassOn && simulation_.state.Holding)
    host_.Speak(StepNotice(passesSinceClear_));
}

void MainWindowLogic::SetSpeed(int passesPerSecond) { runControl_.SetSpeed(passesPerSecond); }

bool MainWindowLogic::AskToClose() {
  if (!runControl_.LoopActive() || simulation_.state.Holding) return false;
  if (closingAtHold_) {
    runControl_.ToggleRun();
    return true;
  }
  closingAtHold_ = true;
  host_.Speak(ClosingNotice());
  return true;
}

void MainWindowLogic::Perform(const WindowEvent& event) {
  switch (event.action) {
    case WindowAction::None: break;
    case WindowAction::Activate: Activate(); break;
    case WindowAction::ToggleRun: ToggleRun(); break;
    case WindowAction::Clear: Clear(); break;
    case WindowAction::SelectTubeWidth: SelectTubeWidth(event.value); break;
    case WindowAction::SelectSource: SelectSource(event.value); break;
    case WindowAction::SelectMultiplier: SelectMultiplier(event.value); break;
    case WindowAction::MoveSlider: MoveSlider(event.value); break;
    case WindowAction::SetProfileShown:
      SetProfileShown(Checked("CheckBox2", event.value) != 0);
      break;
    case WindowAction::StepOnePass: StepOnePass(); break;
  }
}

WindowValues MainWindowLogic::Values() const {
  const RunState& state = simulation_.state;
  return {.sliderPosition = controls_.sliderPosition,
          .multiplier = state.FreqMultiplier,
          .tubeWidth = controls_.tubeWidthSelection,
          .sourceKind = controls_.sourceKind,
          .profileShown = controls_.profileChecked,
          .holding = state.Holding,
          .passes = passesSinceClear_,
          .stoppedBy = stoppedBy_,
          .clearedUnseen = clearedUnseen_};
}

// The button names what its next press does. The state goes to a screen reader
// as a notice as well, which it speaks wherever the focus is: a click on the
// picture or a multiplier starting a held run changes no control in focus.
void MainWindowLogic::ShowHolding(bool holding) {
  stoppedBy_.clear();
  host_.ShowRunButton({holding ? "Run" : "Hold", !holding});
  host_.Speak(RunNotice(holding));
}

// The start-of-run reset clears the field with ClearField, as Clr does.
void MainWindowLogic::FieldReset() {
  passesSinceClear_ = 0;
  clearedUnseen_ = false;
  host_.PictureChanged();
}

void MainWindowLogic::PassMade() {
  ++passesSinceClear_;
  clearedUnseen_ = false;
  host_.PictureChanged();
}
