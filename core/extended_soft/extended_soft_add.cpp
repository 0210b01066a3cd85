// Addition and subtraction of software extended values.

#include <bit>
#include <utility>

#include "core/extended_soft/extended_soft_round_pack.h"

namespace soft_extended_detail {
namespace {

// |a| + |b| with |a|'s exponent the larger: b's significand is shifted into line,
// and a carry out of the top moves the sum down one bit.
SoftExtended AddMagnitudes(bool negative, SoftExtended a, SoftExtended b) {
  int exponent = a.BiasedExponent();
  const Shifted aligned = ShiftRightJam(b.Significand(), exponent - b.BiasedExponent());
  std::uint64_t sum = a.Significand() + aligned.kept;
  std::uint64_t extra = aligned.extra;
  if (sum < aligned.kept) {
    extra = (sum << 63) | (extra >> 1) | (extra & 1);
    sum = (sum >> 1) | ExtendedIntegerBit;
    ++exponent;
  }
  return RoundAndPack(negative, exponent, sum, extra);
}

// |a| - |b| for |a| > |b|. With equal exponents the difference is exact and only
// needs normalising. One place apart it is exact too, in the 65 bits, and may lose
// any number of leading bits; further apart it loses at most one, and what was
// shifted out of b's significand stays folded into the lowest bit.
SoftExtended SubtractMagnitudes(bool negative, SoftExtended a, SoftExtended b) {
  int exponent = a.BiasedExponent();
  const int distance = exponent - b.BiasedExponent();
  if (distance == 0) {
    const std::uint64_t difference = a.Significand() - b.Significand();
    const int shift = std::countl_zero(difference);
    return RoundAndPack(negative, exponent - shift, difference << shift, 0);
  }
  const Shifted aligned = ShiftRightJam(b.Significand(), distance);
  std::uint64_t extra = 0 - aligned.extra;
  std::uint64_t difference = a.Significand() - aligned.kept - (aligned.extra != 0 ? 1 : 0);
  if (difference == 0) {
    difference = extra;
    extra = 0;
    exponent -= 64;
  }
  if (const int shift = std::countl_zero(difference); shift != 0) {
    difference = (difference << shift) | (extra >> (64 - shift));
    extra <<= shift;
    exponent -= shift;
  }
  return RoundAndPack(negative, exponent, difference, extra);
}

bool MagnitudeBelow(SoftExtended a, SoftExtended b) {
  return a.BiasedExponent() != b.BiasedExponent() ? a.BiasedExponent() < b.BiasedExponent()
                                                  : a.Significand() < b.Significand();
}

}  // namespace
}  // namespace soft_extended_detail

// Zeros first: x + 0 is x, the sum of two zeros is -0 only when both are, and equal
// magnitudes of opposite signs cancel to +0, as round to nearest has it.
SoftExtended operator+(SoftExtended a, SoftExtended b) {
  using namespace soft_extended_detail;
  if (b.IsZero())
    return a.IsZero() ? SoftExtended::FromBits(Pack(a.Negative() && b.Negative(), 0, 0)) : a;
  if (a.IsZero()) return b;
  if (a.Negative() == b.Negative()) {
    if (a.BiasedExponent() < b.BiasedExponent()) std::swap(a, b);
    return AddMagnitudes(a.Negative(), a, b);
  }
  if (MagnitudeBelow(a, b)) std::swap(a, b);
  if (!MagnitudeBelow(b, a)) return SoftExtended();
  return SubtractMagnitudes(a.Negative(), a, b);
}
