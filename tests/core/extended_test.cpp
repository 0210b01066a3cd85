// The extended arithmetic, whichever backend the build picked, on the cases where
// rounding to the 64-bit significand is decided: each row's operands and result as
// their 80-bit fields (sign and exponent, then the significand), as the x87 unit
// gives them.

#include "core/extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// The order follows the rows, sign and exponent first; ExtendedBits takes the significand first,
// so Value has to swap the two.
struct Fields {
  std::uint16_t signAndExponent;
  std::uint64_t significand;
};

Extended Value(Fields f) { return ExtendedFromBits({f.significand, f.signAndExponent}); }

std::string Hex(Fields f) {
  char text[32];
  std::snprintf(text, sizeof text, "%04x %016llx", f.signAndExponent,
                static_cast<unsigned long long>(f.significand));
  return text;
}

// The tests compare this text rather than the values: == takes -0 and +0 as equal, while their
// fields differ, and a failure then prints the exact bits.
std::string Hex(Extended x) {
  const ExtendedBits bits = ToBits(x);
  return Hex(Fields{bits.signAndExponent, bits.significand});
}

struct OperationRow {
  char operation;
  Fields a, b, result;
  const char* what;
};

// The significand of a power of two: the integer bit alone. With the exponent field 0x3fff it is
// 1.0; 0x3fbf is 64 lower and gives 2^-64, half of the last place of 1.0, which is 2^-63.
constexpr std::uint64_t One = 0x8000000000000000;

// Ties go to the even significand: One | 1 plus 2^-64 lies halfway between One | 1 and One | 2 and
// gives One | 2. Just below a power of two the spacing halves, so the tie under 1.0 is at 2^-65:
// taking away 2^-65 gives 1.0 again, while taking away 1.5 * 2^-65 gives 1 - 2^-64, all ones with
// the exponent one lower.
const OperationRow OperationRows[] = {
    {'+', {0x3fff, One}, {0x3fbf, One}, {0x3fff, One}, "1 + 2^-64: a tie, kept even"},
    {'+', {0x3fff, One | 1}, {0x3fbf, One}, {0x3fff, One | 2}, "a tie from an odd significand"},
    {'+', {0x3fff, One}, {0x3fbf, One | 1}, {0x3fff, One | 1}, "a hair above the tie"},
    {'+', {0x3fff, ~0ull}, {0x3fc0, One}, {0x4000, One}, "a carry out of the significand"},
    {'+', {0x3fff, ~0ull}, {0x3fbf, One}, {0x4000, One}, "a tie that rounds up and carries"},
    {'-', {0x3fff, One | 1}, {0x3fff, One}, {0x3fc0, One}, "cancellation to one bit"},
    {'-', {0x3fff, 0xc000000000000000}, {0x3fff, 0xc000000000000000}, {0x0000, 0}, "x - x is +0"},
    {'+', {0x8000, 0}, {0x8000, 0}, {0x8000, 0}, "-0 + -0 is -0"},
    {'-', {0x3fff, One}, {0x3fbe, One}, {0x3fff, One}, "1 - 2^-65: a tie below a power of two"},
    {'-', {0x3fff, One}, {0x3fbd, 0xc000000000000000}, {0x3fff, One}, "less than the tie below"},
    {'-', {0x3fff, One}, {0x3fbe, 0xc000000000000000}, {0x3ffe, ~0ull}, "more than the tie below"},
    {'-',
     {0x4000, One | 5},
     {0x3fff, ~0ull},
     {0x3fc3, 0xb000000000000000},
     "one place apart, cancelling to a few bits"},
    {'*',
     {0x3fff, One | 0x80000000},
     {0x3fff, One | 0x80000000},
     {0x3fff, One | 0x100000000},
     "(1 + 2^-32)^2: a tie, kept even"},
    {'*', {0x3fff, One | 1}, {0x3fff, One | 1}, {0x3fff, One | 2}, "just above a representable"},
    {'*', {0x3fff, ~0ull}, {0x3fff, ~0ull}, {0x4000, ~0ull - 1}, "the largest significands"},
    {'*', {0x3f7f, One}, {0x3f7f, One}, {0x3eff, One}, "2^-128 squared, far inside the range"},
    {'/', {0x3fff, One}, {0x4000, 0xc000000000000000}, {0x3ffd, 0xaaaaaaaaaaaaaaab}, "1 / 3"},
    {'/', {0x4000, One}, {0x4000, 0xc000000000000000}, {0x3ffe, 0xaaaaaaaaaaaaaaab}, "2 / 3"},
    {'/', {0x3fff, One}, {0x3fff, One | 1}, {0x3ffe, ~0ull - 1}, "a quotient just below 1"},
    {'/', {0xbfff, ~0ull}, {0x3fff, One}, {0xbfff, ~0ull}, "by one, negative"},
    {'/',
     {0x407e, 0xffffffffff000000},
     {0x3f7f, One},
     {0x40fe, 0xffffffffff000000},
     "the largest Real6 by the smallest"},
};

