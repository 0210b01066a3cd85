#include "tools/scenario_runner.h"

#include <algorithm>
#include <filesystem>

#include "canvas/probe_graph.h"
#include "core/failures.h"
#include "core/source_drive.h"
#include "core/time_step.h"
#include "core/walls.h"
#include "display/axis_profile.h"
#include "display/field_map.h"
#include "run/pass.h"
#include "tools/file_replacement.h"
#include "tools/image_file.h"
#include "tools/listing.h"
#include "window/field_hash.h"
#include "window/probe_series.h"

ScenarioRunner::ScenarioRunner(std::ostream& out) : canvas_(picture_), logic_(*this), out_(out) {
  AllocateGrids(simulation().grids);
  for (const GridIndex grid : {AccelGrid, RateGrid, PressureGrid})
    for (auto& column : simulation().grids[grid]) column.fill(Real6Zero);
}

std::optional<std::string> ScenarioRunner::Execute(const ScenarioCommand& command) {
  try {
    return std::visit([this](const auto& c) { return Apply(c); }, command);
  } catch (const FloatingPointOverflow& failure) {
    out_ << "failure: " << failure.what() << '\n';
    return std::nullopt;
  }
}

namespace {

// Forgets the run once its command is over, so that no later picture is taken for
// one of its passes.
template <class Run>
class EndOfRunFor {
 public:
  explicit EndOfRunFor(Run& run) : run_(run) {}
  ~EndOfRunFor() { run_ = {}; }
  EndOfRunFor(const EndOfRunFor&) = delete;
  EndOfRunFor& operator=(const EndOfRunFor&) = delete;

 private:
  Run& run_;
};

// What the frame numbers follow: "FOLDER/" when the prefix names a folder, by a
// final '/' or by being one, so that the pictures go inside it; "PREFIX-" else.
std::string FrameStem(const std::string& prefix) {
  if (prefix.ends_with('/')) return prefix;
  // A path that cannot be looked at counts as no folder; trying the first
  // picture's place then reports why.
  std::error_code unknown;
  if (std::filesystem::is_directory(prefix, unknown)) return prefix + "/";
  return prefix + "-";
}

// STEM000001.png for the first picture.
std::string FramePath(const std::string& stem, int number) {
  std::string digits = std::to_string(number);
  digits.insert(0, 6 - std::min<std::size_t>(6, digits.size()), '0');
  return stem + digits + ".png";
}

}  // namespace

// As a click on "Run" followed, N passes later, by a click on "Hold" in the pump
// of the last pass. A failure ends the run early, and a click on "Hold" then holds
// it, as it would the window's; so does a refusal of afterPass, which is given the
// number of each pass from 1.
ScenarioRunner::Refusal ScenarioRunner::RunHeld(std::int64_t passes,
                                                const std::function<Refusal(int pass)>& afterPass,
                                                bool continued) {
  run_ = {.lastPass = passes, .afterPass = &afterPass, .refusal = std::nullopt};
  const EndOfRunFor<Run> end(run_);
  try {
    if (continued)
      logic_.ContinueRun();
    else
      logic_.ToggleRun();
  } catch (...) {
    if (!simulation().state.Holding) logic_.ToggleRun();
    throw;
  }
  return run_.refusal;
}

void ScenarioRunner::PumpEvents() {
  if (++run_.passes == run_.lastPass) logic_.ToggleRun();
}

// After the start-of-run reset no pass has been made yet.
void ScenarioRunner::PictureChanged() {
  if (run_.passes == 0 || run_.refusal || run_.afterPass == nullptr) return;
  run_.refusal = (*run_.afterPass)(static_cast<int>(run_.passes));
  if (run_.refusal && !simulation().state.Holding) logic_.ToggleRun();
}

ScenarioRunner::Refusal ScenarioRunner::Apply(const RunCommand& command) {
  return RunHeld(command.passes, [](int) { return Refusal(); });
}

// The folder is tried before the first pass, so a prefix that cannot be written
// is refused with nothing changed; whether the prefix names a folder is settled
// then too, so all the pictures of one command follow one pattern. Pictures
// written before a failure stay: each is a whole picture of its pass.
ScenarioRunner::Refusal ScenarioRunner::Apply(const FramesCommand& command) {
  const std::string stem = FrameStem(command.prefix);
  if (Refusal refusal = CheckReplaceable(FramePath(stem, 1))) return refusal;
  return RunHeld(command.passes, [&](int pass) {
    if (pass % command.every != 0) return Refusal();
    return WriteImageFile(picture_, FramePath(stem, pass / command.every));
  });
}

ScenarioRunner::Refusal ScenarioRunner::Apply(const ClearCommand&) {
  logic_.Clear();
  return std::nullopt;
}

