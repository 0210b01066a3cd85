/*
 * Decides before each pass whether it runs, yields or waits, by the slice's end at full speed and
 * by a due time otherwise.
 */
#include "web/pass_pacing.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

void PassPacing::SetSpeed(int passesPerSecond, double now) {
  if (passesPerSecond != FullSpeed && std::find(std::begin(PacedSpeeds), std::end(PacedSpeeds),
                                                passesPerSecond) == std::end(PacedSpeeds))
    throw std::invalid_argument("no such speed");
  speed_ = passesPerSecond;
  nextDue_ = now;
}

BrowserTurn PassPacing::BeforePass(double now) {
  if (speed_ == FullSpeed) {
    if (now < sliceEnd_) return {};
    return {BrowserTurn::Kind::Soon};
  }
  if (now < nextDue_) return {BrowserTurn::Kind::Delay, nextDue_ - now};
  // At 10 per second and due at 1000, a pass at 1030 sets 1100, not 1130.
  nextDue_ = std::max(nextDue_, now - CatchUpLimit) + 1000.0 / speed_;
  return {};
}
