// Multiplication of software extended values.

#include "core/extended_soft/extended_soft_round_pack.h"
#include "core/extended_soft/extended_soft_wide.h"

// The 128-bit product of two significands in [2^63, 2^64) lies in [2^126, 2^128):
// its top 64 bits, moved up one place when the top bit is clear, are the result's
// significand before rounding, and the 64 below them decide the rounding exactly.
SoftExtended operator*(SoftExtended a, SoftExtended b) {
  using namespace soft_extended_detail;
  const bool negative = a.Negative() != b.Negative();
  if (a.IsZero() || b.IsZero()) return SoftExtended::FromBits(Pack(negative, 0, 0));
  int exponent = a.BiasedExponent() + b.BiasedExponent() - ExtendedExponentBias;
  WideProduct product = wide::Multiply(a.Significand(), b.Significand());
  if ((product.high & ExtendedIntegerBit) != 0) {
    ++exponent;
  } else {
    product.high = (product.high << 1) | (product.low >> 63);
    product.low <<= 1;
  }
  return RoundAndPack(negative, exponent, product.high, product.low);
}
