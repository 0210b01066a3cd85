#pragma once
// A whole scenario: reads it line by line, carries out each command, and stops at
// the first malformed line.

#include <istream>
#include <ostream>

#include "tools/scenario_runner.h"

inline constexpr int ScenarioCompleted = 0;
inline constexpr int ScenarioUnreadable = 1;
inline constexpr int ScenarioMalformed = 2;
// A `check` found another field, reported as "line N: ..." on errors; nothing
// after it runs.
inline constexpr int ScenarioDiffers = 3;

// Runs every line of in on runner. A malformed line (one the reader rejects or the
// runner refuses) is reported on errors as "line N: REASON", lines counted from 1
// with blank and comment lines included, and nothing after it runs. Returns
// ScenarioCompleted, ScenarioMalformed, ScenarioDiffers, or ScenarioUnreadable when reading the
// scenario failed before its end (what was read has run).
int RunScenario(std::istream& in, ScenarioRunner& runner, std::ostream& errors);
