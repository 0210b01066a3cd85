/*
 * Turns the arguments into one CommandLine value and holds the texts printed about the program,
 * each written to a stream the caller passes. ReadCommandLine decides between help, version, a run
 * and misuse, handing a form option to ReadForm, which may use up a second word. It prints
 * nothing: a mistake comes back as Misuse with its fault, a line that WriteMisuse can put before
 * the usage. The command list in the help is taken from ScenarioCommandHelp, while the other texts
 * are constants here.
 */
#include "tools/command_line.h"

#include <string_view>

#include "tools/scenario_reader.h"
#include "window/quoted.h"

namespace {

// Ends its own line, as MoreHelp does, so the writers below put them out without adding a newline.
constexpr std::string_view UsageLine = "Usage: orvane-trace [OPTION]... < SCENARIO\n";
constexpr std::string_view MoreHelp = "Try 'orvane-trace --help' for more information.\n";
// Each example a line on its own; the help marks them with "$ " as commands to type.
constexpr std::string_view Examples[] = {
    "printf 'run 160\\nimage /tmp/frame.png\\n' | orvane-trace",
    "orvane-trace < scenario.txt",
    "mkdir -p /tmp/wave && echo 'frames /tmp/wave/ 600 2' | orvane-trace",
};

constexpr std::string_view Description =
    "Run a scenario on the wave field simulation, without a window.\n"
    "\n"
    "Reads a scenario on standard input, one command a line, carries it out with the\n"
    "routines that the window's run loop and controls call, and prints what it asks\n"
    "for on standard output. Standard input is a pipe or a file; on a terminal the\n"
    "program says how to give a scenario and exits.\n";

// The form names are plain text here and again in ReadForm's fault, so a new form has to be added
// to both.
constexpr std::string_view Options =
    "Options:\n"
    "      --form=FORM  run the simulation's loops in the vector form FORM: pairs,\n"
    "                   avx2 or avx512; by default the widest that the processor\n"
    "                   runs. Every form gives the same bytes.\n"
    "  -h, --help       display this help and exit\n"
    "      --version    output version information and exit\n";

constexpr std::string_view FormOption = "--form";

constexpr std::string_view CommandNotes =
    "Words are separated by blanks; a blank line, or one whose first word begins\n"
    "with '#', does nothing. GRID is accel, rate or pressure; a cell is shown as\n"
    "the 12 hex digits of its six bytes, byte 0 first, and set from those or from a\n"
    "decimal number with a point (as -0.25 or 3.0e-5), stored as the program stores\n"
    "a real. run and frames start with the start-of-run reset when the step count\n"
    "is 0.\n"
    "\n"
    "frames PREFIX N K writes the pictures after passes K, 2K, ... as\n"
    "PREFIX-000001.png, PREFIX-000002.png, ...; when PREFIX names a folder (it\n"
    "ends in '/' or is a folder), they go inside it as 000001.png, 000002.png, ...\n"
    "K is from 1 to N, and N / K at most 999999. The first picture's place is tried\n"
    "before the first pass. A picture that cannot be written ends the scenario, the\n"
    "run held after that pass; the pictures before it stay. Every image is written\n"
    "whole or not at all.\n"
    "\n"
    "probe add I J places one of up to four probes on cell (I, J), which records\n"
    "its pressure after every pass of a run from then on, for the last 65536\n"
    "passes; probe remove I J and probe clear take probes away, and clear empties\n"
    "the record. series PATH writes it as CSV: the pass since the last clear, then\n"
    "for each probe its value in decimal and its 12 hex digits. probe window N\n"
    "shows the last 200, 1000 or 5000 passes in the probes' graph, probe fit fits\n"
    "its scale to them, and probe-image PATH writes the graph as image does.\n"
    "\n"
    "A failure in the simulation, such as a floating point overflow, prints\n"
    "\"failure: MESSAGE\" on standard output and ends its command, a run held after\n"
    "the last whole pass; the scenario goes on with the next line.\n";

// The 2 for a wrong command line is CommandLineMisused in the header; the two must stay equal.
constexpr std::string_view ExitStatus =
    "Exit status:\n"
    "  0  the scenario ran to its end\n"
    "  1  the scenario could not be read, standard output could not be written,\n"
    "     or memory ran out\n"
    "  2  a line was malformed or could not be carried out, a picture that could\n"
    "     not be written included (reported as \"line N: REASON\" on standard\n"
    "     error, and nothing after it runs), the command line was wrong, or\n"
    "     standard input is a terminal\n"
    "  3  a check found another field than its hash (\"check differs at pass N\" on\n"
    "     standard output, \"line N: REASON\" on standard error, and nothing after\n"
    "     it runs)\n";

// The usage column of the command list: two spaces, then room for the longest.
constexpr std::size_t CommandColumn = 21;

// --form FORM or --form=FORM at arguments[k], which moves past its word.
CommandLine ReadForm(std::span<const char* const> arguments, std::size_t& k) {
  const std::string_view option = arguments[k];
  std::string_view word;
  if (option == FormOption) {
    // Tested before k moves, so a "--form" that is the last word never reads past the end of the
    // arguments.
    if (k + 1 == arguments.size())
      return {TraceAction::Misuse, "option '--form' requires an argument"};
    word = arguments[++k];
  } else {
    // The caller has made sure that '=' follows the option, so the start is at most the word's
    // length: "--form=avx2" gives "avx2", and "--form=" gives an empty word, left to the name
    // check below.
    word = option.substr(FormOption.size() + 1);
  }
  CommandLine line;
  if (!CodePathNamed(word, line.form))
    return {TraceAction::Misuse,
            "invalid form " + Quoted(word) + "; the forms are pairs, avx2 and avx512"};
  line.formChosen = true;
  return line;
}

}  // namespace

