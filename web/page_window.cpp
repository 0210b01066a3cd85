#include "web/page_window.h"

#include <chrono>
#include <exception>
#include <utility>

#include "web/image_data.h"

namespace {

// Long enough that the browser's turns cost little, short enough that an action
// waits less than half a display refresh of 1/60 s for its pump.
constexpr double SliceLength = 8.0;

using Milliseconds = std::chrono::duration<double, std::milli>;

PassPacer::Clock::time_point ClockTime(double milliseconds) {
  return PassPacer::Clock::time_point(
      std::chrono::duration_cast<PassPacer::Clock::duration>(Milliseconds(milliseconds)));
}

double ClockMilliseconds(PassPacer::Clock::time_point time) {
  return Milliseconds(time.time_since_epoch()).count();
}

}  // namespace

PageWindow::PageWindow(PageBrowser& browser)
    : browser_(browser),
      canvas_(picture_),
      logic_(*this, [&browser] { return ClockTime(browser.Now()); }),
      shownPixels_(std::size_t(picture_.Width()) * std::size_t(picture_.Height())) {}

void PageWindow::Post(const WindowEvent& event) {
  queue_.push_back(event);
  if (!logic_.LoopActive()) PerformQueued();
}

void PageWindow::PerformQueued() {
  while (!queue_.empty()) {
    const WindowEvent event = queue_.front();
    queue_.pop_front();
    Perform(event);
  }
}

// The dispatch boundary: a failure that escapes a handler (an overflow ends the run
// loop and the handler that entered it) is reported, and the page goes on.
void PageWindow::Perform(const WindowEvent& event) {
  try {
    logic_.Perform(event);
  } catch (const std::exception& failure) {
    browser_.ShowErrorReport(failure.what());
  }
}

// A full-speed pass: the browser's turn once its slice has run out.
void PageWindow::PumpEvents() {
  ++passesBegun_;
  PerformQueued();
  if (browser_.Now() >= sliceEnd_) {
    browser_.GiveTurn({BrowserTurn::Kind::Soon});
    sliceEnd_ = browser_.Now() + SliceLength;
    PerformQueued();
  }
  TakeOverWaiting();
}

// A paced pass: the browser has its turn until the pass is due, and every action
// that comes meanwhile is raised as it comes.
void PageWindow::PumpEventsUntil(PassPacer::Clock::time_point due) {
  ++passesBegun_;
  const double dueAt = ClockMilliseconds(due);
  for (;;) {
    PerformQueued();
    const double now = browser_.Now();
    if (now >= dueAt || waitingReplay_) break;
    browser_.GiveTurn({BrowserTurn::Kind::Delay, dueAt - now});
  }
  sliceEnd_ = browser_.Now() + SliceLength;
  TakeOverWaiting();
}

void PageWindow::TakeOver(std::unique_ptr<const SessionReplay> replay, WindowNotice notice) {
  waitingReplay_ = std::move(replay);
  replayNotice_ = std::move(notice);
  if (!logic_.LoopActive()) TakeOverWaiting();
}

void PageWindow::TakeOverWaiting() {
  if (!waitingReplay_) return;
  const std::unique_ptr<const SessionReplay> replay = std::move(waitingReplay_);
  logic_.TakeOver(replay->Logic(), replay->CurrentPicture());
  browser_.Speak(replayNotice_);
}

const std::uint8_t* PageWindow::TakeChangedPicture() {
  if (!pictureChanged_) return nullptr;
  pictureChanged_ = false;
  const Picture& shown = picture_;
  ToImageData(shown.Data(), shownPixels_.size(), shownPixels_.data());
  return reinterpret_cast<const std::uint8_t*>(shownPixels_.data());
}
