#pragma once
// The arithmetic of every real in the program: the 80-bit extended format with a
// 64-bit significand (explicit integer bit), 15-bit exponent biased by 16383, and
// round-to-nearest-even after each operation. Today this is the x87 long double;
// code outside this header only uses Extended and its ordinary operators, so a
// software type with the same operators can take its place.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended needs the x87 80-bit format with a 64-bit significand");
static_assert(std::numeric_limits<Extended>::is_iec559);

// The two fields of an extended value as they lie in memory.
struct ExtendedBits {
  std::uint64_t significand;      // bit 63 is the explicit integer bit
  std::uint16_t signAndExponent;  // bit 15 the sign, bits 0..14 the biased exponent
};

inline constexpr int ExtendedExponentBias = 16383;
inline constexpr std::uint16_t ExtendedExponentMask = 0x7FFF;
inline constexpr std::uint16_t ExtendedSignBit = 0x8000;

inline ExtendedBits ToBits(Extended x) {
  ExtendedBits bits;
  std::memcpy(&bits.significand, &x, sizeof bits.significand);
  std::memcpy(&bits.signAndExponent, reinterpret_cast<const unsigned char*>(&x) + 8,
              sizeof bits.signAndExponent);
  return bits;
}

// The extended value with these two fields.
inline Extended ExtendedFromBits(ExtendedBits bits) {
  Extended x = 0;
  std::memcpy(&x, &bits.significand, sizeof bits.significand);
  std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &bits.signAndExponent,
              sizeof bits.signAndExponent);
  return x;
}

// x rounded to an integer in the current rounding mode, ties to even in the
// program's round-to-nearest, with one x87 store; magnitudes of 2^63 and more give
// the x87 "integer indefinite", -2^63.
inline std::int64_t RoundToInteger(Extended x) {
  std::int64_t result;
  asm("fistpll %0" : "=m"(result) : "t"(x) : "st");
  return result;
}
