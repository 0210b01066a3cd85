/*
 * Calls SetExtendedPrecisionMode before GoogleTest starts, so the tests begin under it.
 */
#include <gtest/gtest.h>

#include "core/fpu_mode.h"

int main(int argc, char** argv) {
  SetExtendedPrecisionMode();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
