#pragma once
// Opening a session on the page: the text read, whole or refused, and its replay in
// slices between which the browser has its turns, so that the page stays responsive
// and shows the progress. When the replay ends or is cancelled, the page's run takes
// it over, held at the pass it reached; until then the page's run is untouched.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "web/page_window.h"
#include "window/session_replay.h"

class PageSession {
 public:
  // Reads the session and makes ready its replay, in place of any replay under way;
  // or says what is wrong with it (the line named), and nothing changes.
  std::optional<std::string> Open(std::string_view text);
  bool Replaying() const { return replay_ != nullptr; }
  // Goes on for at most `passes` passes; returns whether the replay is done.
  bool Advance(std::int64_t passes);
  // The share of the session's passes replayed, from 0 to 1.
  double Progress() const;
  // Hands what the replay reached to the page's run, finished or cancelled, and
  // returns the sentence that the page speaks of it.
  std::string Finish(PageWindow& page);

 private:
  std::unique_ptr<SessionReplay> replay_;
};
