#pragma once
// When the run loop gives the browser its turn. At full speed the passes run in
// short slices, each followed by a turn of the browser as soon as it has handled
// what waits (input, and the display refresh that puts the picture on the canvas).
// At a paced speed each pass waits for its moment on a schedule of whole passes
// per second, and a pass that comes late runs at once, so the rate holds on
// average. Times are in milliseconds on the browser's clock.

inline constexpr int FullSpeed = 0;
// The passes per second offered beside full speed.
inline constexpr int PacedSpeeds[] = {1, 10, 30, 100, 300, 1000};

// What the pass about to begin must wait for first.
struct BrowserTurn {
  enum class Kind { None, Soon, Delay };
  Kind kind = Kind::None;
  double delay = 0;  // for Delay
};

class PassPacing {
 public:
  // FullSpeed, or one of PacedSpeeds; anything else is refused with
  // std::invalid_argument and changes nothing. The schedule restarts from now.
  void SetSpeed(int passesPerSecond, double now);
  int Speed() const { return speed_; }

  // Called once per pass, at the head of its pump. A pass that waited is due once
  // the wait is over: the caller then simply goes on.
  BrowserTurn BeforePass(double now);
  // The browser handed the turn back at `now`: a new slice begins.
  void TurnReturned(double now) { sliceEnd_ = now + SliceLength; }

 private:
  // Long enough that the turns cost little, short enough that an action waits
  // less than half a display refresh of 1/60 s for its pump.
  static constexpr double SliceLength = 8.0;
  // A schedule that has fallen further behind than this (a hidden tab, a slow
  // machine) is not caught up in a burst: it starts again from now.
  static constexpr double CatchUpLimit = 100.0;

  int speed_ = FullSpeed;
  double sliceEnd_ = 0;
  double nextDue_ = 0;
};
