/*
 * Turns a line of text into a typed command by way of one table, CommandSyntaxes, whose rows hold
 * a command's name, help texts, argument count and reading function. ReadScenarioLine splits the
 * line, finds the row for its first word, checks the count and calls the row's function, which
 * builds the command from words the helpers have checked. A helper that refuses a word throws, and
 * ReadScenarioLine turns the ArgumentRejection into a MalformedLine, so helpers return plain
 * values. The help is made from the same rows, so a new row serves both.
 */
#include "tools/scenario_reader.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/controls.h"
#include "core/failures.h"
#include "window/hex.h"
#include "window/probe_chart.h"
#include "window/quoted.h"
#include "window/scenario_words.h"
#include "window/session_reader.h"
#include "window/window_description.h"

namespace {

// The trace's own refusals read as a session's do.
[[noreturn]] void Reject(std::string reason) { RejectArgument(std::move(reason)); }

// The cast loses nothing as long as RangedInteger returns only values from low to high, since both
// bounds are ints.
int IntArgument(std::string_view what, std::string_view word, int low, int high) {
  return static_cast<int>(RangedInteger(what, word, low, high));
}

// The match is exact, so "On" is refused. No return follows Reject, which is declared never to
// return.
bool OnOrOff(std::string_view word) {
  if (word == "on") return true;
  if (word == "off") return false;
  Reject("profile must be on or off, got " + Quoted(word));
}

int SourceKindName(std::string_view word) {
  if (word == "monop") return SourceKindMonopole;
  if (word == "dip") return SourceKindDipole;
  Reject("source must be monop or dip, got " + Quoted(word));
}

// Digits with one point among them and an optional exponent, after an optional
// minus: what strtod reads the same in every build, with nothing of the locale, the
// hexadecimal syntax or the words for infinities in it. The point tells a number from
// hex digits, so that a cell's bytes with a digit too few or too many stay an error.
bool IsDecimalNumber(std::string_view word) {
  // The position is shared with the lambda below: each call of digits moves it past a run of
  // digits and returns how many there were, possibly none.
  std::size_t at = word.starts_with('-') ? 1 : 0;
  const auto digits = [&] {
    const std::size_t start = at;
    while (at < word.size() && word[at] >= '0' && word[at] <= '9') ++at;
    return at - start;
  };
  std::size_t mantissaDigits = digits();
  // A whole number such as "12" is refused here, while "12." and ".5" go on.
  if (at == word.size() || word[at] != '.') return false;
  ++at;
  mantissaDigits += digits();
  // Digits may stand on either side of the point, but "." and "-." have none at all.
  if (mantissaDigits == 0) return false;
  if (at < word.size() && (word[at] == 'e' || word[at] == 'E')) {
    ++at;
    if (at < word.size() && (word[at] == '+' || word[at] == '-')) ++at;
    // "1.5e" and "1.5e+" are refused; strtod would read 1.5 from them and leave the rest unread.
    if (digits() == 0) return false;
  }
  // Anything left over, as in "1.5x", makes the word no number.
  return at == word.size();
}

// Twelve hex digits are the cell's bytes as they are; a decimal number is read to
// the nearest double and stored as the program stores a real.
Real6 CellValue(std::string_view word) {
  // The order settles no clash: a decimal number must have a point, which is no hex digit. Twelve
  // plain digits are therefore bytes, never a number.
  if (const std::optional<Real6> bytes = Real6FromHex(word)) return *bytes;
  if (!IsDecimalNumber(word))
    Reject("cell value must be 12 hex digits or a decimal number with a point, got " +
           Quoted(word));
  // strtod needs a terminating NUL, which a view into the line does not promise, hence the copy.
  const double nearest = std::strtod(std::string(word).c_str(), nullptr);
  try {
    return StoreReal6(Extended(nearest));
  } catch (const FloatingPointOverflow&) {
    // ReadScenarioLine catches only ArgumentRejection, so the overflow has to become one here to
    // be reported as a malformed line.
    Reject("cell value " + Quoted(word) + " lies beyond the range of a cell");
  }
}

std::string PathArgument(std::string_view word) {
  // The path goes to the system as a C string, which would end at a NUL byte and
  // so name a different file.
  if (word.find('\0') != std::string_view::npos)
    Reject("path must not contain a NUL byte, got " + Quoted(word));
  return std::string(word);
}

using Arguments = std::span<const std::string_view>;

// A command whose arguments depend on its first one checks their number itself.
constexpr std::size_t ArgumentsOfItsOwn = static_cast<std::size_t>(-1);

// The views point at string literals, so they stay valid for the whole program and may be handed
// out by ScenarioCommandHelp.
struct CommandSyntax {
  std::string_view name;
  std::string_view usage;
  std::string_view summary;
  // Must cover the highest index that read uses, because read takes its words without testing how
  // many there are, unless the count is ArgumentsOfItsOwn.
  std::size_t argumentCount;
  // A plain function pointer, so a lambda put here cannot capture anything.
  ScenarioCommand (*read)(Arguments);
};

// Frame numbers have six digits, so that the names sort in the order of the run.
FramesCommand FramesArguments(Arguments a) {
  std::string prefix = PathArgument(a[0]);
  const int passes = IntArgument("N", a[1], 1, INT_MAX);
  // N is read first because it is the upper bound of K. With K from 1 to N the division below
  // never has a zero divisor and at least one picture is due.
  const int every = IntArgument("K", a[2], 1, passes);
  // The division drops the remainder, as passes after the last multiple get no picture: 1999999
  // passes with K = 2 give 999999 pictures and are accepted, 2000000 give one too many.
  if (passes / every > MostFrames)
    Reject("frames " + std::to_string(passes) + " " + std::to_string(every) + " would write " +
           std::to_string(passes / every) + " pictures, more than the " +
           std::to_string(MostFrames) + " that six digits number");
  return FramesCommand{std::move(prefix), passes, every};
}

ProbeCommand ProbeArguments(Arguments a) {
  using Action = ProbeCommand::Action;
  // A bare "probe" leaves an empty action, which matches no branch and reaches the last refusal.
  const std::string_view action = a.empty() ? std::string_view() : a[0];
  // Counts the words after the action, so "probe add 3" has a.size() 2 where 3 is wanted and is
  // reported as "got 1". Each branch calls this before it touches a[1] or a[2].
  const auto wanting = [&](std::size_t count, std::string_view usage) {
    if (a.size() != count + 1)
      Reject("probe " + std::string(action) + " takes " + std::to_string(count) +
             (count == 1 ? " argument" : " arguments") + " (" + std::string(usage) + "), got " +
             std::to_string(a.size() - 1));
  };
  if (action == "add" || action == "remove") {
    wanting(2, "probe " + std::string(action) + " I J");
    const int column = IntArgument("I", a[1], 0, GridColumns - 1);
    const int row = IntArgument("J", a[2], 0, GridRows - 1);
    return ProbeCommand{action == "add" ? Action::Add : Action::Remove, column, row};
  }
  if (action == "clear") {
    wanting(0, "probe clear");
    return ProbeCommand{Action::Clear};
  }
  if (action == "fit") {
    wanting(0, "probe fit");
    return ProbeCommand{Action::Fit};
  }
  if (action == "window") {
    wanting(1, "probe window N");
    int passes = 0;
    const char* end = a[1].data() + a[1].size();
    const auto [stop, error] = std::from_chars(a[1].data(), end, passes);
    // from_chars stops at the first character it cannot use, so "200x" yields 200 with stop short
    // of end; the whole word must be consumed. An empty or overflowing number sets error, and a
    // readable one must still be among the choices.
    if (error != std::errc{} || stop != end ||
        std::find(ShownPassChoices.begin(), ShownPassChoices.end(), passes) ==
            ShownPassChoices.end())
      Reject("the probes' graph shows 200, 1000 or 5000 passes, got " + Quoted(a[1]));
    return ProbeCommand{Action::Window, 0, 0, passes};
  }
  Reject("probe takes add, remove, clear, window or fit, got " +
         (a.empty() ? std::string("nothing") : Quoted(action)));
}

// Row order is the order of the help. Names are compared whole, so "probe" does not catch
// "probe-image" although it comes first.
const CommandSyntax CommandSyntaxes[] = {
    {"run", "run N", "start the run, make N passes, hold", 1,
     [](Arguments a) -> ScenarioCommand { return RunCommand{IntArgument("N", a[0], 1, INT_MAX)}; }},
    {"clear", "clear", "the Clr button: zero the field, phase and step count", 0,
     [](Arguments) -> ScenarioCommand { return ClearCommand{}; }},
    {"tube", "tube W", "select the tube width W, 0 (no tube) to 3", 1,
     [](Arguments a) -> ScenarioCommand {
       return TubeCommand{ControlValue("W", a[0], "RadioGroup1")};
     }},
    {"source", "source monop|dip", "select the source kind: monopole or dipole", 1,
     [](Arguments a) -> ScenarioCommand { return SourceCommand{SourceKindName(a[0])}; }},
    {"slider", "slider P", "set the frequency slider to P, 0 to 100", 1,
     [](Arguments a) -> ScenarioCommand {
       return SliderCommand{ControlValue("P", a[0], "ScrollBar1")};
     }},
    {"mult", "mult M", "set the F multiplier to M, 1 to 3; no run starts", 1,
     [](Arguments a) -> ScenarioCommand {
       // M is kept as typed, 1 to 3; the runner subtracts 1 when it calls SetMultiplier.
       return MultCommand{ControlValue("M", a[0], "RadioGroup3", 1)};
     }},
    {"profile", "profile on|off", "tick or clear the profile check box", 1,
     [](Arguments a) -> ScenarioCommand { return ProfileCommand{OnOrOff(a[0])}; }},
    {"reset", "reset", "the start-of-run reset alone", 0,
     [](Arguments) -> ScenarioCommand { return ResetCommand{}; }},
    {"drive", "drive", "one source drive alone", 0,
     [](Arguments) -> ScenarioCommand { return DriveCommand{}; }},
    {"step", "step", "one time step alone", 0,
     [](Arguments) -> ScenarioCommand { return StepCommand{}; }},
    {"draw", "draw", "one frame of the field map and profile alone", 0,
     [](Arguments) -> ScenarioCommand { return DrawCommand{}; }},
    {"set", "set GRID I J VALUE", "set cell (I, J) of GRID to VALUE: 12 hex digits or a number", 4,
     [](Arguments a) -> ScenarioCommand {
       // Words are read from left to right, so a line with several faults is refused for the
       // first. The runner indexes the grid with column and row as they are, so their ranges have
       // to be held here.
       const GridIndex grid = GridName(a[0]);
       const int column = IntArgument("I", a[1], 0, GridColumns - 1);
       const int row = IntArgument("J", a[2], 0, GridRows - 1);
       return SetCommand{grid, column, row, CellValue(a[3])};
     }},
    {"dump", "dump GRID", "print GRID, a column of 51 cells a line", 1,
     [](Arguments a) -> ScenarioCommand { return DumpCommand{GridName(a[0])}; }},
    {"state", "state", "print every run-state value, one per line", 0,
     [](Arguments) -> ScenarioCommand { return StateCommand{}; }},
    {"image", "image PATH", "write the picture: PNG if PATH ends in .png, else PPM", 1,
     [](Arguments a) -> ScenarioCommand { return ImageCommand{PathArgument(a[0])}; }},
    {"frames", "frames PREFIX N K", "run N, writing the picture after every K-th pass", 3,
     [](Arguments a) -> ScenarioCommand { return FramesArguments(a); }},
    {"until", "until P", "run on without a reset until P passes in all", 1,
     [](Arguments a) -> ScenarioCommand { return UntilCommand{PassArgument(a[0])}; }},
    {"hash", "hash", "print the SHA-256 of the grids and run state", 0,
     [](Arguments) -> ScenarioCommand { return HashCommand{}; }},
    {"check", "check SHA256", "compare with the hash; a difference ends with status 3", 1,
     [](Arguments a) -> ScenarioCommand { return CheckCommand{FieldHashArgument(a[0])}; }},
    {"probe", "probe ACTION", "add I J | remove I J | clear | window N | fit", ArgumentsOfItsOwn,
     [](Arguments a) -> ScenarioCommand { return ProbeArguments(a); }},
    {"series", "series PATH", "write the probes' record as CSV", 1,
     [](Arguments a) -> ScenarioCommand { return SeriesCommand{PathArgument(a[0])}; }},
    {"probe-image", "probe-image PATH", "write the probes' graph: PNG or PPM as image does", 1,
     [](Arguments a) -> ScenarioCommand { return ProbeImageCommand{PathArgument(a[0])}; }},
};

// For "run 5 6" this gives "run takes 1 argument (run N), got 2".
std::string ArgumentCountReason(const CommandSyntax& syntax, std::size_t given) {
  const std::size_t wanted = syntax.argumentCount;
  return std::string(syntax.name) + " takes " + std::to_string(wanted) +
         (wanted == 1 ? " argument" : " arguments") + " (" + std::string(syntax.usage) + "), got " +
         std::to_string(given);
}

}  // namespace

