#pragma once
// What the window tells a screen reader of what just happened, wherever the focus
// is: one list of sentences, spoken by every host of the window.

#include <cstdint>
#include <string>

enum class NoticeKind { RunStarted, RunHeld, FieldCleared, PassMade, SessionReplayed };

struct WindowNotice {
  NoticeKind kind;
  std::string sentence;
};

WindowNotice RunNotice(bool holding);
WindowNotice ClearNotice();
// After a single pass has brought the count of passes since the last clear to
// passes.
WindowNotice StepNotice(std::int64_t passes);

class SessionReplay;
// How the replay of an opened session ended, once the window's run has taken it
// over: its verdict, or where a Cancel held it.
WindowNotice ReplayedNotice(const SessionReplay& replay);
WindowNotice ReplayCancelledNotice(std::int64_t passes);
// A session that could not be opened, and why (the line named); nothing changed.
WindowNotice SessionRefusedNotice(const std::string& fault);
