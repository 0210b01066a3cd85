#pragma once
// A Real6 written as its six storage bytes in hexadecimal, byte 0 first, two digits
// per byte with the high nibble first: 1.0 is "810000000000".

#include <optional>
#include <string>
#include <string_view>

#include "core/real6.h"

inline constexpr std::size_t Real6HexDigits = 12;

// Twelve lowercase hex digits.
std::string Real6ToHex(Real6 value);

// Exactly twelve hex digits, either case; anything else gives nothing. Every bit
// pattern is accepted, those that the arithmetic never produces included.
std::optional<Real6> Real6FromHex(std::string_view text);
