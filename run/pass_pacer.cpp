#include "run/pass_pacer.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int HighestSpeed = 1'000'000;

// A paced run more than this far behind its count starts counting afresh: beyond a
// few periods of a slow wake-up, making the passes up would show as a burst.
constexpr std::chrono::milliseconds ShortestLagLimit{20};
constexpr int PeriodsOfLag = 2;

}  // namespace

void PassPacer::SetSpeed(int passesPerSecond) {
  if (passesPerSecond != FullSpeed && (passesPerSecond < 1 || passesPerSecond > HighestSpeed))
    throw std::out_of_range("a speed is full or 1 to 1,000,000 passes per second");
  if (passesPerSecond == speed_) return;
  // The pass after the change is due one new period after the last one.
  if (counting_) {
    origin_ += Lag(passes_);
    passes_ = 0;
  }
  speed_ = passesPerSecond;
}

// The periods are summed exactly, in whole nanoseconds from the origin, so that a
// rate such as 300 per second keeps its average however long it runs.
PassPacer::Clock::duration PassPacer::Lag(std::int64_t passes) const {
  if (!Paced()) return Clock::duration::zero();
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::nanoseconds(passes * 1'000'000'000 / speed_));
}

PassPacer::Clock::duration PassPacer::LagLimit() const {
  return std::max<Clock::duration>(ShortestLagLimit, Lag(PeriodsOfLag));
}

PassPacer::Clock::time_point PassPacer::NextPassDue() {
  const Clock::time_point now = now_();
  if (!Paced() || !counting_) {
    counting_ = Paced();
    origin_ = now;
    passes_ = 0;
    return now;
  }
  ++passes_;
  const Clock::time_point due = origin_ + Lag(passes_);
  if (now - due <= LagLimit()) return due;
  origin_ = now;
  passes_ = 0;
  return now;
}
