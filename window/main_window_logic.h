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
#include <string>

#include "core/controls.h"
#include "core/grids.h"
#include "core/simulation.h"
#include "run/run_control.h"
#include "window/control_tips.h"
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

 private:
  // The value checked against the named control's range of the description.
  static int Checked(const char* control, int value);
  void ClearKeepingCount();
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
  std::int64_t passesSinceClear_ = 0;
  std::string stoppedBy_;
  bool clearedUnseen_ = false;
  bool closingAtHold_ = false;
};
