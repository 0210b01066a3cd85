// Division of software extended values.

#include "core/extended_soft/extended_soft_round_pack.h"
#include "core/extended_soft/extended_soft_wide.h"

// The dividend's significand, placed 63 or 64 bits up so that the quotient lands in
// [2^63, 2^64), divided by the divisor's: the remainder then says on which side of
// the half the rest of the quotient lies, which is all the rounding needs.
SoftExtended operator/(SoftExtended a, SoftExtended b) {
  using namespace soft_extended_detail;
  const bool negative = a.Negative() != b.Negative();
  if (b.IsZero()) RaiseOutOfRange();
  if (a.IsZero()) return SoftExtended::FromBits(Pack(negative, 0, 0));
  int exponent = a.BiasedExponent() - b.BiasedExponent() + ExtendedExponentBias;
  const std::uint64_t dividend = a.Significand();
  const std::uint64_t divisor = b.Significand();
  WideQuotient division{};
  if (dividend >= divisor) {
    division = wide::Divide(dividend >> 1, dividend << 63, divisor);
  } else {
    division = wide::Divide(dividend, 0, divisor);
    --exponent;
  }
  const std::uint64_t remainder = division.remainder;
  const std::uint64_t rest = divisor - remainder;  // the remainder's distance to the next step
  std::uint64_t extra = 0;
  if (remainder != 0) {
    extra = remainder == rest ? HalfOfLastBit : remainder > rest ? HalfOfLastBit + 1 : 1;
  }
  return RoundAndPack(negative, exponent, division.quotient, extra);
}
