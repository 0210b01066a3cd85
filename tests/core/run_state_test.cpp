/*
 * Checks the values a new RunState starts with, and that the step counter wraps at 16 bits instead
 * of stopping or overflowing.
 */
#include "core/run_state.h"

#include <gtest/gtest.h>

#include "tests/support/real6_bytes.h"
#include "tests/support/significant_digits.h"

namespace {

TEST(RunState, StartsWithTheProgramConstantsAndCounters) {
  const RunState state;
  EXPECT_TRUE(AgreesTo(9, LoadReal6(state.PiConst), "3.14159265"));
  // A Real6 keeps 40 significant bits, about 12 decimal digits, which limits how closely these can
  // be compared.
  EXPECT_TRUE(AgreesTo(12, LoadReal6(state.DeltaT), "0.0900000000000318323"));
  EXPECT_TRUE(AgreesTo(12, LoadReal6(state.LaplaceDivisor), "0.0050000000000025579"));
  EXPECT_EQ(state.SourceColumn, 13);
  EXPECT_EQ(state.SourceRow, 12);
  EXPECT_EQ(state.WallRowLow, 10);
  EXPECT_EQ(state.WallRowHigh, 14);
  EXPECT_TRUE(state.Holding);
  EXPECT_EQ(state.FreqMultiplier, 1);
  EXPECT_EQ(state.StepCount, 0);
  EXPECT_EQ(state.ScaleCount, 0);
  for (const Real6 zero : {state.FrameMax, state.DisplayScale, state.Phase, state.PhaseStep})
    EXPECT_EQ(zero, Real6Zero);
}

TEST(RunState, StepCountWrapsInSixteenBitTwosComplement) {
  EXPECT_EQ(WrappingIncrement(0), 1);
  EXPECT_EQ(WrappingIncrement(32767), -32768);
  EXPECT_EQ(WrappingIncrement(-1), 0);
  std::int16_t count = 0;
  // 65536 is 2^16: the count climbs to 32767, drops to -32768 and climbs back through -1 to 0.
  for (int pass = 0; pass < 65536; ++pass) count = WrappingIncrement(count);
  EXPECT_EQ(count, 0) << "65536 passes bring the count back to 0";
}

}  // namespace
