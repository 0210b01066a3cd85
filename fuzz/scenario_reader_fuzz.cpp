// Feeds every line of the input to the scenario reader and checks its contract:
// each line gives a command whose arguments lie in their ranges, or a malformed
// line with a reason; the same line always reads the same; nothing crashes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <variant>

#include "core/fpu_mode.h"
#include "fuzz/fuzz_lines.h"
#include "tools/scenario_reader.h"
#include "window/probe_chart.h"
#include "window/session_reader.h"

namespace {

// Both ends count as inside, and a low above high admits nothing, so a caller may pass a bound
// taken from the command itself.
bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// The visitor is instantiated once for each command type, and `if constexpr` drops the branches of
// the other types, so a branch may name members that only its own command has. A type without a
// branch reaches the final `return true`: its arguments go unchecked.
bool ArgumentsInRange(const ScenarioCommand& command) {
  return std::visit(
      [](const auto& c) {
        using Command = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<Command, RunCommand>) return c.passes >= 1;
        if constexpr (std::is_same_v<Command, TubeCommand>) return InRange(c.selection, 0, 3);
        if constexpr (std::is_same_v<Command, SourceCommand>)
          return c.kind == SourceKindMonopole || c.kind == SourceKindDipole;
        if constexpr (std::is_same_v<Command, SliderCommand>) return InRange(c.position, 0, 100);
        if constexpr (std::is_same_v<Command, MultCommand>) return InRange(c.multiplier, 1, 3);
        if constexpr (std::is_same_v<Command, SetCommand>)
          return InRange(c.grid, AccelGrid, PressureGrid) &&
                 InRange(c.column, 0, GridColumns - 1) && InRange(c.row, 0, GridRows - 1);
        if constexpr (std::is_same_v<Command, DumpCommand>)
          return InRange(c.grid, AccelGrid, PressureGrid);
        // A std::string can carry a zero byte from the input, but a path handed on as a C string
        // would end there and name another file.
        if constexpr (std::is_same_v<Command, ImageCommand>)
          return !c.path.empty() && c.path.find('\0') == std::string::npos;
        // The range test must stay ahead of the division: it rules out `every` of 0, and with
        // `passes` of 0 the range 1 to 0 is empty. The quotient drops its remainder, so 10 passes
        // at every 3 count as 3 against MostFrames.
        if constexpr (std::is_same_v<Command, FramesCommand>)
          return !c.prefix.empty() && c.prefix.find('\0') == std::string::npos &&
                 InRange(c.every, 1, c.passes) && c.passes / c.every <= MostFrames;
        if constexpr (std::is_same_v<Command, UntilCommand>)
          return c.pass >= 0 && c.pass <= MostSessionPasses;
        if constexpr (std::is_same_v<Command, CheckCommand>)
          return c.hash.size() == 64 &&
                 c.hash.find_first_not_of("0123456789abcdef") == std::string::npos;
        // Each half binds only its own actions: the cell for Add and Remove, the pass count for
        // Window. Other actions pass both halves whatever those fields hold.
        if constexpr (std::is_same_v<Command, ProbeCommand>) {
          const bool onCell =
              c.action == ProbeCommand::Action::Add || c.action == ProbeCommand::Action::Remove;
          return (!onCell ||
                  (InRange(c.column, 0, GridColumns - 1) && InRange(c.row, 0, GridRows - 1))) &&
                 (c.action != ProbeCommand::Action::Window ||
                  std::find(ShownPassChoices.begin(), ShownPassChoices.end(), c.passes) !=
                      ShownPassChoices.end());
        }
        if constexpr (std::is_same_v<Command, SeriesCommand> ||
                      std::is_same_v<Command, ProbeImageCommand>)
          return !c.path.empty() && c.path.find('\0') == std::string::npos;
        return true;
      },
      command);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetExtendedPrecisionMode();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const std::string_view line : FuzzLines(data, size)) {
    const ScenarioLine read = ReadScenarioLine(line);
    if (const auto* malformed = std::get_if<MalformedLine>(&read)) {
      if (malformed->reason.empty()) std::abort();
    } else if (!ArgumentsInRange(std::get<ScenarioCommand>(read))) {
      std::abort();
    }
    // The second reading follows directly on the first, so state that one call left behind for the
    // next would show as a difference here.
    if (!(ReadScenarioLine(line) == read)) std::abort();
  }
  return 0;
}
