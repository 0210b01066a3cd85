#pragma once
// What the window tells a screen reader of what just happened, wherever the focus
// is: one list of sentences, spoken by every host of the window.

#include <cstdint>
#include <string>

enum class NoticeKind { RunStarted, RunHeld, FieldCleared, PassMade };

struct WindowNotice {
  NoticeKind kind;
  std::string sentence;
};

WindowNotice RunNotice(bool holding);
WindowNotice ClearNotice();
// After a single pass has brought the count of passes since the last clear to
// passes.
WindowNotice StepNotice(std::int64_t passes);
