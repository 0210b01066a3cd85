#pragma once
// Real6, the 6-byte storage format of every grid cell and real-valued run-state
// variable, and its two conversions to and from Extended.
//
// Layout, byte 0 first in memory:
//   byte 0       biased exponent e (bias 129); e = 0 means zero whatever else is set
//   bytes 1..5   one 40-bit little-endian field: bits 0..38 the fraction f that
//                follows the implicit leading 1, bit 39 the sign
// Value: (-1)^s * (1 + f / 2^39) * 2^(e - 129). No infinities, NaNs or subnormals.
//
// Every Real6 value is exactly a double: 40 of its 53 significand bits, exponents
// -128 to 126. The conversions therefore pass through a double's bits, which move
// between the integer registers and the x87 unit at full speed, where partial reads
// and writes of the 80-bit format in memory stall.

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

inline constexpr int DoubleExponentBias = 1023;
inline constexpr int DoubleFractionBits = 52;
inline constexpr std::uint64_t DoubleSignBit = std::uint64_t{1} << 63;
// The double fraction bits that a Real6 significand does not have.
inline constexpr int DroppedDoubleBits = DoubleFractionBits - Real6FractionBits;

inline constexpr Real6 Real6Zero{};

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
inline std::uint64_t Real6Fraction(Real6 value) {
  return (Real6Word(value) >> 8) & Real6FractionMask;
}

inline Real6 PackReal6(bool negative, int biasedExponent, std::uint64_t fraction) {
  return Real6FromWord(static_cast<std::uint64_t>(biasedExponent) |
                       ((fraction & Real6FractionMask) << 8) | (negative ? Real6SignBit << 8 : 0));
}

// The value of a Real6 as the double that holds it exactly.
inline double Real6Value(Real6 value) {
  const std::uint64_t word = Real6Word(value);
  const std::uint64_t e = word & 0xFF;
  const std::uint64_t field = word >> 8;
  const std::uint64_t sign = (field & Real6SignBit) << (63 - 39);
  const std::uint64_t exponent = (e - Real6ExponentBias + DoubleExponentBias) << DoubleFractionBits;
  const std::uint64_t fraction = (field & Real6FractionMask) << DroppedDoubleBits;
  // Chosen without a branch: zeros and values are mixed all over a field.
  return std::bit_cast<double>(e != 0 ? sign | exponent | fraction : 0);
}

// The Real6 whose value is `value`, which must be a double that some Real6 holds
// (zero, or 40 significant bits within the range).
inline Real6 PackReal6Value(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const auto exponent = (bits >> DoubleFractionBits) & 0x7FF;
  const std::uint64_t word = (exponent - DoubleExponentBias + Real6ExponentBias) |
                             ((bits >> DroppedDoubleBits & Real6FractionMask) << 8) |
                             ((bits & DoubleSignBit) ? Real6SignBit << 8 : 0);
  return Real6FromWord((bits & ~DoubleSignBit) != 0 ? word : 0);
}

// Exact widening: the implicit 1, the 39 fraction bits, then 24 zero bits.
inline Extended LoadReal6(Real6 value) { return Real6Value(value); }

namespace real6_detail {
inline constexpr std::uint64_t SmallestBits = std::uint64_t{DoubleExponentBias - 128}
                                              << DoubleFractionBits;
// (2 - 2^-40) * 2^126, halfway between the largest Real6 and 2^127: from here on a
// store overflows.
inline constexpr std::uint64_t OverflowBits =
    (std::uint64_t{DoubleExponentBias + 126} << DoubleFractionBits) |
    ((std::uint64_t{1} << DoubleFractionBits) - (std::uint64_t{1} << (DroppedDoubleBits - 1)));
// A double whose dropped bits are exactly the first one: halfway between two Real6
// values.
inline constexpr std::uint64_t DroppedMask = (std::uint64_t{1} << DroppedDoubleBits) - 1;
inline constexpr std::uint64_t FirstDroppedBit = std::uint64_t{1} << (DroppedDoubleBits - 1);

// The narrowing taken bit by bit from the 80-bit format, for the few values whose
// nearest double cannot decide it.
[[gnu::cold]] double NarrowExactly(Extended x);
}  // namespace real6_detail

