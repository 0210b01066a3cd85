#pragma once
// One line of a scenario, read and checked: what orvane-trace is to do, with every
// argument already in its range.

#include <cstdint>
#include <string>
#include <variant>

#include "core/controls.h"
#include "core/grids.h"
#include "core/real6.h"

// A blank line or a comment: nothing to do.
struct NoCommand {
  friend bool operator==(const NoCommand&, const NoCommand&) = default;
};
// `run N`: N passes, with the start-of-run reset first when StepCount is 0.
struct RunCommand {
  int passes;
  friend bool operator==(const RunCommand&, const RunCommand&) = default;
};
// `clear`: the "Clr" button.
struct ClearCommand {
  friend bool operator==(const ClearCommand&, const ClearCommand&) = default;
};
// `tube W`: selects item W (0..3) of "Tube width".
struct TubeCommand {
  int selection;
  friend bool operator==(const TubeCommand&, const TubeCommand&) = default;
};
// `source monop` / `source dip`.
struct SourceCommand {
  int kind;  // SourceKindMonopole or SourceKindDipole
  friend bool operator==(const SourceCommand&, const SourceCommand&) = default;
};
// `slider P`: the frequency slider's position, 0..100.
struct SliderCommand {
  int position;
  friend bool operator==(const SliderCommand&, const SliderCommand&) = default;
};
// `mult M`: FreqMultiplier := M (1..3); no run starts.
struct MultCommand {
  int multiplier;
  friend bool operator==(const MultCommand&, const MultCommand&) = default;
};
// `profile on` / `profile off`: the profile check box.
struct ProfileCommand {
  bool checked;
  friend bool operator==(const ProfileCommand&, const ProfileCommand&) = default;
};
// `reset`: the start-of-run reset alone.
struct ResetCommand {
  friend bool operator==(const ResetCommand&, const ResetCommand&) = default;
};
// `drive`: one source drive alone.
struct DriveCommand {
  friend bool operator==(const DriveCommand&, const DriveCommand&) = default;
};
// `step`: one time step alone.
struct StepCommand {
  friend bool operator==(const StepCommand&, const StepCommand&) = default;
};
// `draw`: one field map frame, then the profile of the source row.
struct DrawCommand {
  friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};
// `set GRID I J VALUE`: writes one cell, as the six bytes given or the real stored
// from a decimal number.
struct SetCommand {
  GridIndex grid;
  int column;
  int row;
  Real6 value;
  friend bool operator==(const SetCommand&, const SetCommand&) = default;
};
// `dump GRID`: every cell of one grid, a column per line.
struct DumpCommand {
  GridIndex grid;
  friend bool operator==(const DumpCommand&, const DumpCommand&) = default;
};
// `state`: every run-state variable, one per line.
struct StateCommand {
  friend bool operator==(const StateCommand&, const StateCommand&) = default;
};
// `image PATH`: the picture as a PNG file when PATH ends in ".png", in any case,
// and as a binary PPM file otherwise.
struct ImageCommand {
  std::string path;
  friend bool operator==(const ImageCommand&, const ImageCommand&) = default;
};
// The most pictures one `frames` command writes: their numbers have six digits.
inline constexpr int MostFrames = 999999;
// `frames PREFIX N K`: N passes as `run N` makes them, and after passes K, 2K, ...
// the picture as PNG to PREFIX-000001.png, PREFIX-000002.png, ..., or to
// PREFIX/000001.png, ... when PREFIX names a folder (ends in '/' or is one). Passes
// after the last multiple of K get no picture. 1 <= K <= N and N / K <= MostFrames.
struct FramesCommand {
  std::string prefix;
  int passes;
  int every;
  friend bool operator==(const FramesCommand&, const FramesCommand&) = default;
};

// `until P`: passes until P have been made since the scenario began, as one run
// going on from the passes before it: no start-of-run reset, even at StepCount 0.
// A session notes the window's run this way.
struct UntilCommand {
  std::int64_t pass;
  friend bool operator==(const UntilCommand&, const UntilCommand&) = default;
};
// `hash`: the SHA-256 of the grids and run state, 64 lowercase hex digits.
struct HashCommand {
  friend bool operator==(const HashCommand&, const HashCommand&) = default;
};
// `check SHA256`: "check ok" when the hash is the field's, and else "check differs
// at pass N", which ends the scenario.
struct CheckCommand {
  std::string hash;
  friend bool operator==(const CheckCommand&, const CheckCommand&) = default;
};
// `probe add I J`, `probe remove I J`, `probe clear`: places a probe on cell (I, J),
// takes it away, or takes every probe away. `probe window N` shows the last N passes
// in the probes' graph (200, 1000 or 5000); `probe fit` fits its scale to them.
struct ProbeCommand {
  enum class Action { Add, Remove, Clear, Window, Fit };
  Action action;
  int column = 0;
  int row = 0;
  int passes = 0;
  friend bool operator==(const ProbeCommand&, const ProbeCommand&) = default;
};
// `series PATH`: the probes' record as CSV, as the window saves it.
struct SeriesCommand {
  std::string path;
  friend bool operator==(const SeriesCommand&, const SeriesCommand&) = default;
};
// `probe-image PATH`: the probes' graph as a picture, PNG or PPM as `image` chooses.
struct ProbeImageCommand {
  std::string path;
  friend bool operator==(const ProbeImageCommand&, const ProbeImageCommand&) = default;
};

using ScenarioCommand =
    std::variant<NoCommand, RunCommand, ClearCommand, TubeCommand, SourceCommand, SliderCommand,
                 MultCommand, ProfileCommand, ResetCommand, DriveCommand, StepCommand, DrawCommand,
                 SetCommand, DumpCommand, StateCommand, ImageCommand, FramesCommand, UntilCommand,
                 HashCommand, CheckCommand, ProbeCommand, SeriesCommand, ProbeImageCommand>;