TEST(Extended, RoundsEachOperationToNearestTiesToEven) {
  for (const OperationRow& row : OperationRows) {
    const Extended a = Value(row.a), b = Value(row.b);
    // The last arm divides for whatever character is not '+', '-' or '*', so a new kind of row
    // needs its own arm here.
    const Extended result = row.operation == '+'   ? a + b
                            : row.operation == '-' ? a - b
                            : row.operation == '*' ? a * b
                                                   : a / b;
    EXPECT_EQ(Hex(result), Hex(row.result)) << row.what;
  }
}

struct DoubleRow {
  Fields x;
  std::uint64_t bits;
  const char* what;
};

// A double keeps 53 of the 64 significand bits, so the lowest 11 are dropped and 0x400 alone is
// exactly half. The exponent field 0x3bcd is -1074: 1.5 units of the smallest subnormal tie
// between 1 and 2 and go to the even 2. In the last row the tie lies between the largest double
// and 2^1024, and rounding up gives infinity.
const DoubleRow DoubleRows[] = {
    {{0x3fff, 0x8000000000000400}, 0x3ff0000000000000, "1 + 2^-53: a tie, kept even"},
    {{0x3fff, 0x8000000000000401}, 0x3ff0000000000001, "a hair above the tie"},
    {{0x3bcd, 0xc000000000000000}, 0x0000000000000002, "1.5 * 2^-1074: a subnormal tie"},
    {{0x43fe, 0xfffffffffffffc00}, 0x7ff0000000000000, "rounds beyond the largest double"},
};

TEST(Extended, ConvertsToTheNearestDouble) {
  for (const DoubleRow& row : DoubleRows) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(Value(row.x))), row.bits)
        << row.what;
  }
}

struct IntegerRow {
  Fields x;
  std::int64_t integer;
  const char* what;
};

// The lowest 64-bit integer answers for values out of range, but it is also the true result for
// -2^63, so the result alone does not tell the two apart.
constexpr std::int64_t Indefinite = std::numeric_limits<std::int64_t>::min();

// The range is judged after rounding. With the exponent 62 and all 64 significand bits set, the
// value is (2^64 - 1) / 2 = 2^63 - 0.5; the tie goes to the even 2^63, which no longer fits.
const IntegerRow IntegerRows[] = {
    {{0x4000, 0xa000000000000000}, 2, "2.5 to the even 2"},
    {{0x4000, 0xe000000000000000}, 4, "3.5 to the even 4"},
    {{0xc000, 0xa000000000000000}, -2, "-2.5 to the even -2"},
    {{0x3ffe, One}, 0, "0.5 to the even 0"},
    {{0x3ffd, ~0ull - 1}, 0, "just below a half"},
    {{0x403d, One | 1}, std::int64_t{1} << 62, "2^62 + 0.5 to the even 2^62"},
    {{0x403e, One}, Indefinite, "2^63 is beyond the integers"},
    {{0x403d, ~0ull}, Indefinite, "2^63 - 0.5 rounds to 2^63"},
    {{0xc03e, One}, Indefinite, "-2^63"},
};

TEST(Extended, RoundsToIntegersTiesToEvenAndGivesTheIndefiniteBeyond) {
  for (const IntegerRow& row : IntegerRows)
    EXPECT_EQ(RoundToInteger(Value(row.x)), row.integer) << row.what;
}

// No rounding happens on the way in, as 64 significand bits hold any 64-bit integer and any
// double. The smallest double subnormal, 2^-1074, becomes a normal extended value with its integer
// bit set.
TEST(Extended, BuildsIntegersAndDoublesExactly) {
  EXPECT_EQ(Hex(Extended(std::numeric_limits<std::int64_t>::min())), "c03e 8000000000000000");
  EXPECT_EQ(Hex(Extended(std::int64_t{-3})), "c000 c000000000000000");
  EXPECT_EQ(Hex(Extended(0.1)), "3ffb ccccccccccccd000");
  EXPECT_EQ(Hex(Extended(-0.0)), "8000 0000000000000000");
  EXPECT_EQ(Hex(Extended(std::numeric_limits<double>::denorm_min())), "3bcd 8000000000000000");
}

// Both significands have bits set among their lowest 11. A constant that had passed through a
// double would have zeros there, so this catches a literal of the wrong precision.
TEST(Extended, HoldsTheNearestValuesOf3Point001And0Point99) {
  EXPECT_EQ(Hex(ExtendedNearest3001), "4000 c010624dd2f1a9fc");
  EXPECT_EQ(Hex(ExtendedNearest099), "3ffe fd70a3d70a3d70a4");
}

// Negative values order by falling magnitude, so -1 comes before -(1 - 2^-64); comparing the raw
// fields alone would put them the wrong way round.
TEST(Extended, OrdersValuesWithTheTwoZerosEqual) {
  const Extended minusZero = -Extended(0.0), one = 1.0, almostOne = Value({0x3ffe, ~0ull});
  EXPECT_TRUE(minusZero == Extended(0.0));
  EXPECT_FALSE(minusZero < Extended(0.0));
  EXPECT_TRUE(almostOne < one);
  EXPECT_TRUE(-one < -almostOne);
  EXPECT_TRUE(-almostOne < minusZero);
  EXPECT_EQ(Hex(Magnitude(-almostOne)), Hex(almostOne));
}

}  // namespace
