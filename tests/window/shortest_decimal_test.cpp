// The shortest decimal of a double: the search by printf and strtod that a build
// without std::to_chars for doubles uses writes what std::to_chars writes, for the
// values a probe records (every double that holds a Real6) and the awkward ones
// where fixed and scientific forms trade places.

#include "window/shortest_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <random>

#include "core/real6.h"

namespace {

std::string ToChars(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

TEST(ShortestDecimal, TheSearchWritesWhatToCharsWritesAtTheEdgesOfEachForm) {
  const double cases[] = {0.0,    -0.0,    1.0,     -1.0,    0.1,
                          1e-5,   1.5e-5,  1e-4,    0.00012, 123456.0,
                          1e15,   1e16,    1.25e16, 1e21,    1e22,
                          5e-324, 1e100,   -2.5e-7, 100.0,   1234567890123.0,
                          0.3,    2.0 / 3, 1e-100,  123e-20, 1.7976931348623157e308};
  for (const double value : cases) {
    EXPECT_EQ(SearchedShortestDecimal(value), ToChars(value)) << ToChars(value);
    EXPECT_EQ(ShortestDecimal(value), ToChars(value));
  }
}

TEST(ShortestDecimal, TheSearchWritesWhatToCharsWritesForRandomReal6Values) {
  std::mt19937_64 random(29);
  for (int k = 0; k < 200000; ++k) {
    // Any sign and fraction, and exponents over the whole range, the small ones
    // more often, as a field's values are.
    const int exponent = 1 + static_cast<int>(random() % 255);
    const Real6 cell = PackReal6(random() % 2 == 0, exponent, random());
    const double value = Real6Value(cell);
    ASSERT_EQ(SearchedShortestDecimal(value), ToChars(value)) << ToChars(value);
  }
  // And any finite double at all.
  for (int k = 0; k < 100000; ++k) {
    const double value = std::bit_cast<double>(random());
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(SearchedShortestDecimal(value), ToChars(value)) << ToChars(value);
  }
}

TEST(ShortestDecimal, GeneralAndFixedAreThoseOfPrintf) {
  EXPECT_EQ(GeneralDecimal(29.96671234, 6), "29.9667");
  EXPECT_EQ(GeneralDecimal(0.0000123456789, 3), "1.23e-05");
  EXPECT_EQ(FixedDecimal(20.125, 2), "20.12");  // 20.125 is exact, and ties go to even
  EXPECT_EQ(FixedDecimal(-0.004, 2), "-0.00");
}

}  // namespace
