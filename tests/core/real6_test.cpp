/*
 * Checks the narrowing of extended values to the six-byte Real6 and the loading back. Fixed
 * encodings come first, then the places where the result is decided: zeros, halfway points,
 * carries, and both ends of the range. Last, a plain second implementation, NaiveStore, is run
 * against StoreReal6 on random values, and each stored result must survive a load and another
 * store unchanged.
 */
#include "core/real6.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/support/extended_values.h"
#include "tests/support/real6_bytes.h"

namespace {

struct Encoding {
  const char* what;
  double value;
  Real6 bytes;
};

// Byte 0 is the binary exponent plus 129, and the integer bit is not stored. 0.2 is 1.6 * 2^-3, so
// byte 0 is 126, or 0x7E, and the fraction 0.6 starts in byte 5 as 0x4C, since 0.6 * 128 is 76.8.
const Encoding Encodings[] = {
    {"zero", 0.0, Bytes(0x00, 0x00, 0x00, 0x00, 0x00, 0x00)},
    {"one", 1.0, Bytes(0x81, 0x00, 0x00, 0x00, 0x00, 0x00)},
    {"minus one: the sign is the top bit of byte 5", -1.0,
     Bytes(0x81, 0x00, 0x00, 0x00, 0x00, 0x80)},
    {"one half", 0.5, Bytes(0x80, 0x00, 0x00, 0x00, 0x00, 0x00)},
    {"two", 2.0, Bytes(0x82, 0x00, 0x00, 0x00, 0x00, 0x00)},
    {"smallest magnitude 2^-128", std::ldexp(1.0, -128), Bytes(0x01, 0x00, 0x00, 0x00, 0x00, 0x00)},
    {"largest (2 - 2^-39) * 2^126", std::ldexp(2.0 - std::ldexp(1.0, -39), 126),
     Bytes(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F)},
    {"0.2 rounds up in its last bit", 0.2, Bytes(0x7E, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C)},
    {"0.001", 0.001, Bytes(0x77, 0x8D, 0x97, 0x6E, 0x12, 0x03)},
};

TEST(Real6, StoresTheKnownEncodings) {
  for (const Encoding& e : Encodings)
    EXPECT_EQ(HexBytes(StoreReal6(e.value)), HexBytes(e.bytes)) << e.what;
}

TEST(Real6, LoadsEncodingsBackWithinHalfAUnitOfTheFortiethBit) {
  for (const Encoding& e : Encodings) {
    const Extended loaded = LoadReal6(e.bytes);
    EXPECT_EQ(StoreReal6(loaded), e.bytes) << e.what << ": loading is exact";
    // Near 1 the last kept bit is worth 2^-39, so rounding to nearest is off by at most 2^-40 of
    // the value.
    EXPECT_LE(Magnitude(e.value - loaded), Magnitude(e.value) * 0x1p-40) << e.what;
  }
}

TEST(Real6, LoadsPositiveZeroWheneverTheExponentByteIsZero) {
  for (const Real6 junk : {Bytes(0, 0, 0, 0, 0, 0x80), Bytes(0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF),
                           Bytes(0, 1, 2, 3, 4, 5)}) {
    const Extended loaded = LoadReal6(junk);
    EXPECT_EQ(loaded, 0.0) << HexBytes(junk);
    // The sign needs its own check, because -0 also compares equal to 0.0.
    EXPECT_FALSE(SignBit(loaded)) << HexBytes(junk);
  }
}

TEST(StoreReal6, RoundsAwayFromZeroAtHalfwayAndConsultsNothingBelowTheFirstDroppedBit) {
  // 2^-40 is the first bit below the 39 stored fraction bits. Ties to even would give 1.0 here;
  // this format goes up to 1 + 2^-39.
  const Extended halfway = 1.0 + 0x1p-40;
  EXPECT_EQ(StoreReal6(halfway), Bytes(0x81, 0x01, 0, 0, 0, 0x00));
  EXPECT_EQ(StoreReal6(-halfway), Bytes(0x81, 0x01, 0, 0, 0, 0x80));
  // Taking off 2^-63 clears the first dropped bit and sets all those below it, and they have no
  // say.
  EXPECT_EQ(StoreReal6(halfway - 0x1p-63), Bytes(0x81, 0, 0, 0, 0, 0));
  // Above halfway also rounds up; just below the next value is truncated.
  EXPECT_EQ(StoreReal6(halfway + 0x1p-63), Bytes(0x81, 0x01, 0, 0, 0, 0));
}

TEST(StoreReal6, RoundingCarryMovesToTheNextBinade) {
  // All 40 kept bits set and the first dropped bit set: the significand becomes 1.0.
  const Extended justBelowTwo = 2.0 - 0x1p-40;
  EXPECT_EQ(StoreReal6(justBelowTwo), Bytes(0x82, 0, 0, 0, 0, 0));
}

TEST(StoreReal6, GivesSixZeroBytesBelowTheSmallestMagnitudeLookingBeforeRounding) {
  // The binary exponent is -129, one below the smallest that can be stored.
  const Extended belowSmallest = std::ldexp(1.0 - 0x1p-41, -128);
  EXPECT_EQ(StoreReal6(belowSmallest), Real6Zero) << "rounding to 40 bits would reach 2^-128";
  EXPECT_EQ(StoreReal6(-belowSmallest), Real6Zero);
  EXPECT_EQ(StoreReal6(-0.0), Real6Zero) << "a zero is never negative";
  EXPECT_EQ(StoreReal6(ExtendedOf(false, -16382, ExtendedIntegerBit)), Real6Zero)
      << "the smallest normal extended value";
  EXPECT_EQ(StoreReal6(std::numeric_limits<double>::denorm_min()), Real6Zero);
}

TEST(StoreReal6, FailsWithFloatingPointOverflowBeyondTheRange) {
  EXPECT_EQ(StoreReal6(std::ldexp(2.0 - 0x1p-39, 126)), Bytes(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F));
  // 41 ones: the largest Real6 plus half a unit. The carry makes it 2^127, whose exponent byte
  // would be 256.
  const Extended carriesOut = std::ldexp(2.0 - 0x1p-40, 126);
  for (const Extended x : {carriesOut, -carriesOut, Extended(std::ldexp(1.0, 127)), Extended(1e300),
                           ExtendedOf(false, 16383, ExtendedIntegerBit)}) {
    try {
      (void)StoreReal6(x);
      ADD_FAILURE() << "no failure for " << x;
    } catch (const FloatingPointOverflow& failure) {
      EXPECT_STREQ(failure.what(), "Floating point overflow");
    }
  }
}

// A deliberately naive narrowing, written from the rounding rule on the value's
// exponent and 64 significand bits, for random values across the whole range.
Real6 NaiveStore(Extended x) {
  const ExtendedBits bits = ToBits(x);
  if (bits.significand == 0) return Real6Zero;
  int k = (bits.signAndExponent & ExtendedExponentMask) - ExtendedExponentBias;
  // This has to come before the rounding: at k = -129 a carry could lift the value to 2^-128, yet
  // the result must be zero.
  if (k + 129 <= 0) return Real6Zero;
  const std::uint64_t top41 = bits.significand >> 23;  // 41 bits, the first dropped one last
  // Adding the first dropped bit rounds the magnitude; the sign is packed separately, so halves go
  // away from zero for both signs.
  std::uint64_t kept = (top41 >> 1) + (top41 & 1);
  // All 40 kept bits were ones, and the sum 2^40 needs 41 bits. Halving it and raising the
  // exponent keeps the value the same.
  if (kept == (std::uint64_t{1} << 40)) {
    kept >>= 1;
    ++k;
  }
  if (k + 129 > 255) throw FloatingPointOverflow();
  return PackReal6(SignBit(x), k + 129, kept);
}

// Random significands, and ones built around the places where rounding is decided:
// exactly halfway, a hair either side of halfway, and a run of ones that carries.
std::uint64_t RandomSignificand(std::mt19937_64& random, int kind) {
  std::uint64_t bits = random() | (std::uint64_t{1} << 63);
  const std::uint64_t kept = bits & ~((std::uint64_t{1} << 24) - 1);
  switch (kind % 5) {
    case 1: bits = kept | (std::uint64_t{1} << 23); break;                             // halfway
    case 2: bits = kept | (std::uint64_t{1} << 23) | (random() & 0x7FF); break;        // above
    case 3: bits = kept | ((std::uint64_t{1} << 23) - 1 - (random() & 0x7FF)); break;  // below
    // The first dropped bit stays clear and the bits right under it are set, so these must be
    // truncated.
    case 4: bits = bits | ((std::uint64_t{1} << 40) - 1) << 23; break;                 // carries
    default: break;
  }
  return bits;
}

TEST(StoreReal6, AgreesWithANaiveRoundingOnRandomValues) {
  std::mt19937_64 random(20040409);
  std::uniform_int_distribution<int> exponents(-140, 140);
  for (int n = 0; n < 400000; ++n) {
    // n / 2 gives two neighbouring passes the same kind while n % 2 flips the sign, so each kind
    // is tried with both signs.
    const std::uint64_t significand = RandomSignificand(random, n / 2);
    // Every seventh pass sits at an edge of the range: -129 or -130, which give zero, or 127 or
    // 126, where the first overflows and the second does so only when rounding carries. The other
    // exponents reach past both ends.
    const int exponent = n % 7 == 0 ? (n % 3 ? -129 : 127) - (n % 2) : exponents(random);
    const Extended x = ExtendedOf(n % 2 != 0, exponent, significand);
    bool naiveFailed = false;
    Real6 naive{};
    try {
      naive = NaiveStore(x);
    } catch (const FloatingPointOverflow&) {
      naiveFailed = true;
    }
    if (naiveFailed) {
      EXPECT_THROW((void)StoreReal6(x), FloatingPointOverflow) << x;
    } else {
      ASSERT_EQ(StoreReal6(x), naive) << x;
      ASSERT_EQ(StoreReal6(LoadReal6(naive)), naive) << "loading is exact";
    }
  }
}

}  // namespace
