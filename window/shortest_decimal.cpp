#include "window/shortest_decimal.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <version>

#if defined(__cpp_lib_to_chars)
#include <charconv>
#endif

namespace {

// printf's conversions of doubles and strtod are exact in the C libraries the
// program is built with (glibc and musl), so this text is the same everywhere.
std::string Printed(const char* format, int precision, double value) {
  std::array<char, 512> text{};
  const int length = std::snprintf(text.data(), text.size(), format, precision, value);
  return std::string(text.data(), static_cast<std::size_t>(length));
}

}  // namespace

std::string SearchedShortestDecimal(double value) {
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  // The fewest significant digits whose nearest decimal reads back as the value:
  // more digits never read back worse, so the count is found by halving. The
  // nearest decimal of that many digits lies closest, as to_chars asks.
  int low = 1;
  int high = 17;
  while (low < high) {
    const int digits = (low + high) / 2;
    if (std::strtod(Printed("%.*e", digits - 1, value).c_str(), nullptr) == value)
      high = digits;
    else
      low = digits + 1;
  }
  const std::string scientific = Printed("%.*e", low - 1, value);

  // The digits and the exponent of d.ddde+XX, written out in fixed form.
  const bool negative = scientific.front() == '-';
  const std::string_view body = std::string_view(scientific).substr(negative ? 1 : 0);
  const std::size_t e = body.find('e');
  std::string digits(body.substr(0, 1));
  if (e > 1) digits += body.substr(2, e - 2);
  const int exponent = std::atoi(std::string(body.substr(e + 1)).c_str());
  const int count = static_cast<int>(digits.size());
  std::string fixed;
  // A whole number takes as many characters in its exact digits as in its shortest
  // digits followed by zeros, and of two of one length the nearer is written.
  if (exponent >= count - 1)
    fixed = Printed("%.*f", 0, value < 0 ? -value : value);
  else if (exponent >= 0)
    fixed = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
  else
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  if (negative) fixed.insert(0, 1, '-');
  return fixed.size() <= scientific.size() ? fixed : scientific;
}

std::string ShortestDecimal(double value) {
#if defined(__cpp_lib_to_chars)
  std::array<char, 32> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  return std::string(text.data(), result.ptr);
#else
  return SearchedShortestDecimal(value);
#endif
}

std::string GeneralDecimal(double value, int precision) {
  return Printed("%.*g", precision, value);
}

std::string FixedDecimal(double value, int decimals) { return Printed("%.*f", decimals, value); }
