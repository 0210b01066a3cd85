/*
 * Turns a Real6 into hexadecimal text and back by its bytes alone, without reading them as a
 * number, so a round trip keeps the bits.
 */
#include "window/hex.h"

namespace {

constexpr char LowercaseDigits[] = "0123456789abcdef";

std::optional<int> NibbleValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return std::nullopt;
}

}  // namespace

std::string Real6ToHex(Real6 value) {
  std::string text;
  text.reserve(Real6HexDigits);
  for (const std::uint8_t byte : value.bytes) {
    text.push_back(LowercaseDigits[byte >> 4]);
    text.push_back(LowercaseDigits[byte & 0x0F]);
  }
  return text;
}

std::optional<Real6> Real6FromHex(std::string_view text) {
  // With the length settled first, 2 * k + 1 reaches 11 at most, the last digit.
  if (text.size() != Real6HexDigits) return std::nullopt;
  Real6 value{};
  for (std::size_t k = 0; k < value.bytes.size(); ++k) {
    const std::optional<int> high = NibbleValue(text[2 * k]);
    const std::optional<int> low = NibbleValue(text[2 * k + 1]);
    if (!high || !low) return std::nullopt;
    // The digits '8' and '1' give 8 << 4 | 1, the byte 0x81.
    value.bytes[k] = static_cast<std::uint8_t>(*high << 4 | *low);
  }
  return value;
}
