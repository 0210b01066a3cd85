// orvane-trace: runs a scenario from standard input on the simulation, headless, and
// prints what it asks for to standard output.

#include <unistd.h>

#include <iostream>
#include <stdexcept>

#include "core/failures.h"
#include "core/fpu_mode.h"
#include "tools/command_line.h"
#include "tools/scenario_session.h"

namespace {

int RunScenarioFromStandardInput() {
  // Waiting for lines typed at a terminal looks like a hang to whoever forgot the
  // scenario; a scenario comes from a pipe or a file.
  if (isatty(STDIN_FILENO)) {
    WriteNoScenario(std::cerr);
    return CommandLineMisused;
  }
  int status = 0;
  try {
    ScenarioRunner runner(std::cout);
    status = RunScenario(std::cin, runner, std::cerr);
  } catch (const OutOfMemory& failure) {
    std::cerr << "orvane-trace: " << failure.what() << '\n';
    return 1;
  }
  return status;
}

// The form --form named, unless this processor cannot run it, which is said on
// standard error before any scenario is read.
bool ChooseForm(const CommandLine& commandLine) {
  if (!commandLine.formChosen) return true;
  try {
    ChooseCodePath(commandLine.form);
  } catch (const std::invalid_argument& refusal) {
    std::cerr << "orvane-trace: " << refusal.what() << '\n';
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  SetExtendedPrecisionMode();
  std::ios::sync_with_stdio(false);
  // argv[0] is the program's name, when the caller gave one at all.
  const std::span<const char* const> arguments(argv, std::size_t(argc));
  const CommandLine commandLine =
      ReadCommandLine(arguments.empty() ? arguments : arguments.subspan(1));
  int status = 0;
  switch (commandLine.action) {
    case TraceAction::ShowHelp: WriteHelp(std::cout); break;
    case TraceAction::ShowVersion: WriteVersion(std::cout); break;
    case TraceAction::Misuse: WriteMisuse(std::cerr, commandLine.fault); return CommandLineMisused;
    case TraceAction::RunScenario:
      if (!ChooseForm(commandLine)) return CommandLineMisused;
      status = RunScenarioFromStandardInput();
      break;
  }
  // Output that never arrived (a full disk, a closed pipe) is no success.
  if (!std::cout.flush()) {
    std::cerr << "orvane-trace: cannot write standard output\n";
    return 1;
  }
  return status;
}
