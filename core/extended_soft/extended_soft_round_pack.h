#pragma once
// The one rounding rule of the software extended arithmetic, shared by its operations
// and its conversions.

#include "core/extended_soft/extended_soft.h"

namespace soft_extended_detail {

inline constexpr std::uint64_t HalfOfLastBit = std::uint64_t{1} << 63;

// Whether a value whose kept bits end in `kept` and whose bits below them are
// `extra` (as a fraction of the last kept bit, times 2^64) rounds up: to nearest,
// ties to even.
inline bool RoundsUp(std::uint64_t kept, std::uint64_t extra) {
  return extra > HalfOfLastBit || (extra == HalfOfLastBit && (kept & 1) != 0);
}

// The value (-1)^negative * (significand + extra / 2^64) * 2^(biasedExponent -
// 16383 - 63), where significand has its top bit set and extra holds the bits below
// it (any bit lost further down already folded into extra's lowest bit), rounded to
// the 64-bit significand, nearest and ties to even.
inline SoftExtended RoundAndPack(bool negative, int biasedExponent, std::uint64_t significand,
                                 std::uint64_t extra) {
  if (RoundsUp(significand, extra)) {
    if (++significand == 0) {
      significand = ExtendedIntegerBit;
      ++biasedExponent;
    }
  }
  if (biasedExponent <= 0 || biasedExponent >= ExtendedExponentMask) RaiseOutOfRange();
  return SoftExtended::FromBits(Pack(negative, biasedExponent, significand));
}

// significand * 2^-shift split into the part that stays and the 64 bits below it,
// with any bit lost beyond those folded into the lowest one.
struct Shifted {
  std::uint64_t kept;
  std::uint64_t extra;
};
inline Shifted ShiftRightJam(std::uint64_t significand, int shift) {
  if (shift == 0) return {significand, 0};
  if (shift < 64) return {significand >> shift, significand << (64 - shift)};
  if (shift == 64) return {0, significand};
  if (shift < 128) {
    const int below = shift - 64;
    return {0, (significand >> below) | ((significand << (64 - below)) != 0 ? 1u : 0u)};
  }
  return {0, significand != 0 ? 1u : 0u};
}

}  // namespace soft_extended_detail
