// orvane-trace's command line: --help (-h) and --version on standard output, --form
// before a run (the forms themselves are the golden scenario's to check), anything
// else refused with the usage on standard error, and a terminal on standard input
// answered with how to give a scenario instead of a silent wait.

#include "tests/tools/trace_fixture.h"

namespace {

// The help's command list is checked against these, written down here apart
// from the reader's own table.
const char* const CommandWords[] = {"run",     "clear", "tube",  "source", "slider", "mult",
                                    "profile", "reset", "drive", "step",   "draw",   "set",
                                    "dump",    "state", "image", "frames"};

// A scenario is supplied along with the option, so that a program that ran it as well as printing
// help would give itself away in the output. The short option is held to the same text as the long
// one, so the checks that follow cover both.
TEST_F(TraceTest, HelpGivesUsageCommandsOptionsAndExitStatusesAndRunsNothing) {
  TraceOptions help;
  help.arguments = {"--help"};
  const TraceRun run = Run("state\n", help);
  TraceOptions shortHelp;
  shortHelp.arguments = {"-h"};
  const TraceRun shortRun = Run("state\n", shortHelp);
  EXPECT_EQ(shortRun.status, 0);
  EXPECT_EQ(shortRun.err, "");
  EXPECT_EQ(shortRun.out, run.out) << "-h is --help";
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // A search backwards from position 0 can match only at the start, so this asks whether the text
  // begins with the usage line.
  EXPECT_EQ(run.out.rfind("Usage: orvane-trace [OPTION]... < SCENARIO\n", 0), 0u) << run.out;
  for (const char* section : {"\nScenario commands:\n", "\nOptions:\n", "\nExit status:\n",
                              "\nExamples:\n", "  -h, --help ", "  --version "})
    EXPECT_NE(run.out.find(section), std::string::npos) << section;
  // The line break and two blanks before the word and the blank after it tie the match to an entry
  // of the list. Without them, set would be found inside reset.
  for (const char* word : CommandWords)
    EXPECT_NE(run.out.find(std::string("\n  ") + word + " "), std::string::npos) << word;
  for (const char* status : {"\n  0  ", "\n  1  ", "\n  2  "})
    EXPECT_NE(run.out.find(status), std::string::npos) << status;
  EXPECT_EQ(run.out.find("PiConst"), std::string::npos) << "the scenario must not run";
  for (const std::string& line : Lines(run.out))
    EXPECT_LE(line.size(), 80u) << "fits a terminal: " << line;
}

TEST_F(TraceTest, VersionNamesTheProgramAndTheProjectVersion) {
  TraceOptions version;
  version.arguments = {"--version"};
  const TraceRun run = Run("state\n", version);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // ORVANE_VERSION is a string literal that the compiler joins to its neighbours. An empty one
  // would still match here, so the next check rules it out.
  EXPECT_EQ(run.out, "orvane-trace (Orvane) " ORVANE_VERSION "\n");
  EXPECT_NE(std::string(ORVANE_VERSION), "");
}

// Arguments that must be refused, and the whole first line of the answer, compared for equality
// and not as a piece.
struct MisuseCase {
  std::vector<std::string> arguments;
  const char* fault;  // the first line of standard error
};

// The first argument that does not fit is the one named: after -h, a following --version is
// already one too many. Short options are not bundled, and case counts, so -hv, -H and AVX2 are
// refused. A lone dash and an empty argument are taken as operands, but two dashes as an option.
// The hint about standard input is given for a stray operand, though not after --version, which
// reads no scenario. Control bytes are quoted in escaped form.
const std::vector<MisuseCase> MisuseCases = {
    {{"--hepl"}, "orvane-trace: unrecognized option '--hepl'"},
    {{"-H"}, "orvane-trace: unrecognized option '-H'"},
    {{"-hv"}, "orvane-trace: unrecognized option '-hv'"},
    {{"-h", "--version"}, "orvane-trace: unexpected argument '--version'"},
    {{"--"}, "orvane-trace: unrecognized option '--'"},
    {{"--help=all"}, "orvane-trace: unrecognized option '--help=all'"},
    {{"scenario.txt"},
     "orvane-trace: unexpected argument 'scenario.txt'; the scenario is read from standard input"},
    {{"-"}, "orvane-trace: unexpected argument '-'; the scenario is read from standard input"},
    {{""}, "orvane-trace: unexpected argument ''; the scenario is read from standard input"},
    {{"--help", "--version"}, "orvane-trace: unexpected argument '--version'"},
    {{"--version", "extra"}, "orvane-trace: unexpected argument 'extra'"},
    {{"--form"}, "orvane-trace: option '--form' requires an argument"},
    {{"--form=sse2"}, "orvane-trace: invalid form 'sse2'; the forms are pairs, avx2 and avx512"},
    {{"--form", "AVX2"}, "orvane-trace: invalid form 'AVX2'; the forms are pairs, avx2 and avx512"},
    {{"--forms=pairs"}, "orvane-trace: unrecognized option '--forms=pairs'"},
    {{"--form", "pairs", "--form=avx2"}, "orvane-trace: option '--form' given twice"},
    {{"--form=pairs", "--help"}, "orvane-trace: unexpected argument '--help'"},
    {{"--form", "pairs", "scenario.txt"},
     "orvane-trace: unexpected argument 'scenario.txt'; the scenario is read from standard input"},
    {{"\x1b[2J"},
     "orvane-trace: unexpected argument '\\x1b[2J'; the scenario is read from "
     "standard input"},
};

TEST_F(TraceTest, AnyOtherCommandLineGivesTheUsageOnStandardErrorWithStatus2) {
  for (const MisuseCase& c : MisuseCases) {
    // Adds the expected message to any failure below, which tells which row of the table it came
    // from.
    SCOPED_TRACE(c.fault);
    TraceOptions options;
    options.arguments = c.arguments;
    const TraceRun run = Run("state\n", options);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "") << "neither help nor the scenario";
    const std::vector<std::string> lines = Lines(run.err);
    // The count is asserted first because the three lines are then read by index; with fewer, the
    // reads would run past the end.
    ASSERT_EQ(lines.size(), 3u) << run.err;
    EXPECT_EQ(lines[0], c.fault);
    EXPECT_EQ(lines[1], "Usage: orvane-trace [OPTION]... < SCENARIO");
    EXPECT_EQ(lines[2], "Try 'orvane-trace --help' for more information.");
  }
}

