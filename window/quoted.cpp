/*
 * Quotes a word byte by byte; the limit counts input bytes, so escapes can lengthen the result.
 */
#include "window/quoted.h"

std::string Quoted(std::string_view word) {
  constexpr std::size_t Longest = 40;
  constexpr char Digits[] = "0123456789abcdef";
  std::string text = "'";
  for (const char c : word.substr(0, Longest)) {
    // Where char is signed, bytes from 0x80 up would otherwise give negative indexes into Digits.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      text.push_back(c);
    } else {
      text += "\\x";
      text.push_back(Digits[byte >> 4]);
      text.push_back(Digits[byte & 0x0F]);
    }
  }
  if (word.size() > Longest) text += "...";
  return text + "'";
}
