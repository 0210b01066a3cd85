#pragma once
// Compares a computed value with a value printed to a number of significant digits:
// both are rounded to that many digits and the digit strings must agree.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

inline std::string RoundedDigits(long double value, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*Le", digits - 1, value);
  return text;
}

inline testing::AssertionResult AgreesTo(int digits, long double value, const char* printed) {
  const std::string expected = RoundedDigits(std::strtold(printed, nullptr), digits);
  const std::string actual = RoundedDigits(value, digits);
  if (expected == actual) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "computed " << actual << ", printed " << printed;
}
