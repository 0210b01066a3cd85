#pragma once
// What orvane-trace makes of its command line, and the texts it prints about it.
// The scenario always comes on standard input. The arguments are --help (or -h) or
// --version, alone, or for a run the vector form to run it in, --form FORM.

#include <ostream>
#include <span>
#include <string>

#include "lanes/code_path.h"

inline constexpr int CommandLineMisused = 2;

enum class TraceAction { RunScenario, ShowHelp, ShowVersion, Misuse };

struct CommandLine {
  TraceAction action = TraceAction::RunScenario;
  std::string fault;        // for Misuse: what was wrong, as one line
  bool formChosen = false;  // for RunScenario: whether --form named `form`
  CodePath form = CodePath::Pairs;
};

// The arguments after the program name.
CommandLine ReadCommandLine(std::span<const char* const> arguments);

// The full help, as --help prints it: usage, description, options, the scenario
// commands, exit statuses and examples, in the layout help2man reads.
void WriteHelp(std::ostream& out);
// "orvane-trace (Orvane) VERSION" and nothing else.
void WriteVersion(std::ostream& out);
// The fault, the usage line and where to find more.
void WriteMisuse(std::ostream& errors, const std::string& fault);
// Said when standard input is a terminal: how to give a scenario instead.
void WriteNoScenario(std::ostream& errors);
