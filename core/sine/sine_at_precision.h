#pragma once
// One evaluation of the sine in MPFR's arithmetic at a fixed working precision, with
// a proven bound on its error and the rounding test that says whether the 64-bit
// result is fixed by it. The arguments are reduced by pi/2 exactly enough for any
// double. Every variable is sized once, at construction, for the largest double and
// later only narrowed, so that no evaluation allocates (mpfr_sin itself allocates its
// working storage on every call).
//
// The error bound and the rounding assume MPFR's default exponent range, which
// nothing in the program changes.

// mpfr.h declares its intmax_t conversions only when <cstdint> comes first.
#include <cstdint>
// clang-format off
#include <mpfr.h>
// clang-format on

#include <array>

class SineAtPrecision {
 public:
  // Series of more terms than this would need a larger error bound.
  static constexpr int MaxTerms = 40;

  // bits: the working precision, from 64 up to about 400 bits.
  explicit SineAtPrecision(mpfr_prec_t bits);
  ~SineAtPrecision();
  SineAtPrecision(const SineAtPrecision&) = delete;
  SineAtPrecision& operator=(const SineAtPrecision&) = delete;

  // Sets `rounded` (of any precision up to the working one) to sin(magnitude),
  // correctly rounded to nearest, when this precision decides that rounding, and
  // returns whether it did. magnitude: a positive double, exactly held.
  bool Evaluate(mpfr_srcptr magnitude, mpfr_ptr rounded);

 private:
  using Coefficients = std::array<__mpfr_struct, MaxTerms>;

  // magnitude - n * pi/2 into reduced_, with n modulo 4; returns the exponent of a
  // bound on the reduction's error, or MPFR's emin when it is exact.
  mpfr_exp_t Reduce(mpfr_srcptr magnitude, long& quadrant);
  // sin or cos of reduced_ into sum_, by Horner's rule in its square.
  void Series(const Coefficients& coefficients, bool timesArgument);

  mpfr_prec_t bits_;
  int terms_;
  mpfr_t halfPi_;                    // pi/2 to every bit a reduction can use
  mpfr_t halfPiNeeded_;              // pi/2 to the bits this argument needs
  mpfr_t quotient_;                  // n, the integer nearest magnitude / (pi/2) or its neighbour
  mpfr_t quarter_;                   // n / 4, to read n modulo 4
  mpfr_t product_;                   // n * pi/2, exactly
  mpfr_t reduced_;                   // the reduced argument, within +-0.8
  mpfr_t square_;                    // its square
  mpfr_t sum_;                       // the series
  Coefficients sineCoefficients_;    // (-1)^k / (2k + 1)!
  Coefficients cosineCoefficients_;  // (-1)^k / (2k)!
};
