#pragma once
// Reads one line of a scenario into a command, or says why the line is malformed.
// A pure function of the line's text: no state, no I/O.
//
// Words are separated by blanks (spaces, tabs, carriage returns). A line with no
// words, or whose first word begins with '#', is no command. Every other line is a
// command word and exactly the arguments it takes, each checked for form and range.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tools/scenario_command.h"

struct MalformedLine {
  std::string reason;
  friend bool operator==(const MalformedLine&, const MalformedLine&) = default;
};

using ScenarioLine = std::variant<ScenarioCommand, MalformedLine>;

ScenarioLine ReadScenarioLine(std::string_view line);

// A command's syntax, as "set GRID I J VALUE", and what it does in a line.
struct CommandHelp {
  std::string_view usage;
  std::string_view summary;
};

// Every command the reader knows, in the order the help lists them.
std::vector<CommandHelp> ScenarioCommandHelp();
