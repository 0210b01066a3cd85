#pragma once
// What the window's logic needs of the program around it: the desktop's Qt window,
// the browser's page, or orvane-trace. Everything the three do alike is in the
// logic; a host only carries out these.

#include "canvas/canvas.h"
#include "run/pass_pacer.h"
#include "window/notices.h"

// The run button as the window shows it: its caption names what the next press
// does ("Run" while held, "Hold" while running); running is the state a screen
// reader is told. A failure that ends the run leaves the caption "Hold", since its
// next press holds, while nothing runs: stoppedByFailure tells it.
struct RunButtonView {
  const char* caption;
  bool running;
  bool stoppedByFailure = false;
};

class WindowHost {
 public:
  virtual ~WindowHost() = default;

  // Dispatches every pending event of the person to the logic's operations and
  // returns when none is left; the same, but waiting for events until the time
  // given. The run loop calls these at the head of each pass.
  virtual void PumpEvents() = 0;
  virtual void PumpEventsUntil(PassPacer::Clock::time_point due) = 0;

  virtual void ShowRunButton(const RunButtonView& view) = 0;
  // Tells a screen reader what just happened, wherever the focus is.
  virtual void Speak(const WindowNotice& notice) = 0;

  // The canvas the field is drawn on, and the mark that the picture changed after
  // the start-of-run reset or a pass, to be shown in the next pump.
  virtual Canvas& PictureCanvas() = 0;
  virtual void PictureChanged() = 0;
  // The logic has set the controls' values itself (a replayed session has taken
  // over); the host shows them as Values() gives them.
  virtual void ControlsChanged() {}
};