ScenarioRunner::Refusal ScenarioRunner::Apply(const TubeCommand& command) {
  logic_.SelectTubeWidth(command.selection);
  return std::nullopt;
}

ScenarioRunner::Refusal ScenarioRunner::Apply(const SourceCommand& command) {
  logic_.SelectSource(command.kind);
  return std::nullopt;
}

ScenarioRunner::Refusal ScenarioRunner::Apply(const SliderCommand& command) {
  logic_.MoveSlider(command.position);
  return std::nullopt;
}

ScenarioRunner::Refusal ScenarioRunner::Apply(const MultCommand& command) {
  logic_.SetMultiplier(command.multiplier - 1);
  return std::nullopt;
}

ScenarioRunner::Refusal ScenarioRunner::Apply(const ProfileCommand& command) {
  logic_.SetProfileShown(command.checked);
  return std::nullopt;
}

ScenarioRunner::Refusal ScenarioRunner::Apply(const ResetCommand&) {
  StartOfRunReset(simulation(), canvas_);
  return std::nullopt;
}

ScenarioRunner::Refusal ScenarioRunner::Apply(const DriveCommand&) {
  DriveSource(simulation());
  return std::nullopt;
}

ScenarioRunner::Refusal ScenarioRunner::Apply(const StepCommand&) {
  AdvanceField(simulation());
  return std::nullopt;
}

// The field map divides by ScaleCount, which only the start-of-run reset lifts
// from its start value 0.
ScenarioRunner::Refusal ScenarioRunner::Apply(const DrawCommand&) {
  if (simulation().state.ScaleCount < 1)
    return "draw needs ScaleCount of at least 1, which run or reset sets; it is " +
           std::to_string(simulation().state.ScaleCount);
  DrawFieldMap(simulation(), canvas_);
  DrawAxisProfile(simulation(), canvas_, simulation().state.SourceRow);
  return std::nullopt;
}

ScenarioRunner::Refusal ScenarioRunner::Apply(const SetCommand& command) {
  simulation().grids[command.grid][command.column][command.row] = command.value;
  return std::nullopt;
}

ScenarioRunner::Refusal ScenarioRunner::Apply(const DumpCommand& command) {
  WriteGridDump(out_, simulation().grids[command.grid]);
  return std::nullopt;
}

ScenarioRunner::Refusal ScenarioRunner::Apply(const StateCommand&) {
  WriteStateListing(out_, simulation().state);
  return std::nullopt;
}

ScenarioRunner::Refusal ScenarioRunner::Apply(const ImageCommand& command) {
  return WriteImageFile(picture_, command.path);
}

ScenarioRunner::Refusal ScenarioRunner::Apply(const UntilCommand& command) {
  const std::int64_t made = logic_.PassesMade();
  if (command.pass < made)
    return "until " + std::to_string(command.pass) + " goes back: " + std::to_string(made) +
           " passes are made already";
  if (command.pass == made) return std::nullopt;
  return RunHeld(
      command.pass - made, [](int) { return Refusal(); }, true);
}

ScenarioRunner::Refusal ScenarioRunner::Apply(const HashCommand&) {
  out_ << FieldHash(simulation()) << '\n';
  return std::nullopt;
}

ScenarioRunner::Refusal ScenarioRunner::Apply(const CheckCommand& command) {
  if (FieldHash(simulation()) == command.hash) {
    out_ << "check ok\n";
    return std::nullopt;
  }
  out_ << "check differs at pass " << logic_.PassesMade() << '\n';
  checkDiffered_ = true;
  return std::nullopt;
}
ScenarioRunner::Refusal ScenarioRunner::Apply(const ProbeCommand& command) {
  using Action = ProbeCommand::Action;
  const ProbeCell cell{command.column, command.row};
  switch (command.action) {
    case Action::Add: return logic_.AddProbe(cell);
    case Action::Remove: return logic_.RemoveProbe(cell);
    case Action::Clear: logic_.RemoveAllProbes(); break;
    case Action::Window: logic_.ShowProbePasses(command.passes); break;
    case Action::Fit: logic_.FitProbeScale(); break;
  }
  return std::nullopt;
}

ScenarioRunner::Refusal ScenarioRunner::Apply(const SeriesCommand& command) {
  const std::string csv = ProbeSeriesCsv(logic_.CurrentProbes());
  return ReplaceFile(command.path,
                     {reinterpret_cast<const unsigned char*>(csv.data()), csv.size()});
}

ScenarioRunner::Refusal ScenarioRunner::Apply(const ProbeImageCommand& command) {
  Picture graph(ProbeGraphWidth, ProbeGraphHeight);
  Canvas canvas(graph);
  logic_.DrawProbeGraph(canvas);
  return WriteImageFile(graph, command.path);
}