CommandLine ReadCommandLine(std::span<const char* const> arguments) {
  // No arguments mean a run with the defaults: formChosen stays false, which tells the caller that
  // the Pairs in form was not asked for.
  if (arguments.empty()) return {};
  const std::string_view first = arguments[0];
  if (first == "--help" || first == "-h" || first == "--version") {
    // Help and version stand alone; the fault names the first word after them.
    if (arguments.size() > 1)
      return {TraceAction::Misuse, "unexpected argument " + Quoted(arguments[1])};
    return {first == "--version" ? TraceAction::ShowVersion : TraceAction::ShowHelp, {}};
  }
  CommandLine line;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string_view argument = arguments[k];
    // The character after the option must be '=', so "--formal" is no form option and ends as an
    // unrecognized one. The substr cannot throw, since starts_with has shown the word to be long
    // enough.
    const bool formOption =
        argument == FormOption ||
        (argument.starts_with(FormOption) && argument.substr(FormOption.size(), 1) == "=");
    if (formOption && !line.formChosen) {
      // Replacing the whole line loses nothing, as only the form option sets anything in it. For
      // "--form avx2" ReadForm moves k from 0 to 1, and the loop then goes on at 2.
      line = ReadForm(arguments, k);
      if (line.action == TraceAction::Misuse) return line;
    } else if (formOption) {
      // A second form is refused even when it names the same one, and before its word is read.
      return {TraceAction::Misuse, "option '--form' given twice"};
    } else if (argument == "--help" || argument == "-h" || argument == "--version") {
      // Reached only after a form option, as in "--form=avx2 --help"; as the first word these were
      // dealt with above.
      return {TraceAction::Misuse, "unexpected argument " + Quoted(argument)};
    } else if (argument.size() > 1 && argument.front() == '-') {
      // The size test keeps front() off an empty argument and lets a lone "-" fall through to the
      // last case.
      return {TraceAction::Misuse, "unrecognized option " + Quoted(argument)};
    } else {
      return {TraceAction::Misuse, "unexpected argument " + Quoted(argument) +
                                       "; the scenario is read from standard input"};
    }
  }
  return line;
}

void WriteHelp(std::ostream& out) {
  out << UsageLine << Description << '\n' << "Scenario commands:\n";
  for (const CommandHelp& command : ScenarioCommandHelp()) {
    // A usage too long for its column gets a line of its own, its summary below.
    out << "  " << command.usage;
    // The 2 counts the indent. A usage of 18 characters makes 20 and gets one blank before its
    // summary; one of 19 makes 21, which leaves no room for a blank, so its summary goes below.
    const std::size_t used = 2 + command.usage.size();
    if (used < CommandColumn)
      out << std::string(CommandColumn - used, ' ');
    else
      out << '\n' << std::string(CommandColumn, ' ');
    out << command.summary << '\n';
  }
  // Each text ends with a newline already, so the '\n' between two of them makes the blank line
  // that parts the sections.
  out << '\n' << CommandNotes << '\n' << Options << '\n' << ExitStatus << '\n' << "Examples:\n";
  for (const std::string_view example : Examples) out << "  $ " << example << '\n';
}

void WriteVersion(std::ostream& out) { out << "orvane-trace (Orvane) " << ORVANE_VERSION << '\n'; }

void WriteMisuse(std::ostream& errors, const std::string& fault) {
  // The fault comes without a newline or the program's name; both are added here.
  errors << "orvane-trace: " << fault << '\n' << UsageLine << MoreHelp;
}

void WriteNoScenario(std::ostream& errors) {
  errors << "orvane-trace: no scenario: standard input is a terminal\n"
         << "Give the scenario on standard input, from a pipe or a file, for example:\n";
  for (const std::string_view example : Examples) errors << "  " << example << '\n';
  errors << MoreHelp;
}
