#include "web/page_window.h"

#include <algorithm>
#include <chrono>
#include <exception>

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
  ApplyTestChanges();
  PerformQueued();
  if (browser_.Now() < sliceEnd_) return;
  browser_.GiveTurn({BrowserTurn::Kind::Soon});
  sliceEnd_ = browser_.Now() + SliceLength;
  PerformQueued();
}

// A paced pass: the browser has its turn until the pass is due, and every action
// that comes meanwhile is raised as it comes.
void PageWindow::PumpEventsUntil(PassPacer::Clock::time_point due) {
  ++passesBegun_;
  ApplyTestChanges();
  const double dueAt = ClockMilliseconds(due);
  for (;;) {
    PerformQueued();
    const double now = browser_.Now();
    if (now >= dueAt) break;
    browser_.GiveTurn({BrowserTurn::Kind::Delay, dueAt - now});
  }
  sliceEnd_ = browser_.Now() + SliceLength;
}

void PageWindow::ApplyTestChanges() {
  const auto due = std::remove(holdPasses_.begin(), holdPasses_.end(), passesBegun_);
  if (due != holdPasses_.end()) {
    holdPasses_.erase(due, holdPasses_.end());
    if (!logic_.CurrentSimulation().state.Holding) logic_.ToggleRun();
  }
  for (const CellChange& change : cellChanges_)
    if (change.pass == passesBegun_)
      logic_.CurrentSimulation().grids[change.grid][change.column][change.row] = change.value;
}

void PageWindow::SetCellAtPass(std::int64_t pass, GridIndex grid, int column, int row,
                               Real6 value) {
  if (column < 0 || column >= GridColumns || row < 0 || row >= GridRows)
    throw std::out_of_range("no such cell");
  cellChanges_.push_back({pass, grid, column, row, value});
}

const std::uint8_t* PageWindow::TakeChangedPicture() {
  if (!pictureChanged_) return nullptr;
  pictureChanged_ = false;
  const Picture& shown = picture_;
  ToImageData(shown.Data(), shownPixels_.size(), shownPixels_.data());
  return reinterpret_cast<const std::uint8_t*>(shownPixels_.data());
}
