// The pacing of the page's passes: slices at full speed, a schedule of whole passes
// per second otherwise, and no burst after a long stall.

#include "web/pass_pacing.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(PassPacing, FullSpeedRunsASliceThenGivesTheTurnSoon) {
  PassPacing pacing;
  pacing.TurnReturned(100);
  EXPECT_EQ(pacing.BeforePass(100).kind, BrowserTurn::Kind::None);
  EXPECT_EQ(pacing.BeforePass(107.9).kind, BrowserTurn::Kind::None);
  EXPECT_EQ(pacing.BeforePass(108).kind, BrowserTurn::Kind::Soon);
}

TEST(PassPacing, APacedPassWaitsForItsMomentAndALateOneRunsAtOnce) {
  PassPacing pacing;
  pacing.SetSpeed(100, 0);
  EXPECT_EQ(pacing.BeforePass(0).kind, BrowserTurn::Kind::None);  // due at 0
  const BrowserTurn wait = pacing.BeforePass(4);                  // the next at 10
  EXPECT_EQ(wait.kind, BrowserTurn::Kind::Delay);
  EXPECT_DOUBLE_EQ(wait.delay, 6);
  // Woken late at 35: the passes due at 10, 20 and 30 run back to back.
  for (int pass = 0; pass < 3; ++pass)
    EXPECT_EQ(pacing.BeforePass(35).kind, BrowserTurn::Kind::None);
  EXPECT_EQ(pacing.BeforePass(35).kind, BrowserTurn::Kind::Delay);
}

TEST(PassPacing, AScheduleFarBehindStartsAgainFromNow) {
  PassPacing pacing;
  pacing.SetSpeed(1000, 0);
  // A stall of 5 s: only the last 100 ms of passes are made up.
  int burst = 0;
  while (pacing.BeforePass(5000).kind == BrowserTurn::Kind::None) ++burst;
  EXPECT_EQ(burst, 101);
}

TEST(PassPacing, RefusesASpeedItDoesNotOfferAndKeepsItsOwn) {
  PassPacing pacing;
  pacing.SetSpeed(30, 0);
  for (const int speed : {-1, 2, 3000})
    EXPECT_THROW(pacing.SetSpeed(speed, 0), std::invalid_argument) << speed;
  EXPECT_EQ(pacing.Speed(), 30);
}

}  // namespace
