#pragma once
// Carries out scenario commands as a host of the window's logic, with a picture of
// its own: the controls and runs through the very operations and run loop that the
// window's events reach, the pieces of a pass through the routines the loop calls.
// Output goes to one stream: the dumps and listings, and a line "failure: MESSAGE"
// for a failure that arises beneath a command.

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "canvas/canvas.h"
#include "canvas/picture.h"
#include "core/simulation.h"
#include "tools/scenario_command.h"
#include "window/main_window_logic.h"
#include "window/window_host.h"

class ScenarioRunner final : private WindowHost {
 public:
  // The start state: run state and controls at their start values, the picture
  // white, and the three grids allocated with every cell zero (a freshly allocated
  // block holds whatever memory held, and a listing of it would differ from run to
  // run). Throws OutOfMemory when a grid cannot be allocated.
  explicit ScenarioRunner(std::ostream& out);

  ScenarioRunner(const ScenarioRunner&) = delete;
  ScenarioRunner& operator=(const ScenarioRunner&) = delete;

  // Carries out one command. A command that cannot be carried out in the present
  // state (a draw before the scale is set, an image that cannot be written) is
  // refused: the reason is returned and nothing has changed. A failure beneath the
  // command ends it and is reported on the output; what was stored before stays.
  // A frames command whose picture cannot be written part-way is refused after the
  // passes it made: the run is held there, and the pictures before it stay.
  std::optional<std::string> Execute(const ScenarioCommand& command);

  const Simulation& CurrentSimulation() const { return logic_.CurrentSimulation(); }
  const Picture& CurrentPicture() const { return picture_; }
  // Whether a `check` found another field than its hash; the scenario ends there.
  bool CheckDiffered() const { return checkDiffered_; }
  const MainWindowLogic& Logic() const { return logic_; }

 private:
  using Refusal = std::optional<std::string>;

  Refusal Apply(const NoCommand&) { return std::nullopt; }
  Refusal Apply(const RunCommand& command);
  Refusal Apply(const ClearCommand&);
  Refusal Apply(const TubeCommand& command);
  Refusal Apply(const SourceCommand& command);
  Refusal Apply(const SliderCommand& command);
  Refusal Apply(const MultCommand& command);
  Refusal Apply(const ProfileCommand& command);
  Refusal Apply(const ResetCommand&);
  Refusal Apply(const DriveCommand&);
  Refusal Apply(const StepCommand&);
  Refusal Apply(const DrawCommand&);
  Refusal Apply(const SetCommand& command);
  Refusal Apply(const DumpCommand& command);
  Refusal Apply(const StateCommand&);
  Refusal Apply(const ImageCommand& command);
  Refusal Apply(const FramesCommand& command);
  Refusal Apply(const UntilCommand& command);
  Refusal Apply(const HashCommand&);
  Refusal Apply(const CheckCommand& command);
  Refusal Apply(const ProbeCommand& command);
  Refusal Apply(const SeriesCommand& command);
  Refusal Apply(const ProbeImageCommand& command);

  // continued: the run goes on from the passes before, without a reset.
  Refusal RunHeld(std::int64_t passes, const std::function<Refusal(int pass)>& afterPass,
                  bool continued = false);

  // WindowHost: a run holds itself in the pump of its last pass, as a click on
  // "Hold" would, and looks at each pass once it is drawn.
  void PumpEvents() override;
  void PumpEventsUntil(PassPacer::Clock::time_point) override { PumpEvents(); }
  void ShowRunButton(const RunButtonView&) override {}
  void Speak(const WindowNotice&) override {}
  Canvas& PictureCanvas() override { return canvas_; }
  void PictureChanged() override;

  Simulation& simulation() { return logic_.CurrentSimulation(); }

  Picture picture_;
  Canvas canvas_;
  MainWindowLogic logic_;
  std::ostream& out_;

  // The run in progress: its passes so far, how many it makes, what is done after
  // each, and the refusal that held it early.
  struct Run {
    std::int64_t passes = 0;
    std::int64_t lastPass = 0;
    const std::function<Refusal(int pass)>* afterPass = nullptr;
    Refusal refusal;
  };
  Run run_;
  bool checkDiffered_ = false;
};
