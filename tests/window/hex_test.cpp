/*
 * Checks the conversion between a Real6 and its twelve hex digits in both directions, from one
 * table of cases. Each case is written out, then read back as it stands and in uppercase, while a
 * separate list of malformed strings must give no value.
 */
#include "window/hex.h"

#include <gtest/gtest.h>

#include "tests/support/real6_bytes.h"

namespace {

struct HexCase {
  const char* what;
  Real6 value;
  const char* hex;
};

const HexCase HexCases[] = {
    {"zero", Bytes(0x00, 0x00, 0x00, 0x00, 0x00, 0x00), "000000000000"},
    {"one: byte 0 is the exponent 129", Bytes(0x81, 0x00, 0x00, 0x00, 0x00, 0x00), "810000000000"},
    {"minus one: the sign is the top bit of byte 5", Bytes(0x81, 0, 0, 0, 0, 0x80), "810000000080"},
    {"high nibble before low nibble in every byte", Bytes(0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC),
     "123456789abc"},
    {"every bit set", Bytes(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF), "ffffffffffff"},
};

TEST(Real6Hex, WritesTheSixBytesInStorageOrderInLowercase) {
  for (const HexCase& c : HexCases) EXPECT_EQ(Real6ToHex(c.value), c.hex) << c.what;
}

TEST(Real6Hex, ReadsBackWhatItWritesAndAcceptsUppercase) {
  for (const HexCase& c : HexCases) {
    EXPECT_EQ(Real6FromHex(c.hex), c.value) << c.what;
    std::string upper = c.hex;
    for (char& digit : upper) digit = static_cast<char>(std::toupper(digit));
    EXPECT_EQ(Real6FromHex(upper), c.value) << c.what;
  }
}

TEST(Real6Hex, RejectsAnythingButTwelveHexDigits) {
  // Eleven and thirteen digits miss the length by one. The last four strings are twelve characters
  // long, so a length check alone would let them through; the space, the sign and the 0x are
  // prefixes that strtoull would accept.
  for (const char* text : {"", "81000000000", "8100000000000", "81000000000g", " 81000000000",
                           "-81000000000", "0x8100000000"})
    EXPECT_FALSE(Real6FromHex(text)) << "'" << text << "'";
}

}  // namespace
