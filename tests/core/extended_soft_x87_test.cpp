// The software extended arithmetic against the x87 unit, bit for bit, on random and
// constructed operands: every operation, conversion and comparison the program
// uses. ORVANE_SOFT_OPERANDS sets how many operand pairs (the slow run takes
// millions).

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/extended.h"
#include "core/extended_soft/extended_soft.h"
#include "core/extended_soft/extended_soft_wide.h"
#include "core/failures.h"

namespace {

static_assert(sizeof(long double) >= 10 && std::numeric_limits<long double>::digits == 64);

long double Native(SoftExtended x) { return ExtendedFromBits(x.Bits()); }

std::string Hex(ExtendedBits bits) {
  char text[32];
  std::snprintf(text, sizeof text, "%04x %016llx", bits.signAndExponent,
                static_cast<unsigned long long>(bits.significand));
  return text;
}

long OperandCount(long fallback) {
  const char* text = std::getenv("ORVANE_SOFT_OPERANDS");
  return text != nullptr ? std::atol(text) : fallback;
}

// Significands of the shapes where rounding is decided: random ones, short ones
// whose products and sums end exactly on a halfway point, runs of ones that carry,
// and values just at and below a power of two.
std::uint64_t Significand(std::mt19937_64& random) {
  const std::uint64_t top = std::uint64_t{1} << 63;
  const std::uint64_t bits = random() | top;
  switch (random() % 8) {
    case 0:
    case 1: return bits;
    case 2: return bits & ~((std::uint64_t{1} << (random() % 64)) - 1);  // trailing zeros
    case 3: return (bits & ~std::uint64_t{0} << 24);                     // a Real6 value
    case 4: return bits | ((std::uint64_t{1} << (random() % 64)) - 1);   // trailing ones
    case 5: return top | (random() % 16);                                // just above 2^k
    case 6: return ~std::uint64_t{0} - (random() % 16);                  // just below 2^(k+1)
    default: {
      const int length = 1 + static_cast<int>(random() % 40);  // a short significand
      return (bits >> (64 - length)) << (64 - length);
    }
  }
}

SoftExtended Operand(std::mt19937_64& random, int exponentSpread) {
  if (random() % 64 == 0) return SoftExtended(random() % 2 ? 0.0 : -0.0);
  const int exponent = static_cast<int>(random() % (2 * exponentSpread + 1)) - exponentSpread;
  const bool negative = random() % 2 != 0;
  return SoftExtended::FromBits(
      {Significand(random),
       static_cast<std::uint16_t>((negative ? ExtendedSignBit : 0) | (exponent + 16383))});
}

// A second operand close to the first in exponent, so that sums cancel, carry and
// round at every distance, and quotients land near powers of two.
SoftExtended Partner(std::mt19937_64& random, SoftExtended a) {
  SoftExtended b = Operand(random, 0);
  if (a.IsZero() || b.IsZero()) return b;
  const int distance = static_cast<int>(random() % 140) - 70;
  const int exponent = std::clamp(a.BiasedExponent() + distance, 1, 32766);
  std::uint64_t significand = b.Significand();
  if (random() % 4 == 0) significand = a.Significand() ^ (random() % 4);  // near-equal
  return SoftExtended::FromBits(
      {significand, static_cast<std::uint16_t>((b.Negative() ? ExtendedSignBit : 0) | exponent)});
}

#define EXPECT_SAME_BITS(soft, native, what)         \
  ASSERT_EQ(Hex((soft).Bits()), Hex(ToBits(native))) \
      << what << " of " << Hex(a.Bits()) << " and " << Hex(b.Bits())

TEST(SoftExtended, AgreesWithTheX87UnitOnEveryOperation) {
  std::mt19937_64 random(80);
  const long count = OperandCount(200000);
  for (long n = 0; n < count; ++n) {
    const SoftExtended a = Operand(random, n % 3 == 0 ? 300 : 140);
    const SoftExtended b = n % 2 ? Partner(random, a) : Operand(random, 140);
    const long double x = Native(a), y = Native(b);
    EXPECT_SAME_BITS(a + b, x + y, "sum");
    EXPECT_SAME_BITS(a - b, x - y, "difference");
    EXPECT_SAME_BITS(a * b, x * y, "product");
    if (!b.IsZero()) {
      EXPECT_SAME_BITS(a / b, x / y, "quotient");
    }
    EXPECT_SAME_BITS(-a, -x, "negation");
    EXPECT_SAME_BITS(Magnitude(a), std::fabs(x), "magnitude");
    ASSERT_EQ(a == b, x == y) << Hex(a.Bits()) << " == " << Hex(b.Bits());
    ASSERT_EQ(a < b, x < y) << Hex(a.Bits()) << " < " << Hex(b.Bits());
    ASSERT_EQ(a > b, x > y) << Hex(a.Bits()) << " > " << Hex(b.Bits());
    ASSERT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(a)),
              std::bit_cast<std::uint64_t>(static_cast<double>(x)))
        << "double of " << Hex(a.Bits());
  }
}

