// Runs the whole scenario session on the input, its output thrown away, and checks
// how it ends: completed with nothing on the error stream, or stopped at a
// malformed line with exactly one "line N: REASON" naming a line the input has, no
// later than the first line the reader rejects. Inputs that would run long (many
// passes) or write files (`image`, `frames`, `series`, `probe-image`) are left out
// before the session sees them.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <variant>

#include "core/fpu_mode.h"
#include "fuzz/fuzz_lines.h"
#include "tools/scenario_reader.h"
#include "tools/scenario_session.h"

namespace {

// Passes, steps and frames summed over an input; a few dozen keep an input to
// milliseconds even under the sanitizers.
constexpr long long MostWork = 64;

// A stream buffer that takes every character and keeps none, as /dev/null does.
class DiscardingBuffer final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

struct Prescan {
  bool admitted = true;
  long long lines = 0;
  long long firstRejected = 0;  // 0 while every line reads
};

Prescan Scan(const std::uint8_t* data, std::size_t size) {
  Prescan scan;
  long long work = 0;
  for (const std::string_view line : FuzzLines(data, size)) {
    ++scan.lines;
    const ScenarioLine read = ReadScenarioLine(line);
    const auto* command = std::get_if<ScenarioCommand>(&read);
    if (command == nullptr) {
      if (scan.firstRejected == 0) scan.firstRejected = scan.lines;
      continue;
    }
    if (std::holds_alternative<ImageCommand>(*command) ||
        std::holds_alternative<FramesCommand>(*command) ||
        std::holds_alternative<SeriesCommand>(*command) ||
        std::holds_alternative<ProbeImageCommand>(*command))
      scan.admitted = false;
    if (const auto* run = std::get_if<RunCommand>(command)) work += run->passes;
    // An `until` makes at most its pass number of passes.
    if (const auto* until = std::get_if<UntilCommand>(command)) work += until->pass;
    if (std::holds_alternative<StepCommand>(*command) ||
        std::holds_alternative<DrawCommand>(*command) ||
        std::holds_alternative<ResetCommand>(*command))
      ++work;
    if (work > MostWork) scan.admitted = false;
  }
  return scan;
}

// The error stream of a session stopped at a malformed line: one line, "line N: "
// with N from 1 to `lines` and no later than `latest`, then a reason.
bool NamesOneMalformedLine(const std::string& errors, long long lines, long long latest) {
  constexpr std::string_view Prefix = "line ";
  if (errors.rfind(Prefix, 0) != 0 || errors.back() != '\n') return false;
  if (errors.find('\n') != errors.size() - 1) return false;
  long long number = 0;
  const char* digits = errors.data() + Prefix.size();
  const auto [stop, error] = std::from_chars(digits, errors.data() + errors.size(), number);
  if (error != std::errc{}) return false;
  const auto colon = static_cast<std::size_t>(stop - errors.data());
  if (number < 1 || number > lines || (latest != 0 && number > latest)) return false;
  return errors.compare(colon, 2, ": ") == 0 && errors.size() > colon + 3;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetExtendedPrecisionMode();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Prescan scan = Scan(data, size);
  if (!scan.admitted) return -1;

  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  DiscardingBuffer discard;
  std::ostream out(&discard);
  std::ostringstream errors;
  ScenarioRunner runner(out);
  const int status = RunScenario(in, runner, errors);

  switch (status) {
    case ScenarioCompleted:
      if (!errors.str().empty() || scan.firstRejected != 0) std::abort();
      break;
    case ScenarioMalformed:
      if (!NamesOneMalformedLine(errors.str(), scan.lines, scan.firstRejected)) std::abort();
      break;
    case ScenarioDiffers:
      // A check that differs ends the session as a malformed line does, named alike.
      if (!NamesOneMalformedLine(errors.str(), scan.lines, 0)) std::abort();
      break;
    case ScenarioUnreadable: break;
    default: std::abort();
  }
  return 0;
}