// The rounding of a Real6 store, on the raw bits of a double in the range: the first
// dropped bit added, the dropped bits cleared; a carry moves into the exponent by
// itself and never reaches the sign. Every narrowing ends in it, and the lanes'
// narrowings (core/time_step/time_step_lanes.h) take it lane by lane.
inline constexpr std::uint64_t Real6RoundedBits(std::uint64_t bits) {
  using namespace real6_detail;
  return (bits + FirstDroppedBit) & ~DroppedMask;
}

// The value that a Real6 store of x keeps, as the double that holds it: zero below
// 2^-128 (looked at before any rounding); otherwise the top 40 significand bits with
// the first dropped bit added, nothing below it consulted, so a halfway value rounds
// away from zero. A result beyond the range, an infinity or a NaN is the overflow
// failure.
//
// The nearest double d of x decides it. The halfway points between Real6 values are
// doubles, and no double lies strictly between x and d, so x rounds as d does unless
// d is itself a halfway point; then x rounds up when it is d exactly (a true tie,
// common when two Real6 values are added) or beyond it, and down when it fell short
// of it. The smallest magnitude and the top of the range go the exact way.
inline double NarrowToReal6(Extended x) {
  using namespace real6_detail;
  const double nearest = static_cast<double>(x);
  const auto bits = std::bit_cast<std::uint64_t>(nearest);
  const std::uint64_t magnitude = bits & ~DoubleSignBit;
  if (magnitude < SmallestBits) return 0.0;
  if (magnitude == SmallestBits || magnitude >= OverflowBits) return NarrowExactly(x);
  std::uint64_t rounded = Real6RoundedBits(magnitude);
  if ((magnitude & DroppedMask) == FirstDroppedBit && Magnitude(x) < Magnitude(Extended(nearest)))
    rounded = magnitude & ~DroppedMask;
  return std::bit_cast<double>(rounded | (bits & DoubleSignBit));
}

// The same narrowing for a value that is exactly a double, all in integer bits.
inline double NarrowExactDouble(double x) {
  using namespace real6_detail;
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const std::uint64_t magnitude = bits & ~DoubleSignBit;
  if (magnitude < SmallestBits) return 0.0;
  if (magnitude >= OverflowBits) RaiseFloatingPointOverflow();  // also infinities and NaNs
  const std::uint64_t rounded = Real6RoundedBits(magnitude);
  return std::bit_cast<double>(rounded | (bits & DoubleSignBit));
}

namespace real6_detail {
inline constexpr std::uint64_t DecidableLowBits = std::uint64_t{DoubleExponentBias - 127}
                                                  << DoubleFractionBits;
inline constexpr std::uint64_t DecidableHighBits = std::uint64_t{DoubleExponentBias + 126}
                                                   << DoubleFractionBits;

// The same bounds as doubles, which the lanes compare where SSE2 cannot compare 64-bit
// integers: the magnitudes of finite doubles order as their bits do.
inline constexpr double SmallestValue = 0x1p-128;
inline constexpr double OverflowValue = 0x1.ffffffffffp126;
inline constexpr double DecidableLowest = 0x1p-127;
inline constexpr double DecidableBeyond = 0x1p126;
static_assert(std::bit_cast<std::uint64_t>(SmallestValue) == SmallestBits);
static_assert(std::bit_cast<std::uint64_t>(OverflowValue) == OverflowBits);
static_assert(std::bit_cast<std::uint64_t>(DecidableLowest) == DecidableLowBits);
static_assert(std::bit_cast<std::uint64_t>(DecidableBeyond) == DecidableHighBits);
}  // namespace real6_detail

// Narrowing as the program stores a real. On the overflow failure nothing is
// returned, so the caller's store never happens.
inline Real6 StoreReal6(Extended x) { return PackReal6Value(NarrowToReal6(x)); }
