#pragma once
// Reads a session file (see SessionRecord for its lines) into the steps of its
// replay, or says why it is no session this program can replay: a fault names the
// line. A pure function of the text: nothing else is read or changed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/grids.h"
#include "core/real6.h"
#include "window/scenario_words.h"

// Beyond these a file is refused before its lines are read: a session of a long
// day of use holds a small part of them.
inline constexpr std::size_t MostSessionBytes = 8u << 20;
inline constexpr std::size_t MostSessionLineLength = 256;

struct SessionStep {
  enum class Kind {
    Reset,
    Until,
    Clear,
    Tube,
    Source,
    Slider,
    Mult,
    Profile,
    Set,
    ProbeAdd,
    ProbeRemove,
    ProbeClear,
    Check
  };
  Kind kind;
  int line;            // from 1
  std::int64_t value;  // the pass, item, position, multiplier, kind or 1 for "on"
  GridIndex grid;      // Set
  int column;          // Set and a probe's cell
  int row;             // Set and a probe's cell
  Real6 cell;          // Set
  std::string text;    // the line's words, one blank between; the hash of a Check
};

struct Session {
  std::vector<SessionStep> steps;
  // The pass of the last `until`: where the replay ends.
  std::int64_t passes = 0;
};

struct SessionFault {
  int line;  // 0 when the fault is the whole file's
  std::string reason;
  // "line N: REASON", or the reason alone.
  std::string Message() const;
};

std::variant<Session, SessionFault> ReadSession(std::string_view text);
// The fault of a file of that size, before it is read: too big, or empty.
std::optional<SessionFault> SessionSizeFault(std::uint64_t bytes);