TEST_F(TraceTest, TerminalOnStandardInputIsToldHowToGiveAScenarioInsteadOfAwaited) {
  // Standard input is a terminal here and nothing is typed. A program that waited for a scenario
  // would run into the 20 second limit, be killed, and fail the first check, after which its
  // status would tell nothing.
  const TraceRun run = RunTraceOnTerminal(directory, {}, std::chrono::seconds(20));
  ASSERT_FALSE(run.killed) << "waited for a scenario typed at the terminal";
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("orvane-trace: no scenario: standard input is a terminal\n", 0), 0u)
      << run.err;
  EXPECT_NE(run.err.find("| orvane-trace\n"), std::string::npos) << "a pipe example: " << run.err;
  EXPECT_NE(run.err.find("orvane-trace < "), std::string::npos) << "a redirection: " << run.err;
}

TEST_F(TraceTest, HelpAndVersionNeedNoScenarioOnATerminal) {
  // The loop variable is a std::string, not the pointer from the list, so that the comparison with
  // --version further down compares text and not addresses.
  for (const std::string option : {"--help", "-h", "--version"}) {
    // The options must be answered before standard input is looked at; in the other order the
    // program would refuse the terminal with status 2.
    const TraceRun run = RunTraceOnTerminal(directory, {option}, std::chrono::seconds(20));
    ASSERT_FALSE(run.killed) << option;
    EXPECT_EQ(run.status, 0) << option;
    EXPECT_EQ(run.out.rfind(option == "--version" ? "orvane-trace " : "Usage: ", 0), 0u) << run.out;
  }
}

}  // namespace
