// Reads the input as a session file and checks the reader's contract: a fault names
// a line the input has (or none) and gives a reason; a session has passes that never
// go back and ends with a check; a short one replays to its last pass without a
// failure leaving the replay, whatever its cells hold.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "core/fpu_mode.h"
#include "window/session_reader.h"
#include "window/session_replay.h"

namespace {

// Passes a replayed input may make; a few dozen keep it to milliseconds.
constexpr std::int64_t MostReplayedPasses = 64;

long long LineCount(std::string_view text) {
  long long lines = 0;
  for (const char c : text) lines += c == '\n';
  return lines + (text.empty() || text.back() == '\n' ? 0 : 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetExtendedPrecisionMode();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto read = ReadSession(text);
  if (const auto* fault = std::get_if<SessionFault>(&read)) {
    if (fault->reason.empty() || fault->line < 0 || fault->line > LineCount(text)) std::abort();
    return 0;
  }
  Session& session = std::get<Session>(read);
  if (session.steps.empty() || session.steps.back().kind != SessionStep::Kind::Check) std::abort();
  std::int64_t pass = 0;
  for (const SessionStep& step : session.steps) {
    if (step.kind != SessionStep::Kind::Until) continue;
    if (step.value < pass) std::abort();
    pass = step.value;
  }
  if (session.passes != pass) std::abort();
  if (session.passes > MostReplayedPasses) return 0;

  SessionReplay replay(std::move(session));
  while (!replay.Advance(7)) {
  }
  if (replay.Failure().empty() && replay.PassesMade() != pass) std::abort();
  return 0;
}