ScenarioLine ReadScenarioLine(std::string_view line) {
  const std::vector<std::string_view> words = SplitWords(line);
  // The test for no words comes first, as front() needs an element. Only a '#' that opens the
  // line's first word makes a comment: "run 5 # note" is refused for having three arguments.
  if (words.empty() || words.front().front() == '#') return NoCommand{};

  // The span borrows from words, which lives until the function returns; paths are copied into the
  // command, so none of them refers back to the line.
  const Arguments arguments = Arguments(words).subspan(1);
  for (const CommandSyntax& syntax : CommandSyntaxes) {
    if (words.front() != syntax.name) continue;
    // This has to precede the call of read, which relies on the count.
    if (syntax.argumentCount != ArgumentsOfItsOwn && arguments.size() != syntax.argumentCount)
      return MalformedLine{ArgumentCountReason(syntax, arguments.size())};
    try {
      return syntax.read(arguments);
    } catch (const ArgumentRejection& rejection) {
      // Other exceptions, such as a failed allocation, pass through to the caller.
      return MalformedLine{rejection.reason};
    }
  }
  return MalformedLine{"unknown command " + Quoted(words.front())};
}

std::vector<CommandHelp> ScenarioCommandHelp() {
  std::vector<CommandHelp> help;
  for (const CommandSyntax& syntax : CommandSyntaxes)
    help.push_back({syntax.usage, syntax.summary});
  return help;
}