// Near and beyond the double range the conversion gives subnormals and infinities;
// the rounding to integers meets ties at every half and the x87's -2^63 from 2^63 on.
TEST(SoftExtended, ConvertsAsTheX87UnitDoes) {
  std::mt19937_64 random(81);
  const long count = OperandCount(200000);
  for (long n = 0; n < count; ++n) {
    SoftExtended a = Operand(random, 70);
    if (n % 3 == 0) a = a * SoftExtended(0.5);  // halves: ties to even
    const SoftExtended spread = std::ldexp(1.0, n % 90);
    if (n % 5 == 0) a = Operand(random, 0) * SoftExtended(0x1p1000) * spread;
    if (n % 7 == 0) a = Operand(random, 0) * SoftExtended(0x1p-1000) / spread;
    const long double x = Native(a);
    ASSERT_EQ(RoundToInteger(a), RoundToInteger(x)) << Hex(a.Bits());
    ASSERT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(a)),
              std::bit_cast<std::uint64_t>(static_cast<double>(x)))
        << "double of " << Hex(a.Bits());
    const double d = std::bit_cast<double>((random() & ~(std::uint64_t{0x7FF} << 52)) |
                                           (std::uint64_t(n % 2047) << 52));
    ASSERT_EQ(Hex(SoftExtended(d).Bits()), Hex(ToBits(static_cast<long double>(d)))) << d;
    const auto integer = static_cast<std::int64_t>(random()) >> (random() % 64);
    ASSERT_EQ(Hex(SoftExtended(integer).Bits()), Hex(ToBits(static_cast<long double>(integer))))
        << integer;
  }
}

TEST(SoftExtended, HoldsTheX87ConstantsOfTheTimeStep) {
  EXPECT_EQ(Hex(SoftExtendedNearest3001.Bits()), Hex(ToBits(3.001L)));
  EXPECT_EQ(Hex(SoftExtendedNearest099.Bits()), Hex(ToBits(0.99L)));
}

TEST(SoftExtended, FailsRatherThanLeaveTheRange) {
  const SoftExtended huge = SoftExtended::FromBits({ExtendedIntegerBit, 0x7FFE});
  const SoftExtended tiny = SoftExtended::FromBits({ExtendedIntegerBit, 0x0001});
  EXPECT_THROW(huge * huge, FloatingPointOverflow);
  EXPECT_THROW(huge + huge, FloatingPointOverflow);
  EXPECT_THROW(tiny * tiny, FloatingPointOverflow) << "no extended subnormals";
  EXPECT_THROW(SoftExtended(1.0) / SoftExtended(0.0), FloatingPointOverflow);
  EXPECT_THROW((void)SoftExtended(std::numeric_limits<double>::infinity()), FloatingPointOverflow);
  EXPECT_THROW((void)SoftExtended(std::numeric_limits<double>::quiet_NaN()), FloatingPointOverflow);
}

// The portable 128-bit steps against the compiler's, where it has them.
TEST(WideArithmetic, PortableFormsAgreeWithTheCompilers) {
#if defined(__SIZEOF_INT128__)
  std::mt19937_64 random(82);
  for (int n = 0; n < 100000; ++n) {
    const std::uint64_t a = random() >> (random() % 64), b = random() >> (random() % 64);
    const WideProduct portable = wide_portable::Multiply(a, b),
                      native = wide_int128::Multiply(a, b);
    ASSERT_EQ(portable.high, native.high) << a << " * " << b;
    ASSERT_EQ(portable.low, native.low) << a << " * " << b;
    const std::uint64_t divisor = b | 1;
    const std::uint64_t high = a % divisor;
    const WideQuotient slow = wide_portable::Divide(high, b, divisor);
    const WideQuotient fast = wide_int128::Divide(high, b, divisor);
    ASSERT_EQ(slow.quotient, fast.quotient) << high << ":" << b << " / " << divisor;
    ASSERT_EQ(slow.remainder, fast.remainder) << high << ":" << b << " / " << divisor;
  }
#else
  GTEST_SKIP() << "the compiler has no 128-bit integers";
#endif
}

}  // namespace
