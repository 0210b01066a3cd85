#pragma once
// A window's logic driven as a person drives the window: actions at chosen passes,
// performed in the pump at the head of that pass while the run goes on, and others
// between runs while it is held. What it did is the session it saved.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/picture.h"
#include "window/field_hash.h"
#include "window/main_window_logic.h"

class LiveWindow final : public WindowHost {
 public:
  // In the pump of pass `pass` (counted from the window's opening).
  void At(std::int64_t pass, std::function<void(MainWindowLogic&)> act) {
    schedule.emplace(pass, std::move(act));
  }
  void HoldAt(std::int64_t pass) {
    At(pass, [](MainWindowLogic& running) { running.ToggleRun(); });
  }

  void PumpEvents() override {
    const auto [first, last] = schedule.equal_range(logic.PassesMade() + 1);
    for (auto act = first; act != last; ++act) act->second(logic);
  }
  void PumpEventsUntil(PassPacer::Clock::time_point) override { PumpEvents(); }
  void ShowRunButton(const RunButtonView&) override {}
  void Speak(const WindowNotice&) override {}
  Canvas& PictureCanvas() override { return canvas; }
  void PictureChanged() override {}

  std::multimap<std::int64_t, std::function<void(MainWindowLogic&)>> schedule;
  Picture picture;
  Canvas canvas{picture};
  MainWindowLogic logic{*this};
};

// Some minutes of a person's use, shortened: every control while the run goes on
// (a clear among them, so that the run goes on from StepCount 0 without a reset),
// a hold, actions while held, single steps, a multiplier that starts the run, and
// a clear while held before a run that so begins with the reset.
inline void UseForAWhile(LiveWindow& window) {
  window.At(150, [](MainWindowLogic& l) { l.MoveSlider(30); });
  window.At(150, [](MainWindowLogic& l) { l.MoveSlider(35); });
  window.At(300, [](MainWindowLogic& l) { l.SelectSource(0); });
  window.At(450, [](MainWindowLogic& l) { l.SelectTubeWidth(1); });
  window.At(600, [](MainWindowLogic& l) { l.SetProfileShown(false); });
  window.At(900, [](MainWindowLogic& l) { l.Clear(); });
  window.At(1100, [](MainWindowLogic& l) { l.SelectMultiplier(2); });
  window.At(1250, [](MainWindowLogic& l) { l.SelectTubeWidth(0); });
  window.HoldAt(1400);
  window.HoldAt(1700);
  window.HoldAt(1900);
  window.HoldAt(2500);
  window.logic.Activate();
  window.logic.MoveSlider(80);
  window.logic.SetProfileShown(true);
  for (int step = 0; step < 3; ++step) window.logic.StepOnePass();
  window.logic.SelectMultiplier(0);  // starts the run
  window.logic.SelectSource(1);
  window.logic.ToggleRun();
  window.logic.Clear();
  window.logic.SelectTubeWidth(2);
  window.logic.ToggleRun();
}
