#pragma once
// The native backend of core/extended.h: the x87 long double, with the unit put in
// 64-bit precision and round to nearest at start-up (core/fpu_mode.h).

#include <cmath>
#include <cstring>
#include <limits>

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "the native backend needs the x87 80-bit format with a 64-bit significand");
static_assert(std::numeric_limits<Extended>::is_iec559);

inline ExtendedBits ToBits(Extended x) {
  ExtendedBits bits;
  std::memcpy(&bits.significand, &x, sizeof bits.significand);
  std::memcpy(&bits.signAndExponent, reinterpret_cast<const unsigned char*>(&x) + 8,
              sizeof bits.signAndExponent);
  return bits;
}

inline Extended ExtendedFromBits(ExtendedBits bits) {
  Extended x = 0;
  std::memcpy(&x, &bits.significand, sizeof bits.significand);
  std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &bits.signAndExponent,
              sizeof bits.signAndExponent);
  return x;
}

inline Extended Magnitude(Extended x) { return std::fabs(x); }

// One x87 store in the current rounding mode, ties to even in the program's round
// to nearest; magnitudes of 2^63 and more give the x87 "integer indefinite", -2^63.
inline std::int64_t RoundToInteger(Extended x) {
  std::int64_t result;
  asm("fistpll %0" : "=m"(result) : "t"(x) : "st");
  return result;
}

inline constexpr Extended ExtendedNearest3001 = 3.001L;
inline constexpr Extended ExtendedNearest099 = 0.99L;
