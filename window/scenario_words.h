#pragma once
// The words of a scenario's line and the checks of its arguments, which
// orvane-trace's scenarios and the window's sessions share: a session is a scenario
// that orvane-trace reads too, so both take its lines by the same rules and refuse
// them in the same words.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/grids.h"
#include "core/real6.h"

// The line's words, split at blanks and tabs.
std::vector<std::string_view> SplitWords(std::string_view line);

// Thrown by the checks below with the reason for the person; each reader catches it
// where it names the line.
struct ArgumentRejection {
  std::string reason;
};
[[noreturn]] void RejectArgument(std::string reason);

// A whole number from low to high, named `what` in the refusal.
std::int64_t RangedInteger(std::string_view what, std::string_view word, std::int64_t low,
                           std::int64_t high);
// A value of the window's control of that name, in its range; a scenario numbers
// the multiplier's items from 1, as they read, where the control numbers them
// from 0.
int ControlValue(std::string_view what, std::string_view word, const char* control,
                 int firstNumber = 0);
GridIndex GridName(std::string_view word);
// A cell as its twelve hex digits.
Real6 CellHexArgument(std::string_view word);

// The most passes an `until` names, and a pass count up to it.
inline constexpr std::int64_t MostSessionPasses = 1'000'000'000'000;
std::int64_t PassArgument(std::string_view word);
// A field's SHA-256, 64 lowercase hex digits.
std::string FieldHashArgument(std::string_view word);
