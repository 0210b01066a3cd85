#pragma once
// What the main window does, free of any widget library and written once for
// every host: it owns the simulation, its run control and the values of the
// controls, and offers the window's operations by role. The desktop window, the
// page and orvane-trace translate their events into these calls and show what the
// logic tells them through WindowHost.
//
// An operation that starts the run returns only when the run is held again (or a
// failure ends it), with every event meanwhile handled inside the host's pump.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "canvas/picture.h"
#include "core/controls.h"
#include "core/grids.h"
#include "core/simulation.h"
#include "run/run_control.h"
#include "window/control_tips.h"
#include "window/probe_chart.h"
#include "window/probe_readouts.h"
#include "window/probes.h"
#include "window/session_record.h"
#include "window/window_action.h"
#include "window/window_host.h"

class MainWindowLogic final : private RunHost, private Controls {
 public:
  // now is the clock that paces the passes.
  explicit MainWindowLogic(WindowHost& host, PassPacer::Now now = PassPacer::Clock::now);
  MainWindowLogic(const MainWindowLogic&) = delete;
  MainWindowLogic& operator=(const MainWindowLogic&) = delete;

  // The first showing of the window: allocates the grids and starts the run.
  void Activate(const GridAllocator& allocate = AllocateFieldGrid);
  // The picture or the run button.
  void ToggleRun();
  // The clear button: the field is cleared, and a held run shows it so when it
  // next starts. Without all three grids (after a failed allocation) there is
  // nothing to clear, and the next start clears them itself.
  void Clear();
  // A radio item selected by the person: nothing when it is the selected one. The
  // multiplier starts a held run.
  void SelectTubeWidth(int item);
  void SelectSource(int item);
  void SelectMultiplier(int item);
  // The multiplier alone, as a scenario sets it, without the start that a
  // selection in the window makes.
  void SetMultiplier(int item);
  void MoveSlider(int position);
  void SetProfileShown(bool shown);
  // One pass while the run is held; refused otherwise, with a notice that says so.
  void StepOnePass();
  // FullSpeed or a paced rate (see PassPacer), from the next pass on.
  void SetSpeed(int passesPerSecond);

  // The person asks to close the window, and so to end the program. While a run
  // goes on the program ends only when it is next held: the first request says so
  // and returns true; a second one holds the run itself, so that the program ends
  // after the pass in progress. Without a run in progress it returns false, and
  // the host ends the program at once.
  bool AskToClose();

  // Any of the above by its action, as a host hands it over. A value outside the
  // control's range is refused with std::out_of_range, and nothing changes.
  void Perform(const WindowEvent& event);

  const Simulation& CurrentSimulation() const { return simulation_; }
  // For the scenario's commands that reach into the simulation itself.
  Simulation& CurrentSimulation() { return simulation_; }
  const Controls& CurrentControls() const { return *this; }
  // What the tips and the picture's description tell.
  WindowValues Values() const;
  bool CanStep() const { return runControl_.CanStep(); }
  bool LoopActive() const { return runControl_.LoopActive(); }
  bool GridsReady() const { return runControl_.GridsReady(); }
  int Speed() const { return runControl_.Speed(); }
  // Passes made since the field was last cleared, counted without the wrap of the
  // 16-bit StepCount.
  std::int64_t PassesSinceClear() const { return passesSinceClear_; }

  // Sessions. The run held, started again as though never held (no start-of-run
  // reset); and the start-of-run reset alone. A replay goes on with these where the
  // window's run went on past an action.
  void ContinueRun() { runControl_.ContinueRun(); }
  void ResetForRun();
  // A line of the session for an action that the operations above do not note
  // (a probe's), noted before the action takes effect.
  void NoteAction(std::string line) { record_.NoteAction(std::move(line)); }
  // Passes made since the window opened or since the start of the session it took
  // over; and the session so far, as a file holds it. The grids must exist.
  std::int64_t PassesMade() const { return record_.Passes(); }
  std::string SessionText() const { return record_.Text(); }
  // Puts the replayed run in place of this one, held: field, run state, controls,
  // the session so far, and the picture. Made in the pump of a run in progress, it
  // ends that run before its pass, so the field stays at the replayed pass.
  void TakeOver(const MainWindowLogic& replayed, const Picture& picture);
  // The probes, sampled after every pass that completes. A refused placing or
  // removal returns the reason for the person and changes nothing. A removal fits
  // the graph's scale to the probes that remain.
  std::optional<std::string> AddProbe(ProbeCell cell);
  std::optional<std::string> RemoveProbe(ProbeCell cell);
  void RemoveAllProbes();
  const Probes& CurrentProbes() const { return probes_; }
  // The graph: how many passes it shows (one of ShownPassChoices, else
  // std::out_of_range), the fit of its scale, and its drawing on a canvas.
  void ShowProbePasses(int passes) { probeChart_.Show(passes, probes_); }
  void FitProbeScale() { probeChart_.Fit(probes_); }
  const ProbeChart& CurrentProbeChart() const { return probeChart_; }
  void DrawProbeGraph(Canvas& canvas) { probeChart_.Draw(canvas, probes_); }
  // Each probe's readout over the shown passes, in the order placed.
  std::vector<ProbeReadout> ProbeReadouts() const;

 private:
  // The value checked against the named control's range of the description.
  static int Checked(const char* control, int value);
  void ClearKeepingCount();
  void EmptyProbeRecord();
  // Carries out an operation that may run the loop, noting a failure that ends the
  // run while it goes on before the failure goes on to the host.
  template <class Operation>
  void NotingFailure(Operation operation);

  // RunHost
  void PumpEvents() override { host_.PumpEvents(); }
  void PumpEventsUntil(PassPacer::Clock::time_point due) override { host_.PumpEventsUntil(due); }
  void ShowHolding(bool holding) override;
  Canvas& PictureCanvas() override { return host_.PictureCanvas(); }
  void FieldReset() override;
  void PassMade() override;

  // Controls
  int SliderPosition() const override { return controls_.sliderPosition; }
  int SourceKind() const override { return controls_.sourceKind; }
  int TubeWidthSelection() const override { return controls_.tubeWidthSelection; }
  bool ProfileChecked() const override { return controls_.profileChecked; }

  WindowHost& host_;
  ControlValues controls_;
  Simulation simulation_;
  RunControl runControl_;
  SessionRecord record_{simulation_};
  std::int64_t passesSinceClear_ = 0;
  Probes probes_;
  ProbeChart probeChart_;
  std::string stoppedBy_;
  bool clearedUnseen_ = false;
  bool closingAtHold_ = false;
};
