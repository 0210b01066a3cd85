// orvane-trace: runs a scenario from standard input on the simulation, headless, and
// prints what it asks for to standard output.

#include <iostream>

#include "core/failures.h"
#include "core/fpu_mode.h"
#include "tools/scenario_session.h"

int main() {
  SetExtendedPrecisionMode();
  std::ios::sync_with_stdio(false);
  int status = 0;
  try {
    ScenarioRunner runner(std::cout);
    status = RunScenario(std::cin, runner, std::cerr);
  } catch (const OutOfMemory& failure) {
    std::cerr << "orvane-trace: " << failure.what() << '\n';
    return 1;
  }
  // Output that never arrived (a full disk, a closed pipe) is no success.
  if (!std::cout.flush()) {
    std::cerr << "orvane-trace: cannot write standard output\n";
    return 1;
  }
  return status;
}
