#include "core/real6.h"

namespace real6_detail {

// Straight from the rule, on the 80-bit layout: the exponent k of x, the 64-bit
// significand with its explicit integer bit, kept to 40 bits plus the first dropped
// one.
double NarrowExactly(Extended x) {
  const ExtendedBits bits = ToBits(x);
  const int biased = bits.signAndExponent & ExtendedExponentMask;
  if (biased == ExtendedExponentMask) RaiseFloatingPointOverflow();
  int k = biased - ExtendedExponentBias;
  if (bits.significand == 0 || k + Real6ExponentBias <= 0) return 0.0;

  std::uint64_t kept = (bits.significand >> 24) + ((bits.significand >> 23) & 1);
  if (kept >> 40) {
    kept >>= 1;
    ++k;
  }
  if (k + Real6ExponentBias > 255) RaiseFloatingPointOverflow();
  const bool negative = (bits.signAndExponent & ExtendedSignBit) != 0;
  return Real6Value(PackReal6(negative, k + Real6ExponentBias, kept));
}

}  // namespace real6_detail
