/*
 * Takes each input line through the reader and then the runner, in order, and turns the first
 * refusal, differing check or read error into the returned status.
 */
#include "tools/scenario_session.h"

#include <string>

#include "tools/scenario_reader.h"

int RunScenario(std::istream& in, ScenarioRunner& runner, std::ostream& errors) {
  std::string line;
  for (long long number = 1; std::getline(in, line); ++number) {
    const ScenarioLine read = ReadScenarioLine(line);
    std::optional<std::string> refusal;
    if (const auto* malformed = std::get_if<MalformedLine>(&read))
      refusal = malformed->reason;
    else
      refusal = runner.Execute(std::get<ScenarioCommand>(read));
    if (refusal) {
      errors << "line " << number << ": " << *refusal << '\n';
      return ScenarioMalformed;
    }
    if (runner.CheckDiffered()) {
      errors << "line " << number << ": the field differs from the check's hash\n";
      return ScenarioDiffers;
    }
  }
  // getline ends the loop both at the end of input and on a read error; bad() tells them apart.
  if (in.bad()) {
    errors << "orvane-trace: cannot read the scenario\n";
    return ScenarioUnreadable;
  }
  return ScenarioCompleted;
}
