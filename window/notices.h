#pragma once
// What the window tells a screen reader of what just happened, wherever the focus
// is: one list of sentences, spoken by every host of the window.

#include <cstdint>
#include <string>

enum class NoticeKind {
  RunStarted,
  RunHeld,
  FieldCleared,
  PassMade,
  ClosingAtHold,
  StepRefused,
  PictureCopied,
  PictureSaved,
  FieldDescribed,
  ProbePlaced,
  ProbeRemoved,
  ProbesRemoved,
  ProbeRefused,
  SessionReplayed
};

struct WindowNotice {
  NoticeKind kind;
  std::string sentence;
};

WindowNotice RunNotice(bool holding);
WindowNotice ClearNotice();
// After a single pass has brought the count of passes since the last clear to
// passes.
WindowNotice StepNotice(std::int64_t passes);
// The window was asked to close while the run goes on: the program ends when the
// run is next held.
WindowNotice ClosingNotice();
// A single step asked for while the run goes on, which makes none.
WindowNotice StepRefusedNotice();
WindowNotice PictureCopiedNotice();
WindowNotice PictureSavedNotice(const std::string& path);
// The field's state in words, asked for by the person (see FieldSummary).
WindowNotice FieldDescribedNotice(const std::string& summary);

// A probe placed on or removed from the cell of that name ("cell (13, 12)"), with
// the number placed after it; every probe removed; and a placing or removal that
// changed nothing, for the reason given.
WindowNotice ProbePlacedNotice(const std::string& cell, int placed, int most);
WindowNotice ProbeRemovedNotice(const std::string& cell);
WindowNotice ProbesRemovedNotice();
WindowNotice ProbeRefusedNotice(const std::string& reason);

class SessionReplay;
// How the replay of an opened session ended, once the window's run has taken it
// over: its verdict, or where a Cancel held it.
WindowNotice ReplayedNotice(const SessionReplay& replay);
WindowNotice ReplayCancelledNotice(std::int64_t passes);
// A session that could not be opened, and why (the line named); nothing changed.
WindowNotice SessionRefusedNotice(const std::string& fault);
