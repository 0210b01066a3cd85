#include "core/fpu_mode.h"

#include <gtest/gtest.h>

#include <cfenv>

// The double twins of the time step and the field map assume round to nearest,
// whichever backend computes the extended values.
TEST(FpuMode, RestoresRoundToNearestAfterALibraryChangedIt) {
  ASSERT_EQ(std::fesetround(FE_TOWARDZERO), 0);
  volatile double one = 1.0;
  const double truncatedTenth = one / 10.0;
  SetExtendedPrecisionMode();
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  EXPECT_GT(one / 10.0, truncatedTenth) << "1/10 rounds up to nearest, down toward zero";
}
