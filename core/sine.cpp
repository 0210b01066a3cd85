#include "core/sine.h"

#include <cmath>

#include "core/sine/sine_at_precision.h"
#include "core/sine/sine_double_double.h"

// Pairs of doubles decide nearly every phase the program meets. Otherwise the sine is
// evaluated at a working precision well above the result's, on storage
// set up once per thread. When its rounding test cannot fix the 64-bit result, the
// evaluation runs again at a higher precision, and mpfr_sin, which allocates but is
// always right, settles what even that leaves open.

namespace {

constexpr mpfr_prec_t ResultBits = 64;
static_assert(ResultBits % GMP_NUMB_BITS == 0, "the result fills whole limbs");
// The first precision decides all but about one sine in 2^52; the second all but
// about one in 2^244.
constexpr mpfr_prec_t FirstBits = 128;
constexpr mpfr_prec_t SecondBits = 320;

// The x87 "real indefinite", the NaN the sine of an infinity or a NaN gives.
constexpr ExtendedBits ExtendedNaN{0xC000'0000'0000'0000, 0xFFFF};

// All of one thread's storage for the sine.
struct SineStorage {
  SineStorage() {
    mpfr_init2(magnitude, 53);
    mpfr_init2(rounded, ResultBits);
  }
  ~SineStorage() { mpfr_clears(magnitude, rounded, static_cast<mpfr_ptr>(nullptr)); }
  SineStorage(const SineStorage&) = delete;
  SineStorage& operator=(const SineStorage&) = delete;

  SineAtPrecision first{FirstBits};
  SineAtPrecision second{SecondBits};
  mpfr_t magnitude;
  mpfr_t rounded;  // the result, 64 bits
};

}  // namespace

ExtendedBits CorrectlyRoundedSine(double x) {
  if (!std::isfinite(x)) return ExtendedNaN;
  const std::uint16_t argumentSign = std::signbit(x) ? ExtendedSignBit : 0;
  if (x == 0) return {0, argumentSign};  // sin(+-0) = +-0

  if (const std::optional<ExtendedBits> quick = DoubleDoubleSine(x)) return *quick;

  thread_local SineStorage storage;
  mpfr_set_d(storage.magnitude, std::fabs(x), MPFR_RNDN);
  if (!storage.first.Evaluate(storage.magnitude, storage.rounded) &&
      !storage.second.Evaluate(storage.magnitude, storage.rounded))
    mpfr_sin(storage.rounded, storage.magnitude, MPFR_RNDN);  // never met so far

  // MPFR's value is 0.m * 2^E, the extended format's 1.m * 2^(E - 1); the 64 bits of
  // m, read from its limbs (lowest first) because MPFR's integer conversions allocate,
  // are the significand with its integer bit.
  const auto* limbs = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(storage.rounded));
  std::uint64_t significand = 0;
  for (int limb = 0; limb < ResultBits / GMP_NUMB_BITS; ++limb)
    significand |= static_cast<std::uint64_t>(limbs[limb]) << (limb * GMP_NUMB_BITS);
  const mpfr_exp_t exponent = mpfr_get_exp(storage.rounded);
  const std::uint16_t resultSign = mpfr_signbit(storage.rounded) ? ExtendedSignBit : 0;
  return {significand, static_cast<std::uint16_t>((argumentSign ^ resultSign) |
                                                  (exponent - 1 + ExtendedExponentBias))};
}
