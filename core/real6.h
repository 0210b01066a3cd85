#pragma once
// Real6, the 6-byte storage format of every grid cell and real-valued run-state
// variable, and its two conversions to and from Extended.
//
// Layout, byte 0 first in memory:
//   byte 0       biased exponent e (bias 129); e = 0 means zero whatever else is set
//   bytes 1..5   one 40-bit little-endian field: bits 0..38 the fraction f that
//                follows the implicit leading 1, bit 39 the sign
// Value: (-1)^s * (1 + f / 2^39) * 2^(e - 129). No infinities, NaNs or subnormals.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/extended.h"
#include "core/failures.h"

struct Real6 {
  std::array<std::uint8_t, 6> bytes;

  friend bool operator==(const Real6&, const Real6&) = default;
};
static_assert(sizeof(Real6) == 6, "Real6 must be exactly six bytes");

inline constexpr int Real6ExponentBias = 129;
inline constexpr int Real6FractionBits = 39;
inline constexpr std::uint64_t Real6FractionMask = (std::uint64_t{1} << Real6FractionBits) - 1;
inline constexpr std::uint64_t Real6SignBit = std::uint64_t{1} << 39;

// The 48 bits of a Real6 as one integer: byte 0 in bits 0..7, the 40-bit field above
// it. Read as a 4-byte and a 2-byte piece, so that no 6-byte copy goes through memory.
inline std::uint64_t Real6Word(Real6 value) {
  std::uint32_t low = 0;
  std::uint16_t high = 0;
  std::memcpy(&low, value.bytes.data(), sizeof low);
  std::memcpy(&high, value.bytes.data() + sizeof low, sizeof high);
  return low | (std::uint64_t{high} << 32);
}

inline Real6 Real6FromWord(std::uint64_t word) {
  const auto low = static_cast<std::uint32_t>(word);
  const auto high = static_cast<std::uint16_t>(word >> 32);
  Real6 value;
  std::memcpy(value.bytes.data(), &low, sizeof low);
  std::memcpy(value.bytes.data() + sizeof low, &high, sizeof high);
  return value;
}

inline int Real6Exponent(Real6 value) { return value.bytes[0]; }
inline std::uint64_t Real6Fraction(Real6 value) { return (Real6Word(value) >> 8) & Real6FractionMask; }
inline bool Real6Sign(Real6 value) { return ((Real6Word(value) >> 8) & Real6SignBit) != 0; }

inline Real6 PackReal6(bool negative, int biasedExponent, std::uint64_t fraction) {
  return Real6FromWord(static_cast<std::uint64_t>(biasedExponent) |
                       ((fraction & Real6FractionMask) << 8) |
                       (negative ? Real6SignBit << 8 : 0));
}

inline constexpr Real6 Real6Zero{};

// Every Real6 value is exactly a double (40 of its 53 significand bits, exponents
// -128 to 126), and a double moves between the integer registers and the x87 unit
// through memory at full speed, where the 80-bit format itself stalls on every
// partial read or write. So both conversions pass through a double's bits.
inline constexpr int DoubleExponentBias = 1023;
inline constexpr int DoubleFractionBits = 52;

inline double Real6ToDouble(std::uint64_t word) {
  const std::uint64_t e = word & 0xFF;
  if (e == 0) return 0.0;
  const std::uint64_t field = word >> 8;
  const std::uint64_t sign = (field & Real6SignBit) << (63 - 39);
  const std::uint64_t exponent = (e - Real6ExponentBias + DoubleExponentBias) << DoubleFractionBits;
  const std::uint64_t fraction = (field & Real6FractionMask) << (DoubleFractionBits - Real6FractionBits);
  return std::bit_cast<double>(sign | exponent | fraction);
}

// Exact widening: the implicit 1, the 39 fraction bits, then 24 zero bits.
inline Extended LoadReal6(Real6 value) { return Real6ToDouble(Real6Word(value)); }

namespace real6_detail {

inline constexpr int LowestBinade = -128;  // 2^-128, the smallest magnitude
inline constexpr int HighestBinade = 126;

// For the binade [2^k, 2^(k+1)): adding and subtracting `magic` (1.5 * 2^(k+24))
// rounds a value of either sign to the nearest multiple of 2^(k-39), a 40-bit
// significand, ties to even; `halfUnit` (2^(k-40)) tells a tie apart. Both are exact
// doubles, which load faster than 80-bit constants.
struct Binade {
  double magic;
  double halfUnit;
};

constexpr std::array<Binade, HighestBinade - LowestBinade + 2> Binades = [] {
  std::array<Binade, HighestBinade - LowestBinade + 2> binades{};
  double halfUnit = 1.0;
  for (int k = 0; k > LowestBinade - 40; --k) halfUnit /= 2;
  for (auto& binade : binades) {
    binade = {1.5 * halfUnit * 0x1p64, halfUnit};
    halfUnit *= 2;
  }
  return binades;
}();

inline constexpr Extended Smallest = 0x1p-128L;
inline constexpr Extended BeyondLargest = 0x1p127L;

}  // namespace real6_detail

// The value that a Real6 store of x keeps, still in extended precision: zero below
// 2^-128 (looked at before any rounding); otherwise the top 40 significand bits with
// the first dropped bit added, nothing below it consulted, so a halfway value rounds
// away from zero. A result beyond the range, an infinity or a NaN is the overflow
// failure.
//
// The binade comes from |x| converted to double, which can only have rounded up into
// the next binade; then x lies so close to that power of two that rounding on the
// coarser grid gives the same result. The sum with `magic` rounds ties to even, so a
// tie that went toward zero is moved one unit away from it. No branch depends on the
// sign.
inline Extended RoundAsReal6(Extended x) {
  using namespace real6_detail;
  const Extended magnitude = std::fabs(x);
  if (magnitude < Smallest) return 0.0L;

  const auto doubleBits = std::bit_cast<std::uint64_t>(static_cast<double>(magnitude));
  const int k = static_cast<int>(doubleBits >> DoubleFractionBits) - DoubleExponentBias;
  if (k > HighestBinade + 1) RaiseFloatingPointOverflow();  // also infinities and NaNs

  const Binade& binade = Binades[k - LowestBinade];
  const Extended magic = binade.magic;
  Extended rounded = (x + magic) - magic;
  const Extended remainder = x - rounded;  // exact: at most half a unit
  if (std::fabs(remainder) == binade.halfUnit && std::fabs(rounded) < magnitude)
    rounded += 2 * remainder;
  if (!(std::fabs(rounded) < BeyondLargest)) RaiseFloatingPointOverflow();
  return rounded;
}

// The bytes of a value that already lies on the Real6 grid (as RoundAsReal6 leaves it).
inline Real6 PackRounded(Extended rounded) {
  if (rounded == 0) return Real6Zero;
  const auto bits = std::bit_cast<std::uint64_t>(static_cast<double>(rounded));
  const auto exponent = static_cast<int>((bits >> DoubleFractionBits) & 0x7FF);
  return PackReal6((bits >> 63) != 0, exponent - DoubleExponentBias + Real6ExponentBias,
                   bits >> (DoubleFractionBits - Real6FractionBits));
}

// Narrowing as the program stores a real. On the overflow failure nothing is
// returned, so the caller's store never happens.
inline Real6 StoreReal6(Extended x) { return PackRounded(RoundAsReal6(x)); }
