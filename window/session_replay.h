#pragma once
// Replays a session read by ReadSession on a window logic of its own, from the
// start state, at full speed and in steps, so that a host can show the progress
// between them and stop when the person cancels. What the replay reached is then
// put in place of the window's run with MainWindowLogic::TakeOver; until then the
// window's run is untouched.

#include <cstdint>
#include <optional>
#include <string>

#include "canvas/canvas.h"
#include "canvas/picture.h"
#include "window/main_window_logic.h"
#include "window/session_reader.h"
#include "window/window_host.h"

class SessionReplay final : private WindowHost {
 public:
  // Throws OutOfMemory when a grid cannot be allocated.
  explicit SessionReplay(Session session);
  SessionReplay(const SessionReplay&) = delete;
  SessionReplay& operator=(const SessionReplay&) = delete;

  // Goes on for at most `passes` passes, with the lines between them; returns
  // whether the session is done. A failure beneath a pass (an overflow) ends the
  // replay held at the last whole pass; Failure() tells it.
  bool Advance(std::int64_t passes);
  bool Done() const { return next_ == session_.steps.size() || !failure_.empty(); }

  std::int64_t PassesMade() const { return logic_.PassesMade(); }
  // The pass the session ends at.
  std::int64_t SessionPasses() const { return session_.passes; }
  // Whether every check so far found the saved field, and else the pass of the
  // first that did not.
  bool Identical() const { return differsAt_ < 0; }
  std::int64_t DiffersAt() const { return differsAt_; }
  const std::string& Failure() const { return failure_; }
  // "identical to the saved run", "differs from the saved run at pass N", or the
  // failure that ended the replay.
  std::string Verdict() const;

  const MainWindowLogic& Logic() const { return logic_; }
  const Picture& CurrentPicture() const { return picture_; }

 private:
  void Perform(const SessionStep& step);
  // A probe the window placed or took away, refused here: the session is not one the
  // window wrote, and the replay ends with the reason.
  void ProbeRefused(const std::optional<std::string>& refusal, const SessionStep& step);
  // Passes made in one run without a reset in between, held in the pump of the
  // last.
  void RunPasses(std::int64_t passes);

  // WindowHost
  void PumpEvents() override;
  void PumpEventsUntil(PassPacer::Clock::time_point) override { PumpEvents(); }
  void ShowRunButton(const RunButtonView&) override {}
  void Speak(const WindowNotice&) override {}
  Canvas& PictureCanvas() override { return canvas_; }
  void PictureChanged() override {}

  Session session_;
  std::size_t next_ = 0;
  Picture picture_;
  Canvas canvas_;
  MainWindowLogic logic_;
  std::int64_t passesToHold_ = 0;
  std::int64_t differsAt_ = -1;
  std::string failure_;
};
