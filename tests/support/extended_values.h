#pragma once
// Extended values written by their fields, and scaled by powers of two, the same
// way on both arithmetic backends: the tests name values no double holds without
// leaning on the host's long double.

#include <cstdint>

#include "core/extended.h"

// significand * 2^(exponent - 63), negated when asked; the significand's top bit
// must be set, or the significand be 0 for a zero.
inline Extended ExtendedOf(bool negative, int exponent, std::uint64_t significand) {
  const int biased = significand == 0 ? 0 : exponent + ExtendedExponentBias;
  return ExtendedFromBits(
      {significand, static_cast<std::uint16_t>((negative ? ExtendedSignBit : 0) | biased)});
}

// x * 2^n, for an x and a result that are normal numbers or zero.
inline Extended TimesPowerOfTwo(Extended x, int n) {
  const ExtendedBits bits = ToBits(x);
  if (bits.significand == 0) return x;
  const int exponent = (bits.signAndExponent & ExtendedExponentMask) - ExtendedExponentBias;
  return ExtendedOf((bits.signAndExponent & ExtendedSignBit) != 0, exponent + n, bits.significand);
}

// The integer part of a magnitude below 2^64, from its bits.
inline std::uint64_t IntegerPart(Extended x) {
  const ExtendedBits bits = ToBits(x);
  const int exponent = (bits.signAndExponent & ExtendedExponentMask) - ExtendedExponentBias;
  if (bits.significand == 0 || exponent < 0) return 0;
  return bits.significand >> (63 - exponent);
}

inline bool SignBit(Extended x) { return (ToBits(x).signAndExponent & ExtendedSignBit) != 0; }
