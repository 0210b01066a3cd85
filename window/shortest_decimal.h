#pragma once
// A double as the shortest decimal that reads back as the same double, written as
// std::to_chars writes it without a format: fixed or scientific, whichever is
// shorter, fixed on a tie; the digits those nearest the value. The same text on
// every build, where the C++ library has that std::to_chars and where it has not.

#include <string>

std::string ShortestDecimal(double value);
// The same found by printf and strtod alone, which a build without that std::to_chars
// uses; on every build, so that the tests hold it against std::to_chars.
std::string SearchedShortestDecimal(double value);

// printf's "%.{precision}g" and "%.{decimals}f", in the "C" locale.
std::string GeneralDecimal(double value, int precision);
std::string FixedDecimal(double value, int decimals);
