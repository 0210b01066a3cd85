#pragma once
// The program's window as a page: the simulation, its run control and the values of
// the window's controls, with the handlers bound to them. The browser draws the
// controls and hands every action of the person over as a PageEvent.
//
// The browser cannot dispatch its events from inside a handler, so the run loop's
// event pump works the other way round: the browser's handlers only queue their
// actions, and the pump raises everything queued at the head of each pass. When a
// slice of passes has run its few milliseconds, or a paced pass is not yet due, the
// pump suspends the run loop and gives the browser its turn, and the loop resumes
// in the same pump. So each pass still begins with every action the
// page has received handled, and handlers act only between two passes.

#include <cstdint>
#include <deque>
#include <vector>

#include "core/controls.h"
#include "core/real6.h"
#include "core/simulation.h"
#include "run/run_control.h"
#include "canvas/canvas.h"
#include "canvas/picture.h"
#include "web/page_event.h"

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
  virtual void SetCaption(const char* control, const char* caption) = 0;
  // The standard error report: a message box titled with the application title.
  virtual void ShowErrorReport(const char* title, const char* message) = 0;
  // Suspends the run loop until the browser hands the turn back: as soon as it has
  // handled what waits, or after the delay or at the next action of the person.
  virtual void GiveTurn(const BrowserTurn& turn) = 0;
};

class PageForm1 final : private RunHost, private Controls {
 public:
  explicit PageForm1(PageBrowser& browser);

  // An action of the person. While a run is in progress it waits for the next pump;
  // otherwise the page's own event loop raises it at once.
  void Post(const PageEvent& event);

  void FormActivate();
  void Image1Click();
  void RadioGroup1Click();
  void Button5Click();
  void RadioGroup3Click();

  // FullSpeed or a paced rate, as the run loop's pacer takes it.
  void SetSpeed(int passesPerSecond) { runControl_.SetSpeed(passesPerSecond); }

  // The picture in the byte order of a browser's image data (red, green, blue,
  // alpha), when it has changed since it was last taken; nothing otherwise.
  const std::uint8_t* TakeChangedPicture();

  // Passes begun since the page was opened, however often the field was cleared.
  std::int64_t PassesBegun() const { return passesBegun_; }
  const Simulation& PageSimulation() const { return simulation_; }

  // For tests and measurements only: hold the run in the pump of the given pass, so
  // that exactly that many passes have been made; and store a cell's bytes in the
  // pump of a given pass, before its source drive.
  void HoldAtPass(std::int64_t pass) { holdPasses_.push_back(pass); }
  void SetCellAtPass(std::int64_t pass, GridIndex grid, int column, int row, Real6 value);

 private:
  struct CellChange {
    std::int64_t pass;
    GridIndex grid;
    int column;
    int row;
    Real6 value;
  };

  // Raises every queued action in order, each inside the dispatch boundary that
  // reports a failure escaping its handler.
  void RaiseQueued();
  void Raise(const PageEvent& event);
  void Handle(const PageEvent& event);
  void ApplyTestChanges();

  // RunHost: the run loop's view of the page.
  void PumpEvents() override;
  void PumpEventsUntil(PassPacer::Clock::time_point due) override;
  void ShowHolding(bool holding) override;
  Canvas& ImageCanvas() override { return canvas_; }
  void ImageChanged() override { pictureChanged_ = true; }

  // Controls: the values of the page's controls, as the pump last set them.
  int SliderPosition() const override { return sliderPosition_; }
  int SourceKind() const override { return sourceKind_; }
  int TubeWidthSelection() const override { return tubeWidthSelection_; }
  bool ProfileChecked() const override { return profileChecked_; }

  PageBrowser& browser_;
  Simulation simulation_;
  RunControl runControl_;
  Picture picture_;
  Canvas canvas_;
  std::vector<std::uint32_t> shownPixels_;
  bool pictureChanged_ = false;
  std::deque<PageEvent> queue_;
  // Until when the slice of passes in progress runs before the browser's next turn.
  double sliceEnd_ = 0;

  int sliderPosition_ = 50;
  int sourceKind_ = SourceKindDipole;
  int tubeWidthSelection_ = 3;
  bool profileChecked_ = true;
  int multiplierItem_ = 0;

  std::int64_t passesBegun_ = 0;
  std::vector<std::int64_t> holdPasses_;
  std::vector<CellChange> cellChanges_;
};
