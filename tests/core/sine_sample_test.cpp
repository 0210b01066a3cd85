#include <gtest/gtest.h>

#include "tests/support/reference_sine.h"

namespace {

// A million phases: half spread evenly over what a long run reaches, half over every
// exponent a Real6 phase below 2^20 can have.
TEST(CorrectlyRoundedSine, AgreesWithTheReferenceOnAMillionSampledPhases) {
  ExpectReferenceOnSampledPhases(1000000, 500000);
}

}  // namespace
