#include "web/page_form.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>

#include "core/walls.h"

namespace {

constexpr const char* ApplicationTitle = "Orvw";
constexpr int LastSliderPosition = 100;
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

// Turns the picture's 0xFFRRGGBB pixels into the bytes red, green, blue, alpha that
// a browser's image data holds: on a little-endian machine that swaps the lowest and
// the third byte of each pixel.
void ToImageData(const ScreenPixel* pixels, std::size_t count, std::uint32_t* out) {
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint32_t pixel = pixels[k];
    out[k] = (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
  }
}

}  // namespace

PageForm1::PageForm1(PageBrowser& browser)
    : browser_(browser),
      simulation_(static_cast<const Controls&>(*this)),
      runControl_(simulation_, *this, [&browser] { return ClockTime(browser.Now()); }),
      canvas_(picture_),
      shownPixels_(std::size_t(picture_.Width()) * std::size_t(picture_.Height())) {}

void PageForm1::Post(const PageEvent& event) {
  queue_.push_back(event);
  if (!runControl_.LoopActive()) RaiseQueued();
}

void PageForm1::RaiseQueued() {
  while (!queue_.empty()) {
    const PageEvent event = queue_.front();
    queue_.pop_front();
    Raise(event);
  }
}

// The dispatch boundary: a failure that escapes a handler (an overflow ends the run
// loop and the handler that entered it) is reported, and the page goes on.
void PageForm1::Raise(const PageEvent& event) {
  try {
    Handle(event);
  } catch (const std::exception& failure) {
    browser_.ShowErrorReport(ApplicationTitle, failure.what());
  }
}

// The controls take their new values here, in the pump, so the passes see them
// change only between two steps. A radio group raises its click only when another
// item is selected.
void PageForm1::Handle(const PageEvent& event) {
  switch (event.action) {
    case PageAction::Activate: FormActivate(); break;
    case PageAction::ClickImage:
    case PageAction::ClickRunButton: Image1Click(); break;
    case PageAction::ClickClearButton: Button5Click(); break;
    case PageAction::SelectTubeWidth:
      if (event.value < 0 || event.value > 3)
        throw std::out_of_range("Tube width item index must be 0 to 3");
      if (event.value == tubeWidthSelection_) break;
      tubeWidthSelection_ = event.value;
      RadioGroup1Click();
      break;
    case PageAction::SelectSource:
      if (event.value != SourceKindMonopole && event.value != SourceKindDipole)
        throw std::out_of_range("Source item index must be 0 or 1");
      sourceKind_ = event.value;
      break;
    case PageAction::SelectMultiplier:
      if (event.value < 0 || event.value > 2)
        throw std::out_of_range("F multiplier item index must be 0, 1 or 2");
      if (event.value == multiplierItem_) break;
      // The group shows its new item before the handler, which may enter the run
      // loop and return only once the run is held again.
      multiplierItem_ = event.value;
      RadioGroup3Click();
      break;
    case PageAction::MoveSlider:
      if (event.value < 0 || event.value > LastSliderPosition)
        throw std::out_of_range("F slider position must be 0 to 100");
      sliderPosition_ = event.value;
      break;
    case PageAction::TickProfile: profileChecked_ = event.value != 0; break;
    case PageAction::StepOnce: runControl_.StepOnePass(); break;
  }
}

void PageForm1::FormActivate() { runControl_.FormActivate(); }

void PageForm1::Image1Click() { runControl_.Image1Click(); }

void PageForm1::RadioGroup1Click() { SetWallRows(simulation_.state, tubeWidthSelection_); }

// After a failed allocation a grid may be missing; the clear then has nothing to
// clear, and the next start allocates the grids and clears them itself.
void PageForm1::Button5Click() {
  if (runControl_.GridsReady()) ClearField(simulation_);
}

void PageForm1::RadioGroup3Click() { runControl_.RadioGroup3Click(multiplierItem_); }

// A full-speed pass: the browser's turn once its slice has run out.
void PageForm1::PumpEvents() {
  ++passesBegun_;
  ApplyTestChanges();
  RaiseQueued();
  if (browser_.Now() < sliceEnd_) return;
  browser_.GiveTurn({BrowserTurn::Kind::Soon});
  sliceEnd_ = browser_.Now() + SliceLength;
  RaiseQueued();
}

// A paced pass: the browser has its turn until the pass is due, and every action
// that comes meanwhile is raised as it comes.
void PageForm1::PumpEventsUntil(PassPacer::Clock::time_point due) {
  ++passesBegun_;
  ApplyTestChanges();
  const double dueAt = ClockMilliseconds(due);
  for (;;) {
    RaiseQueued();
    const double now = browser_.Now();
    if (now >= dueAt) break;
    browser_.GiveTurn({BrowserTurn::Kind::Delay, dueAt - now});
  }
  sliceEnd_ = browser_.Now() + SliceLength;
}

void PageForm1::ApplyTestChanges() {
  const auto due = std::remove(holdPasses_.begin(), holdPasses_.end(), passesBegun_);
  if (due != holdPasses_.end()) {
    holdPasses_.erase(due, holdPasses_.end());
    if (!simulation_.state.Holding) Image1Click();
  }
  for (const CellChange& change : cellChanges_)
    if (change.pass == passesBegun_)
      simulation_.grids[change.grid][change.column][change.row] = change.value;
}

void PageForm1::SetCellAtPass(std::int64_t pass, GridIndex grid, int column, int row, Real6 value) {
  if (column < 0 || column >= GridColumns || row < 0 || row >= GridRows)
    throw std::out_of_range("no such cell");
  cellChanges_.push_back({pass, grid, column, row, value});
}

// The button names what its next click does.
void PageForm1::ShowHolding(bool holding) {
  browser_.SetCaption("Button4", holding ? "Run" : "Hold");
}

const std::uint8_t* PageForm1::TakeChangedPicture() {
  if (!pictureChanged_) return nullptr;
  pictureChanged_ = false;
  const Picture& shown = picture_;
  ToImageData(shown.Data(), shownPixels_.size(), shownPixels_.data());
  return reinterpret_cast<const std::uint8_t*>(shownPixels_.data());
}
