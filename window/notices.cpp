/*
 * Builds the sentences spoken to a screen reader, each paired with its kind. The functions keep no
 * state: the caller decides when a notice is due, and its counts, names and reasons go into the
 * sentence as given.
 */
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

WindowNotice ClosingNotice() {
  return {NoticeKind::ClosingAtHold, "Orvane closes when the run is next held. Hold to close now."};
}

WindowNotice StepRefusedNotice() {
  return {NoticeKind::StepRefused, "No single pass while the simulation runs: hold it first."};
}

WindowNotice PictureCopiedNotice() {
  return {NoticeKind::PictureCopied, "The picture is copied to the clipboard."};
}

WindowNotice PictureSavedNotice(const std::string& path) {
  return {NoticeKind::PictureSaved, "The picture is saved as " + path + "."};
}

WindowNotice FieldDescribedNotice(const std::string& summary) {
  return {NoticeKind::FieldDescribed, summary};
}

// The number placed counts the new probe already, since AddProbe calls this after the probe went
// in.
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

// The full stop is added here, so a reason comes without one.
WindowNotice ProbeRefusedNotice(const std::string& reason) {
  return {NoticeKind::ProbeRefused, reason + "."};
}

WindowNotice ReplayedNotice(const SessionReplay& replay) {
  // A replay that failed is not reported as identical, even if Identical() holds; its verdict then
  // follows "The replay" directly and must bring its own verb.
  const bool identical = replay.Failure().empty() && replay.Identical();
  return {NoticeKind::SessionReplayed,
          (identical ? "The replay is " : "The replay ") + replay.Verdict() + "."};
}

WindowNotice ReplayCancelledNotice(std::int64_t passes) {
  return {NoticeKind::SessionReplayed,
          "The replay is cancelled, held at pass " + std::to_string(passes) + "."};
}

// Unlike a probe's reason, the fault gets no full stop here and ends the sentence as it stands.
WindowNotice SessionRefusedNotice(const std::string& fault) {
  return {NoticeKind::SessionReplayed, "The session could not be opened: " + fault};
}
