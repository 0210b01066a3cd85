/*
 * Checks on the x87 unit itself that long double carries a 64-bit significand, and that
 * SetExtendedPrecisionMode brings back the control word after it was changed.
 */
#include "core/extended_x87/fpu_mode_x87.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/fpu_mode.h"

TEST(FpuModeX87, BuildComputesInTheEightyBitExtendedFormat) {
  EXPECT_EQ(std::numeric_limits<long double>::digits, 64);
  // 1 + 2^-63 only exists with a 64-bit significand.
  volatile long double one = 1.0L;
  volatile long double tiny = std::ldexp(1.0L, -63);
  EXPECT_NE(one + tiny, one);
}

TEST(FpuModeX87, RestoresFullPrecisionAndRoundToNearestAfterALibraryChangedThem) {
  const unsigned short doublePrecisionTowardZero = 0x0E7F;
  asm volatile("fldcw %0" : : "m"(doublePrecisionTowardZero));
  ASSERT_EQ(CurrentX87ControlWord(), doublePrecisionTowardZero);

  SetExtendedPrecisionMode();
  EXPECT_EQ(CurrentX87ControlWord(), ExtendedPrecisionControlWord);
  volatile long double one = 1.0L;
  // 1 + 1.5 * 2^-63 is halfway between 1 + 2^-63 and 1 + 2^-62; the second is even. Truncation
  // would give the first.
  EXPECT_EQ(one + std::ldexp(1.0L, -63) * 1.5L, one + std::ldexp(1.0L, -62))
      << "ties go to even at the 64th bit";
}
