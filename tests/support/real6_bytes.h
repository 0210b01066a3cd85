#pragma once
// Real6 values written as the six bytes of their storage, byte 0 first.

#include <cstdio>
#include <ostream>
#include <string>

#include "core/real6.h"

inline Real6 Bytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3,
                   std::uint8_t b4, std::uint8_t b5) {
  return Real6{{b0, b1, b2, b3, b4, b5}};
}

inline std::string HexBytes(Real6 value) {
  char text[24];
  std::snprintf(text, sizeof text, "%02X %02X %02X %02X %02X %02X", value.bytes[0], value.bytes[1],
                value.bytes[2], value.bytes[3], value.bytes[4], value.bytes[5]);
  return text;
}

// Lets GoogleTest print a Real6 in failure messages.
inline void PrintTo(const Real6& value, std::ostream* out) { *out << HexBytes(value); }
