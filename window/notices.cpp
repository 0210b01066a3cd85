#include "window/notices.h"

#include "window/session_replay.h"

WindowNotice RunNotice(bool holding) {
  if (holding) return {NoticeKind::RunHeld, "The simulation is held."};
  return {NoticeKind::RunStarted, "The simulation runs."};
}

WindowNotice ClearNotice() { return {NoticeKind::FieldCleared, "The field is cleared."}; }

WindowNotice StepNotice(std::int64_t passes) {
  return {NoticeKind::PassMade, "One pass made, now at pass " + std::to_string(passes) + "."};
}

WindowNotice ReplayedNotice(const SessionReplay& replay) {
  const bool identical = replay.Failure().empty() && replay.Identical();
  return {NoticeKind::SessionReplayed,
          (identical ? "The replay is " : "The replay ") + replay.Verdict() + "."};
}

WindowNotice ReplayCancelledNotice(std::int64_t passes) {
  return {NoticeKind::SessionReplayed,
          "The replay is cancelled, held at pass " + std::to_string(passes) + "."};
}

WindowNotice SessionRefusedNotice(const std::string& fault) {
  return {NoticeKind::SessionReplayed, "The session could not be opened: " + fault};
}
