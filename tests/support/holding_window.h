#pragma once
// A host of the window's logic for tests: each run it starts is held in the pump of
// its pass `holdAt`, as a person's click on "Hold" would; it shows and says nothing
// unless a test's own host adds to it.

#include "canvas/canvas.h"
#include "canvas/picture.h"
#include "window/main_window_logic.h"
#include "window/window_host.h"

class HoldingWindow : public WindowHost {
 public:
  void PumpEvents() override {
    if (++passes == holdAt) logic->ToggleRun();
    InPump();
  }
  void PumpEventsUntil(PassPacer::Clock::time_point) override { PumpEvents(); }
  void ShowRunButton(const RunButtonView&) override {}
  void Speak(const WindowNotice&) override {}
  Canvas& PictureCanvas() override { return canvas; }
  void PictureChanged() override {}

  // Starts the run and holds it after that many passes.
  void Run(int count) {
    passes = 0;
    holdAt = count;
    logic->ToggleRun();
  }

  MainWindowLogic* logic = nullptr;
  int passes = 0;
  int holdAt = 0;
  Picture picture;
  Canvas canvas{picture};

 protected:
  virtual void InPump() {}
};
