#include "core/sine/sine_at_precision.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Every finite double lies below 2^1024.
constexpr mpfr_prec_t LargestArgumentExponent = 1024;
// Bits of pi/2 kept beyond the quotient's integer part and the working precision:
// the error of the reduced argument then stays far below its last bit.
constexpr mpfr_prec_t ReductionGuardBits = 64;
// Below this no reduction is needed (pi/4 is 0.785...).
constexpr double UnreducedBound = 0.78;
// The reduced argument stays within this: pi/4, and a little more when the quotient
// rounds to the neighbouring integer.
constexpr double ReducedBound = 0.8;
// The series are cut where their first dropped term, at most 0.8^(2N) / (2N)!, lies
// below 2^-(bits + 3); as both terms alternate and shrink, the tail is smaller still.
constexpr int TailGuardBits = 4;
// The Horner evaluation of up to 40 terms rounds at most 3 * 40 + 4 times counting
// the coefficients and the square, and the alternating terms add up in magnitude to
// at most twice the value they give (cosh 0.8 / cos 0.8 < 2): below 2^8 units of the
// working precision. With the truncated tail and margin, below 2^10.
constexpr int SeriesErrorLog2 = 10;

int TermsFor(mpfr_prec_t bits) {
  const double limit = std::ldexp(1.0, -static_cast<int>(bits) - TailGuardBits);
  double term = 1.0;
  int terms = 1;
  for (; term >= limit; ++terms)
    term *= ReducedBound * ReducedBound / ((2.0 * terms - 1) * 2 * terms);
  if (terms > SineAtPrecision::MaxTerms)
    throw std::logic_error("sine series longer than its error bound allows");
  return terms;
}

}  // namespace

SineAtPrecision::SineAtPrecision(mpfr_prec_t bits) : bits_(bits), terms_(TermsFor(bits)) {
  const mpfr_prec_t halfPiBits = LargestArgumentExponent + bits + ReductionGuardBits;
  const mpfr_prec_t quotientBits = LargestArgumentExponent + 8;
  mpfr_init2(halfPi_, halfPiBits);
  mpfr_const_pi(halfPi_, MPFR_RNDN);
  mpfr_div_2ui(halfPi_, halfPi_, 1, MPFR_RNDN);
  mpfr_init2(halfPiNeeded_, halfPiBits);
  mpfr_init2(quotient_, quotientBits);
  mpfr_init2(quarter_, quotientBits);
  mpfr_init2(product_, quotientBits + halfPiBits);
  mpfr_inits2(bits, reduced_, square_, sum_, static_cast<mpfr_ptr>(nullptr));

  // Each coefficient is the reciprocal of a factorial, rounded twice.
  mpfr_t factorial;
  mpfr_init2(factorial, bits);
  for (int k = 0; k < MaxTerms; ++k) {
    mpfr_init2(&sineCoefficients_[k], bits);
    mpfr_init2(&cosineCoefficients_[k], bits);
    mpfr_fac_ui(factorial, 2 * k + 1, MPFR_RNDN);
    mpfr_si_div(&sineCoefficients_[k], k % 2 ? -1 : 1, factorial, MPFR_RNDN);
    mpfr_fac_ui(factorial, 2 * k, MPFR_RNDN);
    mpfr_si_div(&cosineCoefficients_[k], k % 2 ? -1 : 1, factorial, MPFR_RNDN);
  }
  mpfr_clear(factorial);
}

SineAtPrecision::~SineAtPrecision() {
  for (int k = 0; k < MaxTerms; ++k) {
    mpfr_clear(&sineCoefficients_[k]);
    mpfr_clear(&cosineCoefficients_[k]);
  }
  mpfr_clears(halfPi_, halfPiNeeded_, quotient_, quarter_, product_, reduced_, square_, sum_,
              static_cast<mpfr_ptr>(nullptr));
}

