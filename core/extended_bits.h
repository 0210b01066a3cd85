#pragma once
// The 80-bit extended layout, named once for both arithmetic backends.

#include <cstdint>

// The two fields of an extended value as they lie in memory.
struct ExtendedBits {
  std::uint64_t significand;      // bit 63 is the explicit integer bit
  std::uint16_t signAndExponent;  // bit 15 the sign, bits 0..14 the biased exponent
};

inline constexpr int ExtendedExponentBias = 16383;
inline constexpr std::uint16_t ExtendedExponentMask = 0x7FFF;
inline constexpr std::uint16_t ExtendedSignBit = 0x8000;
inline constexpr std::uint64_t ExtendedIntegerBit = std::uint64_t{1} << 63;
