#include "window/notices.h"

WindowNotice RunNotice(bool holding) {
  if (holding) return {NoticeKind::RunHeld, "The simulation is held."};
  return {NoticeKind::RunStarted, "The simulation runs."};
}

WindowNotice ClearNotice() { return {NoticeKind::FieldCleared, "The field is cleared."}; }

WindowNotice StepNotice(std::int64_t passes) {
  return {NoticeKind::PassMade, "One pass made, now at pass " + std::to_string(passes) + "."};
}

WindowNotice ProbePlacedNotice(const std::string& cell, int placed, int most) {
  return {NoticeKind::ProbePlaced, "A probe is placed on " + cell + ", " + std::to_string(placed) +
                                       " of " + std::to_string(most) + " probes."};
}

WindowNotice ProbeRemovedNotice(const std::string& cell) {
  return {NoticeKind::ProbeRemoved, "The probe on " + cell + " is removed."};
}

WindowNotice ProbesRemovedNotice() {
  return {NoticeKind::ProbesRemoved, "Every probe is removed."};
}

WindowNotice ProbeRefusedNotice(const std::string& reason) {
  return {NoticeKind::ProbeRefused, reason + "."};
}