mpfr_exp_t SineAtPrecision::Reduce(mpfr_srcptr magnitude, long& quadrant) {
  quadrant = 0;
  if (mpfr_cmp_d(magnitude, UnreducedBound) <= 0) {
    mpfr_set(reduced_, magnitude, MPFR_RNDN);  // a double fits: exact
    return mpfr_get_emin();
  }
  // magnitude < 2^e, so n < 2^e: e + 8 bits hold the quotient to within 1/256,
  // enough to pick n or its neighbour.
  const mpfr_exp_t e = mpfr_get_exp(magnitude);
  const mpfr_prec_t quotientBits = e + 8;
  const mpfr_prec_t halfPiBits = e + bits_ + ReductionGuardBits;
  mpfr_set_prec(halfPiNeeded_, halfPiBits);
  mpfr_set(halfPiNeeded_, halfPi_, MPFR_RNDN);
  mpfr_set_prec(quotient_, quotientBits);
  mpfr_div(quotient_, magnitude, halfPiNeeded_, MPFR_RNDN);
  mpfr_rint(quotient_, quotient_, MPFR_RNDN);
  if (mpfr_zero_p(quotient_)) {
    mpfr_set(reduced_, magnitude, MPFR_RNDN);
    return mpfr_get_emin();
  }
  mpfr_set_prec(quarter_, quotientBits);
  mpfr_div_2ui(quarter_, quotient_, 2, MPFR_RNDN);
  mpfr_frac(quarter_, quarter_, MPFR_RNDN);
  quadrant = std::lround(mpfr_get_d(quarter_, MPFR_RNDN) * 4);

  mpfr_set_prec(product_, quotientBits + halfPiBits);
  mpfr_mul(product_, quotient_, halfPiNeeded_, MPFR_RNDN);  // exact at this precision
  mpfr_sub(reduced_, magnitude, product_, MPFR_RNDN);
  if (mpfr_zero_p(reduced_)) return mpfr_get_emax();  // cannot happen: refuse to decide
  // |halfPiNeeded - pi/2| < 2^(1 - halfPiBits), times n < 2^E(n); the subtraction's
  // rounding is half a unit of the reduced argument. Together below twice the larger.
  const mpfr_exp_t fromPi = mpfr_get_exp(quotient_) + 1 - halfPiBits;
  const mpfr_exp_t fromRounding = mpfr_get_exp(reduced_) - bits_ - 1;
  return std::max(fromPi, fromRounding) + 1;
}

void SineAtPrecision::Series(const Coefficients& coefficients, bool timesArgument) {
  mpfr_sqr(square_, reduced_, MPFR_RNDN);
  mpfr_set(sum_, &coefficients[terms_ - 1], MPFR_RNDN);
  for (int k = terms_ - 2; k >= 0; --k) {
    mpfr_mul(sum_, sum_, square_, MPFR_RNDN);
    mpfr_add(sum_, sum_, &coefficients[k], MPFR_RNDN);
  }
  if (timesArgument) mpfr_mul(sum_, sum_, reduced_, MPFR_RNDN);
}

bool SineAtPrecision::Evaluate(mpfr_srcptr magnitude, mpfr_ptr rounded) {
  long quadrant = 0;
  const mpfr_exp_t reductionError = Reduce(magnitude, quadrant);
  if (std::fabs(mpfr_get_d(reduced_, MPFR_RNDN)) > ReducedBound) return false;

  // sin(n pi/2 + r) is sin r, cos r, -sin r, -cos r as n is 0, 1, 2, 3 modulo 4.
  const bool cosine = quadrant % 2 != 0;
  Series(cosine ? cosineCoefficients_ : sineCoefficients_, !cosine);
  if (quadrant >= 2) mpfr_neg(sum_, sum_, MPFR_RNDN);

  // The error of the reduced argument passes to the sine at most unchanged, as
  // neither sine nor cosine grows faster than their argument; the series adds its own.
  const mpfr_exp_t exponent = mpfr_get_exp(sum_);
  const mpfr_exp_t fromSeries = exponent - bits_ + SeriesErrorLog2;
  const mpfr_exp_t bound = std::max(fromSeries, reductionError) + 1;
  if (!mpfr_can_round(sum_, exponent - bound, MPFR_RNDN, MPFR_RNDN, mpfr_get_prec(rounded)))
    return false;
  mpfr_set(rounded, sum_, MPFR_RNDN);
  return true;
}
