#pragma once
// The tests' reference for the source's sine, computed independently of the program:
// MPFR's own sine, correctly rounded at a wide precision, then rounded to the 64-bit
// significand, nearest with ties to even. The second rounding is exact wherever the
// wide result's error cannot straddle a 64-bit halfway point; that is checked, and
// the wide precision doubles until it holds. Also: the Real6 phases the tests sample,
// and the comparison of the program's sine with the reference on them.

// mpfr.h declares its intmax_t conversions only when <cstdint> comes first.
#include <cstdint>
// clang-format off
#include <mpfr.h>
// clang-format on

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>

#include "core/extended.h"
#include "core/real6.h"
#include "core/sine.h"

static_assert(sizeof(unsigned long) == sizeof(std::uint64_t), "a significand fits one ulong");

inline bool operator==(const ExtendedBits& a, const ExtendedBits& b) {
  return a.significand == b.significand && a.signAndExponent == b.signAndExponent;
}
inline void PrintTo(const ExtendedBits& bits, std::ostream* out) {
  *out << std::hex << bits.signAndExponent << ':' << bits.significand << std::dec;
}

// x rounded to 64 bits. x is finite.
inline void RoundedReferenceSine(double x, mpfr_ptr rounded) {
  mpfr_t argument, wide;
  mpfr_init2(argument, 53);
  mpfr_set_d(argument, x, MPFR_RNDN);
  for (mpfr_prec_t bits = 256;; bits *= 2) {
    mpfr_init2(wide, bits);
    mpfr_sin(wide, argument, MPFR_RNDN);  // within half a unit of `bits`
    if (mpfr_zero_p(wide) || mpfr_can_round(wide, bits, MPFR_RNDN, MPFR_RNDN, 64)) break;
    mpfr_clear(wide);
  }
  mpfr_set(rounded, wide, MPFR_RNDN);
  mpfr_clears(argument, wide, static_cast<mpfr_ptr>(nullptr));
}

// sin x in the two fields of the extended format. x is finite.
inline ExtendedBits ReferenceSine(double x) {
  mpfr_t rounded;
  mpfr_init2(rounded, 64);
  RoundedReferenceSine(x, rounded);
  const std::uint16_t sign = mpfr_signbit(rounded) ? ExtendedSignBit : 0;
  ExtendedBits bits{0, sign};
  if (!mpfr_zero_p(rounded)) {
    mpz_t significand;
    mpz_init(significand);
    // rounded = significand * 2^scale, the significand of 64 bits.
    const mpfr_exp_t scale = mpfr_get_z_2exp(significand, rounded);
    mpz_abs(significand, significand);
    bits.significand = mpz_get_ui(significand);
    bits.signAndExponent = static_cast<std::uint16_t>(sign | (scale + 63 + ExtendedExponentBias));
    mpz_clear(significand);
  }
  mpfr_clear(rounded);
  return bits;
}

// Real6 phases: uniform over [0, top), and with a uniform exponent from 2^-128 to
// below 2^20, each cut to its 40 significant bits.
class PhaseSampler {
 public:
  explicit PhaseSampler(std::uint64_t seed) : random_(seed) {}

  double Uniform(double top) {
    return Real6Value(StoreReal6(std::uniform_real_distribution<double>(0, top)(random_)));
  }
  double AnyExponent() {
    const int exponent = std::uniform_int_distribution<int>(1, Real6ExponentBias + 19)(random_);
    return Real6Value(PackReal6(false, exponent, random_() & Real6FractionMask));
  }

 private:
  std::mt19937_64 random_;
};

// The program's sine against the reference on `pairs` pairs of sampled phases: one
// spread evenly over what a long run reaches, one of any exponent a Real6 phase below
// 2^20 can have. Stops at the first that differs.
inline void ExpectReferenceOnSampledPhases(std::uint64_t seed, int pairs) {
  PhaseSampler sampler(seed);
  for (int sample = 0; sample < pairs; ++sample) {
    for (const double phase : {sampler.Uniform(40000), sampler.AnyExponent()})
      ASSERT_EQ(CorrectlyRoundedSine(phase), ReferenceSine(phase)) << std::hexfloat << phase;
  }
}
