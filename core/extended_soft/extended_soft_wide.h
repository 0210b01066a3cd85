#pragma once
// The two 128-bit steps the software extended arithmetic needs: the full product of
// two 64-bit significands, and a 128-bit numerator divided by a 64-bit divisor. The
// compiler's unsigned __int128 does them where it has one; the portable forms work
// on 32- and 64-bit halves and give the same results everywhere.

#include <cstdint>

struct WideProduct {
  std::uint64_t high;
  std::uint64_t low;
};

struct WideQuotient {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

namespace wide_portable {

inline WideProduct Multiply(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32;
  const std::uint64_t b0 = b & 0xFFFFFFFF, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  // The middle column holds three terms below 2^32 each, so it cannot overflow.
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFF)};
}

// (high * 2^64 + low) / divisor for high < divisor, so the quotient fits 64 bits:
// long division one bit at a time.
inline WideQuotient Divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
  std::uint64_t quotient = 0;
  for (int bit = 63; bit >= 0; --bit) {
    const bool carry = (high >> 63) != 0;
    high = (high << 1) | (low >> 63);
    low <<= 1;
    quotient <<= 1;
    if (carry || high >= divisor) {
      high -= divisor;
      quotient |= 1;
    }
  }
  return {quotient, high};
}

}  // namespace wide_portable

#if defined(__SIZEOF_INT128__)
namespace wide_int128 {

__extension__ using Unsigned128 = unsigned __int128;

inline WideProduct Multiply(std::uint64_t a, std::uint64_t b) {
  const Unsigned128 product = Unsigned128{a} * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}

inline WideQuotient Divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
  const Unsigned128 numerator = (Unsigned128{high} << 64) | low;
  return {static_cast<std::uint64_t>(numerator / divisor),
          static_cast<std::uint64_t>(numerator % divisor)};
}

}  // namespace wide_int128
namespace wide = wide_int128;
#else
namespace wide = wide_portable;
#endif
