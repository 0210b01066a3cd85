#pragma once
// Carries out scenario commands on a simulation and a picture of its own, with the
// very routines that the window's run loop and handlers call. Output goes to one
// stream: the dumps and listings, and a line "failure: MESSAGE" for a failure that
// arises beneath a command.

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "core/controls.h"
#include "core/simulation.h"
#include "canvas/canvas.h"
#include "canvas/picture.h"
#include "tools/scenario_command.h"

class ScenarioRunner {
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

  const Simulation& CurrentSimulation() const { return simulation_; }
  const Picture& CurrentPicture() const { return picture_; }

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

  Refusal RunHeld(int passes, const std::function<Refusal(int pass)>& afterPass);

  ControlValues controls_;
  Simulation simulation_;
  Picture picture_;
  Canvas canvas_;
  std::ostream& out_;
};
