#pragma once
// Compares a computed value with a value printed to a number of significant digits:
// both are rounded to that many digits and the digit strings must agree.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/extended.h"

inline std::string RoundedDigits(double value, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
  return text;
}

// The computed values are Real6 values, which a double holds exactly, and the
// printed ones have fewer digits than a double keeps.
inline testing::AssertionResult AgreesTo(int digits, Extended value, const char* printed) {
  const std::string expected = RoundedDigits(std::strtod(printed, nullptr), digits);
  const std::string actual = RoundedDigits(static_cast<double>(value), digits);
  if (expected == actual) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "computed " << actual << ", printed " << printed;
}
