// When each pass of a run is due, on a clock the test moves by hand.

#include "run/pass_pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = PassPacer::Clock;

class Pacing : public testing::Test {
 protected:
  // Offsets from the start at which the next passes are due, each pass taking
  // `work` before it asks.
  std::vector<Clock::duration> Dues(int passes, Clock::duration work) {
    std::vector<Clock::duration> dues;
    for (int pass = 0; pass < passes; ++pass) {
      const Clock::time_point due = pacer.NextPassDue();
      dues.push_back(due - start);
      now = std::max(now, due) + work;
    }
    return dues;
  }

  const Clock::time_point start = Clock::time_point{} + 1h;
  Clock::time_point now = start;
  PassPacer pacer{[this] { return now; }};
};

TEST_F(Pacing, FullSpeedMakesEveryPassDueAtOnce) {
  EXPECT_FALSE(pacer.Paced());
  EXPECT_EQ(pacer.Speed(), FullSpeed);
  EXPECT_EQ(Dues(3, 250us), (std::vector<Clock::duration>{0us, 250us, 500us}));
}

// 300 per second does not divide a second into whole nanoseconds; the dues are
// counted from the first pass, so they never drift from the rate.
TEST_F(Pacing, APacedRunIsDueAWholePeriodAfterItsFirstPassWithoutDrift) {
  pacer.SetSpeed(300);
  const std::vector<Clock::duration> dues = Dues(301, 100us);
  EXPECT_EQ(dues[0], 0ns);
  EXPECT_EQ(dues[1], 3'333'333ns);
  EXPECT_EQ(dues[2], 6'666'666ns);
  EXPECT_EQ(dues[300], 1s) << "300 passes take exactly a second";
}

TEST_F(Pacing, AWakeUpLateByLessThanTheLimitIsMadeUpByTheNextPass) {
  pacer.SetSpeed(1000);
  pacer.NextPassDue();
  EXPECT_EQ(pacer.NextPassDue() - start, 1ms);
  now = start + 1ms + 1500us;  // the wait for the second pass ended 1.5 ms late
  EXPECT_EQ(pacer.NextPassDue() - start, 2ms) << "the third pass is due at its count";
  EXPECT_EQ(pacer.NextPassDue() - start, 3ms);
}

TEST_F(Pacing, ARunFarBehindStartsCountingAfreshInsteadOfMakingUpABurst) {
  pacer.SetSpeed(60);
  pacer.NextPassDue();
  now = start + 1s;  // a modal box held the pass for a second
  EXPECT_EQ(pacer.NextPassDue(), now) << "due at once, not 59 passes in a row";
  const Clock::time_point restart = now;
  EXPECT_EQ(pacer.NextPassDue() - restart, 16'666'666ns);
}

TEST_F(Pacing, ANewRunAndANewSpeedCountFromTheLastPass) {
  pacer.SetSpeed(1000);
  Dues(3, 0us);  // due at 0, 1 and 2 ms
  pacer.SetSpeed(60);
  EXPECT_EQ(pacer.NextPassDue() - start, 2ms + 16'666'666ns);

  now = start + 10s;
  pacer.StartRun();
  EXPECT_EQ(pacer.NextPassDue(), now) << "a run starts with its first pass";

  pacer.SetSpeed(FullSpeed);
  EXPECT_EQ(pacer.NextPassDue(), now);
  pacer.SetSpeed(1000);
  EXPECT_EQ(pacer.NextPassDue(), now) << "pacing begins with the pass after the change";
  EXPECT_EQ(pacer.NextPassDue() - now, 1ms);
}

TEST_F(Pacing, RefusesASpeedOutsideItsRangeAndKeepsTheOneItHas) {
  pacer.SetSpeed(300);
  for (const int refused : {-1, -300, 1'000'001}) {
    EXPECT_THROW(pacer.SetSpeed(refused), std::out_of_range) << refused;
    EXPECT_EQ(pacer.Speed(), 300);
  }
}

}  // namespace
