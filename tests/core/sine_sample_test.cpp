#include <gtest/gtest.h>

#include "core/sine.h"
#include "tests/support/reference_sine.h"

namespace {

// A million phases: half spread evenly over what a long run reaches, half over every
// exponent a Real6 phase below 2^20 can have.
TEST(CorrectlyRoundedSine, AgreesWithTheReferenceOnAMillionSampledPhases) {
  PhaseSampler sampler(1000000);
  for (int sample = 0; sample < 500000; ++sample) {
    const double uniform = sampler.Uniform(40000);
    ASSERT_EQ(CorrectlyRoundedSine(uniform), ReferenceSine(uniform)) << std::hexfloat << uniform;
    const double anyExponent = sampler.AnyExponent();
    ASSERT_EQ(CorrectlyRoundedSine(anyExponent), ReferenceSine(anyExponent))
        << std::hexfloat << anyExponent;
  }
}

}  // namespace
