#include "window/main_window_logic.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/walls.h"
#include "run/pass.h"
#include "window/window_description.h"

namespace {

std::string ProbeLine(const char* action, ProbeCell cell) {
  return std::string(action) + " " + std::to_string(cell.column) + " " + std::to_string(cell.row);
}

}  // namespace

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
  record_.NoteAction("clear");
  ClearKeepingCount();
  clearedUnseen_ = !runControl_.LoopActive();
  host_.Speak(ClearNotice());
}

void MainWindowLogic::ClearKeepingCount() {
  ClearField(simulation_);
  passesSinceClear_ = 0;
  EmptyProbeRecord();
}

void MainWindowLogic::SelectTubeWidth(int item) {
  if (Checked("RadioGroup1", item) == controls_.tubeWidthSelection) return;
  record_.NoteAction("tube " + std::to_string(item));
  controls_.tubeWidthSelection = item;
  SetWallRows(simulation_.state, item);
}

void MainWindowLogic::SelectSource(int item) {
  if (Checked("RadioGroup2", item) == controls_.sourceKind) return;
  record_.NoteAction(item == SourceKindMonopole ? "source monop" : "source dip");
  controls_.sourceKind = item;
}

void MainWindowLogic::SelectMultiplier(int item) {
  if (Checked("RadioGroup3", item) + 1 == simulation_.state.FreqMultiplier) return;
  record_.NoteAction("mult " + std::to_string(item + 1));
  NotingFailure([&] { runControl_.SelectMultiplier(static_cast<std::int16_t>(item + 1)); });
}

void MainWindowLogic::SetMultiplier(int item) {
  if (Checked("RadioGroup3", item) + 1 == simulation_.state.FreqMultiplier) return;
  record_.NoteAction("mult " + std::to_string(item + 1));
  simulation_.state.FreqMultiplier = static_cast<std::int16_t>(item + 1);
}

void MainWindowLogic::MoveSlider(int position) {
  if (Checked("ScrollBar1", position) == controls_.sliderPosition) return;
  record_.NoteAction("slider " + std::to_string(position));
  controls_.sliderPosition = position;
}

void MainWindowLogic::SetProfileShown(bool shown) {
  if (shown == controls_.profileChecked) return;
  record_.NoteAction(shown ? "profile on" : "profile off");
  controls_.profileChecked = shown;
}

void MainWindowLogic::ResetForRun() {
  StartOfRunReset(simulation_, host_.PictureCanvas());
  FieldReset();
}

// The other run is held, so this one is held once it has taken over.
void MainWindowLogic::TakeOver(const MainWindowLogic& replayed, const Picture& picture) {
  if (!GridsReady()) AllocateGrids(simulation_.grids);
  for (const GridIndex grid : {AccelGrid, RateGrid, PressureGrid})
    simulation_.grids[grid] = replayed.simulation_.grids[grid];
  simulation_.state = replayed.simulation_.state;
  simulation_.state.Holding = true;
  controls_ = replayed.controls_;
  probes_ = replayed.probes_;
  probeChart_ = replayed.probeChart_;
  passesSinceClear_ = replayed.passesSinceClear_;
  record_ = replayed.record_;
  record_.ReadFrom(simulation_);
  host_.PictureCanvas().Target() = picture;
  runControl_.EndBeforePass();
  ShowHolding(true);
  host_.ControlsChanged();
  host_.PictureChanged();
}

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
  record_.NoteReset();
  passesSinceClear_ = 0;
  EmptyProbeRecord();
  clearedUnseen_ = false;
  host_.PictureChanged();
}

// A pass that failed never gets here, so it adds no sample. The pressures are read
// through the const grid, which leaves the step's values of them current.
void MainWindowLogic::PassMade() {
  record_.NotePass();
  ++passesSinceClear_;
  probes_.Sample(std::as_const(simulation_.grids)[PressureGrid], passesSinceClear_);
  probeChart_.Sampled(probes_);
  clearedUnseen_ = false;
  host_.PictureChanged();
}

// A session replays the probes too, so that their record is the window's. Each
// placing or removal is told, as a refusal is, since it changes no control in focus.
std::optional<std::string> MainWindowLogic::AddProbe(ProbeCell cell) {
  std::optional<std::string> refusal = probes_.Add(cell);
  if (refusal) {
    host_.Speak(ProbeRefusedNotice(*refusal));
    return refusal;
  }
  record_.NoteAction(ProbeLine("probe add", cell));
  host_.Speak(ProbePlacedNotice(ProbeCellName(cell), static_cast<int>(probes_.Placed().size()),
                                MostProbes));
  return refusal;
}

std::optional<std::string> MainWindowLogic::RemoveProbe(ProbeCell cell) {
  std::optional<std::string> refusal = probes_.Remove(cell);
  if (refusal) {
    host_.Speak(ProbeRefusedNotice(*refusal));
    return refusal;
  }
  record_.NoteAction(ProbeLine("probe remove", cell));
  // The probes that remain fill the graph at once: a scale kept for the one taken
  // away would flatten them until the person asked for a fit.
  probeChart_.Fit(probes_);
  host_.Speak(ProbeRemovedNotice(ProbeCellName(cell)));
  return refusal;
}

void MainWindowLogic::RemoveAllProbes() {
  if (probes_.Placed().empty()) return;
  probes_.RemoveAll();
  probeChart_.Fit(probes_);
  record_.NoteAction("probe clear");
  host_.Speak(ProbesRemovedNotice());
}

std::vector<ProbeReadout> MainWindowLogic::ProbeReadouts() const {
  std::vector<ProbeReadout> readouts;
  for (const Probe& probe : probes_.Placed())
    readouts.push_back(ReadProbe(probes_, probe, probeChart_.ShownPasses()));
  return readouts;
}

void MainWindowLogic::EmptyProbeRecord() {
  probes_.EmptyRecord();
  probeChart_.Reset();
}
