#pragma once
// The software backend of core/extended.h: the 80-bit extended format in integers,
// the same bits as the x87 unit gives in 64-bit precision and round to nearest.
//
// A value is kept as its two fields: zero with both fields 0 (and the sign), or a
// normal number with the integer bit set and a biased exponent from 1 to 32766. The
// program's values are Real6 values and what one operation makes of two of them, all
// within 2^-300 and 2^300, so infinities, NaNs and extended subnormals never arise:
// an operation that would leave the range, a division by zero or the conversion of
// a double infinity or NaN raises the overflow failure instead of making one up.
//
// Every operation decodes its operands, returns early on zeros, computes the exact
// result or enough of it, and ends in RoundAndPack; it and the conversions out of
// the format round by the one rule of RoundsUp.

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>

#include "core/extended_bits.h"

class SoftExtended {
 public:
  constexpr SoftExtended() = default;

  // Every integer of up to 64 bits and every double is held exactly.
  template <std::signed_integral Integer>
  constexpr SoftExtended(Integer value)
      : SoftExtended(value < 0, value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                          : static_cast<std::uint64_t>(value)) {}
  template <std::unsigned_integral Integer>
  constexpr SoftExtended(Integer value) : SoftExtended(false, std::uint64_t{value}) {}
  constexpr SoftExtended(double value);
  // The host's long double is another format, or the same one by another road:
  // nothing passes through it, not even by way of a double.
  SoftExtended(long double) = delete;

  static constexpr SoftExtended FromBits(ExtendedBits bits) {
    SoftExtended x;
    x.bits_ = bits;
    return x;
  }
  constexpr ExtendedBits Bits() const { return bits_; }

  // The nearest double, ties to even; beyond the double range an infinity, as the
  // x87 store gives.
  explicit operator double() const;

  constexpr bool Negative() const { return (bits_.signAndExponent & ExtendedSignBit) != 0; }
  constexpr int BiasedExponent() const { return bits_.signAndExponent & ExtendedExponentMask; }
  constexpr std::uint64_t Significand() const { return bits_.significand; }
  constexpr bool IsZero() const { return bits_.significand == 0; }

  friend SoftExtended operator+(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a, SoftExtended b) { return a + -b; }
  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend SoftExtended operator/(SoftExtended a, SoftExtended b);
  friend constexpr SoftExtended operator-(SoftExtended a) {
    a.bits_.signAndExponent ^= ExtendedSignBit;
    return a;
  }

  // The two zeros are equal; otherwise the order of the values.
  friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
    return (a.IsZero() && b.IsZero()) || (a.bits_.significand == b.bits_.significand &&
                                          a.bits_.signAndExponent == b.bits_.signAndExponent);
  }
  friend constexpr std::weak_ordering operator<=>(SoftExtended a, SoftExtended b) {
    if (a == b) return std::weak_ordering::equivalent;
    // Of two unequal values with opposite signs the negative one is below, even a -0.
    const bool aBelow = a.Negative() != b.Negative()
                            ? a.Negative()
                            : (a.MagnitudeKey() < b.MagnitudeKey()) != a.Negative();
    return aBelow ? std::weak_ordering::less : std::weak_ordering::greater;
  }

 private:
  constexpr SoftExtended(bool negative, std::uint64_t magnitude);

  // Orders magnitudes: exponent first, then significand. The exponent field has 15
  // bits, so the key is compared as a pair.
  struct Key {
    int exponent;
    std::uint64_t significand;
    friend constexpr auto operator<=>(const Key&, const Key&) = default;
  };
  constexpr Key MagnitudeKey() const { return {BiasedExponent(), bits_.significand}; }

  ExtendedBits bits_{0, 0};
};

namespace soft_extended_detail {

// The one failure of the software arithmetic: a result or operand outside what the
// format holds as a normal number.
[[noreturn, gnu::cold]] void RaiseOutOfRange();

inline constexpr int DoubleBias = 1023;
inline constexpr int DoubleFraction = 52;
inline constexpr std::uint64_t DoubleFractionMask = (std::uint64_t{1} << DoubleFraction) - 1;

constexpr ExtendedBits Pack(bool negative, int biasedExponent, std::uint64_t significand) {
  return {significand,
          static_cast<std::uint16_t>((negative ? ExtendedSignBit : 0) | biasedExponent)};
}

}  // namespace soft_extended_detail

constexpr SoftExtended::SoftExtended(bool negative, std::uint64_t magnitude) {
  using namespace soft_extended_detail;
  if (magnitude == 0) {
    bits_ = Pack(negative, 0, 0);
    return;
  }
  const int shift = std::countl_zero(magnitude);
  bits_ = Pack(negative, ExtendedExponentBias + 63 - shift, magnitude << shift);
}

// A double's 53 significand bits move to the top of the 64; a subnormal double is
// normalised, which the wider exponent always allows.
constexpr SoftExtended::SoftExtended(double value) {
  using namespace soft_extended_detail;
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int exponent = static_cast<int>((bits >> DoubleFraction) & 0x7FF);
  const std::uint64_t fraction = bits & DoubleFractionMask;
  if (exponent == 0x7FF) RaiseOutOfRange();
  if (exponent != 0) {
    bits_ = Pack(negative, exponent - DoubleBias + ExtendedExponentBias,
                 ExtendedIntegerBit | (fraction << (63 - DoubleFraction)));
  } else if (fraction == 0) {
    bits_ = Pack(negative, 0, 0);
  } else {
    // fraction * 2^-1074 with the top bit moved to bit 63.
    const int shift = std::countl_zero(fraction);
    bits_ = Pack(negative, ExtendedExponentBias + 63 - 1074 - shift, fraction << shift);
  }
}

// The nearest double and the two fields in hex, for messages.
std::ostream& operator<<(std::ostream& out, SoftExtended x);

inline ExtendedBits ToBits(SoftExtended x) { return x.Bits(); }

inline SoftExtended Magnitude(SoftExtended x) { return x.Negative() ? -x : x; }

std::int64_t RoundToInteger(SoftExtended x);

// The extended values nearest 3.001 and 0.99, bit for bit those of the x87 literals.

inline constexpr SoftExtended SoftExtendedNearest3001 =
    SoftExtended::FromBits({0xC010624DD2F1A9FC, ExtendedExponentBias + 1});
inline constexpr SoftExtended SoftExtendedNearest099 =
    SoftExtended::FromBits({0xFD70A3D70A3D70A4, ExtendedExponentBias - 1});
