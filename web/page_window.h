#pragma once
// The program's window as a page: the window's logic, hosted by the browser. The
// browser draws the controls and hands every action of the person over as a
// WindowEvent.
//
// The browser cannot dispatch its events from inside a handler, so the run loop's
// event pump works the other way round: the browser's handlers only queue their
// actions, and the pump performs everything queued at the head of each pass. When
// a slice of passes has run its few milliseconds, or a paced pass is not yet due,
// the pump suspends the run loop and gives the browser its turn, and the loop
// resumes in the same pump. So each pass still begins with every action the page
// has received handled, and handlers act only between two passes.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/picture.h"
#include "window/control_tips.h"
#include "window/main_window_logic.h"
#include "window/session_replay.h"
#include "window/window_action.h"
#include "window/window_host.h"

// What the pass about to begin waits for first.
struct BrowserTurn {
  enum class Kind { Soon, Delay };
  Kind kind = Kind::Soon;
  double delay = 0;  // milliseconds, for Delay
};

// What the page needs of the browser around it.
class PageBrowser {
 public:
  virtual ~PageBrowser() = default;
  // Milliseconds on the browser's clock.
  virtual double Now() = 0;
  virtual void ShowRunButton(const RunButtonView& view) = 0;
  // Puts the sentence in the page's live region, which a screen reader speaks.
  virtual void Speak(const WindowNotice& notice) = 0;
  // The standard error report: a message box titled with the application title.
  virtual void ShowErrorReport(const char* message) = 0;
  // Suspends the run loop until the browser hands the turn back: as soon as it has
  // handled what waits, or after the delay or at the next action of the person.
  virtual void GiveTurn(const BrowserTurn& turn) = 0;
  // Sets the controls to the values that a replayed session left.
  virtual void ShowControls(const WindowValues&) {}
};

class PageWindow final : private WindowHost {
 public:
  explicit PageWindow(PageBrowser& browser);

  // An action of the person. While a run is in progress it waits for the next pump;
  // otherwise the page's own event loop performs it at once.
  void Post(const WindowEvent& event);

  // FullSpeed or a paced rate, as the run loop's pacer takes it.
  void SetSpeed(int passesPerSecond) { logic_.SetSpeed(passesPerSecond); }

  // The picture in the byte order of a browser's image data (red, green, blue,
  // alpha), when it has changed since it was last taken; nothing otherwise.
  const std::uint8_t* TakeChangedPicture();

  // Passes begun since the page was opened, however often the field was cleared.
  std::int64_t PassesBegun() const { return passesBegun_; }
  const MainWindowLogic& Logic() const { return logic_; }
  // For what the page does between two passes without an event, as the probes.
  MainWindowLogic& Logic() { return logic_; }

  // Puts a replayed session in place of the page's run, held, and speaks the notice:
  // at once while no run is in progress, else in the pump of the next pass, which
  // then is not made.
  void TakeOver(std::unique_ptr<const SessionReplay> replay, WindowNotice notice);

 private:
  // Performs every queued action in order, each inside the dispatch boundary that
  // reports a failure escaping its handler.
  void PerformQueued();
  void Perform(const WindowEvent& event);
  void TakeOverWaiting();

  // WindowHost: the logic's view of the page.
  void PumpEvents() override;
  void PumpEventsUntil(PassPacer::Clock::time_point due) override;
  void ShowRunButton(const RunButtonView& view) override { browser_.ShowRunButton(view); }
  void Speak(const WindowNotice& notice) override { browser_.Speak(notice); }
  Canvas& PictureCanvas() override { return canvas_; }
  void PictureChanged() override { pictureChanged_ = true; }
  void ControlsChanged() override { browser_.ShowControls(logic_.Values()); }

  PageBrowser& browser_;
  Picture picture_;
  Canvas canvas_;
  MainWindowLogic logic_;
  std::vector<std::uint32_t> shownPixels_;
  bool pictureChanged_ = false;
  std::deque<WindowEvent> queue_;
  // Until when the slice of passes in progress runs before the browser's next turn.
  double sliceEnd_ = 0;

  std::int64_t passesBegun_ = 0;
  std::unique_ptr<const SessionReplay> waitingReplay_;
  WindowNotice replayNotice_;
};
