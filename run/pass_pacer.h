#pragma once
// How fast a run goes: flat out, one pass after another, or paced to a number of
// passes per second. A paced pass is due a whole period after the one before it,
// counted from where the pacing began, so that late wake-ups do not slow the
// average; a run that has fallen far behind (a long handler, a modal box) starts
// counting afresh instead of making up the passes in a burst. Qt-free; the clock
// can be replaced, so the pacing is tested without waiting.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

// Passes per second; FullSpeed for no pacing at all, the default.
inline constexpr int FullSpeed = 0;
// The speeds a user can choose, the default first.
inline constexpr std::array<int, 4> RunSpeeds = {FullSpeed, 1000, 300, 60};

class PassPacer {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  explicit PassPacer(Now now = Clock::now) : now_(std::move(now)) {}

  // FullSpeed or a rate from 1 to 1,000,000 passes per second; any other is refused
  // with std::out_of_range and changes nothing. A new rate is counted from the pass
  // that follows.
  void SetSpeed(int passesPerSecond);
  int Speed() const { return speed_; }
  bool Paced() const { return speed_ != FullSpeed; }

  // The first pass of a run is due at once.
  void StartRun() { counting_ = false; }
  // When the next pass is due; called once at the head of every pass. At full speed
  // it is always now.
  Clock::time_point NextPassDue();

 private:
  Clock::duration Lag(std::int64_t passes) const;
  Clock::duration LagLimit() const;

  Now now_;
  int speed_ = FullSpeed;
  // Whether passes are being counted from origin_; the next one is due `passes_`
  // periods after it.
  bool counting_ = false;
  Clock::time_point origin_{};
  std::int64_t passes_ = 0;
};
