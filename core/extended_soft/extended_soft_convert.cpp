// The conversions out of software extended values: to the nearest double and to the
// nearest integer, and the one failure of the arithmetic.

#include <bit>
#include <limits>

#include "core/extended_soft/extended_soft_round_pack.h"
#include "core/failures.h"

namespace soft_extended_detail {

// The program's values lie so far inside the range that leaving it can only mean a
// fault; the run then stops with the failure a store beyond the range gives.
void RaiseOutOfRange() { RaiseFloatingPointOverflow(); }

namespace {

// significand * 2^-shift rounded to an integer, nearest and ties to even; shift from
// 1 to 127, and anything beyond the result's 64 bits is 0.
std::uint64_t RoundShifted(std::uint64_t significand, int shift) {
  const Shifted shifted = ShiftRightJam(significand, shift);
  return shifted.kept + (RoundsUp(shifted.kept, shifted.extra) ? 1 : 0);
}

}  // namespace
}  // namespace soft_extended_detail

// The 53 top bits, or fewer for a subnormal double, rounded once; a carry out of the
// fraction moves into the exponent field by itself.
SoftExtended::operator double() const {
  using namespace soft_extended_detail;
  const std::uint64_t sign = Negative() ? std::uint64_t{1} << 63 : 0;
  if (IsZero()) return std::bit_cast<double>(sign);
  const int exponent = BiasedExponent() - ExtendedExponentBias;
  constexpr std::uint64_t Infinity = std::uint64_t{0x7FF} << DoubleFraction;
  if (exponent > DoubleBias) return std::bit_cast<double>(sign | Infinity);
  // Below the smallest normal double's exponent the fraction loses a bit per step.
  const int lost = exponent >= 1 - DoubleBias ? 0 : 1 - DoubleBias - exponent;
  const int shift = 63 - DoubleFraction + lost;
  const std::uint64_t rounded = shift < 128 ? RoundShifted(Significand(), shift) : 0;
  const std::uint64_t field = lost == 0 ? std::uint64_t(exponent + DoubleBias - 1) : 0;
  const std::uint64_t bits = (field << DoubleFraction) + rounded;
  return std::bit_cast<double>(sign | (bits < Infinity ? bits : Infinity));
}

// The integer bit sits `exponent` places above the point. From 2^63 on the x87 store
// gives its "integer indefinite", -2^63, and so does this.
std::int64_t RoundToInteger(SoftExtended x) {
  using namespace soft_extended_detail;
  constexpr std::int64_t Indefinite = std::numeric_limits<std::int64_t>::min();
  if (x.IsZero()) return 0;
  const int exponent = x.BiasedExponent() - ExtendedExponentBias;
  if (exponent >= 63) return Indefinite;
  if (exponent < -1) return 0;
  const std::uint64_t magnitude = RoundShifted(x.Significand(), 63 - exponent);
  if (magnitude >= HalfOfLastBit) return Indefinite;
  const auto value = static_cast<std::int64_t>(magnitude);
  return x.Negative() ? -value : value;
}
