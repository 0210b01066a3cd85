#include "core/sine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "core/sine/sine_at_precision.h"
#include "core/sine/sine_double_double.h"
#include "tests/support/reference_sine.h"

namespace {

// Real6 phases whose sine lies nearest a halfway point between two 64-bit
// significands, where a sine a few bits less accurate than it claims rounds the wrong
// way. Below 2^-20 the sine is x - x^3/6 + x^5/120 to far more than 64 bits; where
// x^3/6 is exactly half a unit of x's last place, only x^5/120 keeps the sine off the
// halfway point. The other tiny phases were found by asking MPFR at 256 bits about
// every phase near where x^3/6 crosses a halfway point (exponents -32 to -21); those
// from 1 to 2^20 among some 3 * 10^10 phases, in runs of 1024 neighbours whose sines
// were followed by their finite differences from a start taken with MPFR. Each row
// gives the distance from the halfway point in units of the sine's last place.
const double HardPhases[] = {
    0x1.8p-30,           // 2^-61.0: x^3/6 is 4.5 units; only the second precision decides
    0x1.2p-27,           // 2^-51.1: x^3/6 is 121.5 units
    0x1.ep-27,           // 2^-47.4: x^3/6 is 562.5 units
    0x1.fd51bf206ap-30,  // 2^-43.3
    0x1.2a6ac02f58p-21,  // 2^-43.2
    0x1.d12ed0af1ap-32,  // 2^-43.0: x^3/6 about half a unit
    0x1.3bacd6562p-30,   // 2^-42.1
    0x1.250bfe1b08p-31,  // 2^-42.0: x^3/6 about half a unit
    0x1.33e6d5752ep-25,  // 2^-41.5
    0x1.ec9baf60bap-30,  // 2^-41.1
    0x1.7bdd0dea28p+15,  // 2^-35.0: the nearest of the phases from 1 to 2^20
    0x1.6fac33e47p+15,   // 2^-34.6
    0x1.2fe49b2e5p+8,    // 2^-32.9
    0x1.694ed2b8dap+19,  // 2^-32.9
    0x1.2055283056p+19,  // 2^-32.8
    0x1.e739caea5ap+7,   // 2^-32.5
};

// How far sin x lies from the nearest halfway point, in units of its last place.
double DistanceFromHalfway(double x) {
  mpfr_t argument, sine;
  mpfr_init2(argument, 53);
  mpfr_init2(sine, 256);
  mpfr_set_d(argument, x, MPFR_RNDN);
  mpfr_sin(sine, argument, MPFR_RNDN);
  mpfr_abs(sine, sine, MPFR_RNDN);
  mpfr_mul_2si(sine, sine, 64 - mpfr_get_exp(sine), MPFR_RNDN);
  mpfr_frac(sine, sine, MPFR_RNDN);
  mpfr_sub_d(sine, sine, 0.5, MPFR_RNDN);
  const double distance = std::fabs(mpfr_get_d(sine, MPFR_RNDN));
  mpfr_clears(argument, sine, static_cast<mpfr_ptr>(nullptr));
  return distance;
}

TEST(CorrectlyRoundedSine, AgreesWithTheReferenceOnThePhasesHardestToRound) {
  for (const double phase : HardPhases) {
    ASSERT_EQ(Real6Value(StoreReal6(phase)), phase) << "not a Real6: " << std::hexfloat << phase;
    ASSERT_LT(DistanceFromHalfway(phase), 0x1p-32) << "not hard: " << std::hexfloat << phase;
    EXPECT_EQ(CorrectlyRoundedSine(phase), ReferenceSine(phase)) << std::hexfloat << phase;
    EXPECT_EQ(CorrectlyRoundedSine(-phase), ReferenceSine(-phase)) << std::hexfloat << -phase;
  }
}

// The double nearest k pi/2: the reduction cancels all but a few of its bits.
double DoubleNearQuarterTurns(long k) {
  mpfr_t turns;
  mpfr_init2(turns, 256);
  mpfr_const_pi(turns, MPFR_RNDN);
  mpfr_mul_si(turns, turns, k, MPFR_RNDN);
  mpfr_div_2ui(turns, turns, 1, MPFR_RNDN);
  const double nearest = mpfr_get_d(turns, MPFR_RNDN);
  mpfr_clear(turns);
  return nearest;
}

// The Real6 phase nearest k pi/2, where the reduction cancels most bits.
double Real6NearQuarterTurns(int k) { return Real6Value(StoreReal6(DoubleNearQuarterTurns(k))); }

TEST(CorrectlyRoundedSine, AgreesWithTheReferenceAtTheEdges) {
  const double edges[] = {
      0x1p-1074,           // the smallest double: sin x is x
      0x1p-128,            // the smallest Real6
      0x1.fffffffffep-33,  // x^3/6 below half a unit: still x
      0x1p-20,             // x^3/6 shifts the last bits
      0.78,                // just below where reduction starts
      0.7853981633974483,  // pi/4
      Real6NearQuarterTurns(1),
      Real6NearQuarterTurns(2),
      Real6NearQuarterTurns(3),
      Real6NearQuarterTurns(4),
      Real6NearQuarterTurns(25001),  // about the phase of a million passes
      Real6NearQuarterTurns(667544),
      39269.90625,
      0x1p20,
      0x1.0000000002p20,  // just above 2^20
      0x1p40,
      6381956970095103 * 0x1p797,  // the double nearest a multiple of pi/2
      1e300,
      std::numeric_limits<double>::max(),
  };
  for (const double x : edges) {
    EXPECT_EQ(CorrectlyRoundedSine(x), ReferenceSine(x)) << std::hexfloat << x;
    EXPECT_EQ(CorrectlyRoundedSine(-x), ReferenceSine(-x)) << std::hexfloat << -x;
  }
}

TEST(CorrectlyRoundedSine, KeepsTheSignOfZero) {
  EXPECT_EQ(CorrectlyRoundedSine(0.0), (ExtendedBits{0, 0}));
  EXPECT_EQ(CorrectlyRoundedSine(-0.0), (ExtendedBits{0, ExtendedSignBit}));
}

TEST(CorrectlyRoundedSine, GivesANaNThatNoStoreAcceptsForInfinitiesAndNaNs) {
  for (const double x :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    const ExtendedBits bits = CorrectlyRoundedSine(x);
    EXPECT_EQ(bits.signAndExponent & ExtendedExponentMask, ExtendedExponentMask) << x;
    EXPECT_NE(bits.significand << 1, 0u) << x;  // a NaN, not an infinity
    EXPECT_THROW(StoreReal6(ExtendedFromBits(bits)), FloatingPointOverflow) << x;
  }
}

TEST(CorrectlyRoundedSine, AgreesWithTheReferenceOnSampledPhases) {
  ExpectReferenceOnSampledPhases(20261222, 10000);
}

// The quick stage in pairs of doubles declines where its bound, 2^-99 of the sine
// (2^-36 to 2^-35 units of its last place), reaches a halfway point. Besides the hard
// phases: the tiny phases x = 3b 2^-29, b odd, where x^3/6 is 4.5 b^3 units, so that
// only x^5/120, from 2^-40 to 2^-35 units as b runs from 11 to 21, keeps the sine off a
// halfway point.
TEST(DoubleDoubleSine, DeclinesWithinItsBoundOfAHalfwayPointAndDecidesBeyondIt) {
  std::vector<double> phases(std::begin(HardPhases), std::end(HardPhases));
  for (int b = 11; b <= 21; b += 2) phases.push_back(std::ldexp(3 * b, -29));
  int inside = 0;
  int outside = 0;
  for (const double phase : phases) {
    const double distance = DistanceFromHalfway(phase);
    for (const double x : {phase, -phase}) {
      const std::optional<ExtendedBits> quick = DoubleDoubleSine(x);
      if (distance < 0x1p-37) {
        ++inside;
        EXPECT_FALSE(quick) << std::hexfloat << x;
      } else if (distance > 0x1p-34) {
        ++outside;
        EXPECT_TRUE(quick) << std::hexfloat << x;
      }
      if (quick) {
        EXPECT_EQ(*quick, ReferenceSine(x)) << std::hexfloat << x;
      }
    }
  }
  EXPECT_GT(inside, 0);
  EXPECT_GT(outside, 0);
}

// Over the phases the program meets, any double below 2^20, and the doubles nearest
// multiples of pi/2, the quick stage decides nearly every sine, and rightly.
TEST(DoubleDoubleSine, DecidesNearlyEveryPhaseRightly) {
  PhaseSampler sampler(20261223);
  std::mt19937_64 random(20261223);
  constexpr int Samples = 40000;
  int declined = 0;
  for (int sample = 0; sample < Samples; ++sample) {
    const double anyDouble = std::uniform_real_distribution<double>(0, 0x1p20)(random);
    const long turns = std::uniform_int_distribution<long>(1, 667544)(random);
    for (const double x : {sampler.Uniform(40000), anyDouble, DoubleNearQuarterTurns(turns)}) {
      const std::optional<ExtendedBits> quick = DoubleDoubleSine(x);
      if (!quick) {
        ++declined;
        continue;
      }
      ASSERT_EQ(*quick, ReferenceSine(x)) << std::hexfloat << x;
    }
  }
  EXPECT_LT(declined, 3 * Samples / 1000);
}

// Counts the blocks MPFR and GMP allocate, through GMP's memory hooks.
std::size_t gmpAllocations = 0;
void* CountedAllocate(std::size_t size) {
  ++gmpAllocations;
  return std::malloc(size);
}
void* CountedReallocate(void* block, std::size_t, std::size_t size) {
  ++gmpAllocations;
  return std::realloc(block, size);
}
void CountedFree(void* block, std::size_t) { std::free(block); }

TEST(CorrectlyRoundedSine, AllocatesNothingOnceSetUp) {
  CorrectlyRoundedSine(1.0);
  void* (*allocate)(std::size_t) = nullptr;
  void* (*reallocate)(void*, std::size_t, std::size_t) = nullptr;
  void (*release)(void*, std::size_t) = nullptr;
  mp_get_memory_functions(&allocate, &reallocate, &release);
  mp_set_memory_functions(CountedAllocate, CountedReallocate, CountedFree);
  gmpAllocations = 0;
  for (const double x :
       {0x1p-1074, 0.5, 3.0, 39269.90625, 0x1p20, 1e300, std::numeric_limits<double>::max()})
    CorrectlyRoundedSine(x);
  mp_set_memory_functions(allocate, reallocate, release);
  EXPECT_EQ(gmpAllocations, 0u);
}

// At working precisions barely above the result's, the rounding test must decline
// often; whatever it does decide must be right, or its error bound is too small.
TEST(SineAtPrecision, DecidesOnlyWhatItsErrorBoundAllows) {
  mpfr_t magnitude, rounded, reference;
  mpfr_init2(magnitude, 53);
  mpfr_inits2(64, rounded, reference, static_cast<mpfr_ptr>(nullptr));
  int declined = 0;
  int decided = 0;
  for (const mpfr_prec_t bits : {64, 66, 70, 74, 78, 84}) {
    SineAtPrecision sine(bits);
    PhaseSampler sampler(bits);
    for (int sample = 0; sample < 3000; ++sample) {
      const double x = sample % 3 == 0   ? sampler.AnyExponent()
                       : sample % 3 == 1 ? sampler.Uniform(40000)
                                         : std::ldexp(sampler.Uniform(1), 1000);
      mpfr_set_d(magnitude, x, MPFR_RNDN);
      if (!sine.Evaluate(magnitude, rounded)) {
        ++declined;
        continue;
      }
      ++decided;
      RoundedReferenceSine(x, reference);
      ASSERT_TRUE(mpfr_equal_p(rounded, reference)) << bits << " bits, " << std::hexfloat << x;
    }
  }
  mpfr_clears(magnitude, rounded, reference, static_cast<mpfr_ptr>(nullptr));
  EXPECT_GT(declined, 0);
  EXPECT_GT(decided, 0);
}

}  // namespace
