/*
 * Cuts a line into words and turns single words into checked values. Each check either returns a
 * value that meets its rule or throws ArgumentRejection through RejectArgument, so callers need no
 * error result to test. Number checks all pass through RangedInteger, which gives them one
 * wording.
 */
#include "window/scenario_words.h"

#include <charconv>
#include <optional>

#include "window/hex.h"
#include "window/quoted.h"
#include "window/window_description.h"

namespace {

// "\r" is among these so that a line ending in "\r\n" leaves no stray byte on its last word.
constexpr std::string_view Blanks = " \t\r\v\f";

}  // namespace

// The words are views into the line and last no longer than its text. None is empty, and a blank
// line gives an empty vector.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t start = line.find_first_not_of(Blanks);
  while (start != std::string_view::npos) {
    const std::size_t end = line.find_first_of(Blanks, start);
    words.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    start = line.find_first_not_of(Blanks, end);
  }
  return words;
}

void RejectArgument(std::string reason) { throw ArgumentRejection{std::move(reason)}; }

std::int64_t RangedInteger(std::string_view what, std::string_view word, std::int64_t low,
                           std::int64_t high) {
  std::int64_t value = 0;
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  // The error test catches overflow and words without a number, which leave value at 0, possibly
  // within range. The test of stop refuses trailing characters, as in "12x".
  if (error != std::errc{} || stop != end || value < low || value > high)
    RejectArgument(std::string(what) + " must be an integer from " + std::to_string(low) + " to " +
                   std::to_string(high) + ", got " + Quoted(word));
  return value;
}

int ControlValue(std::string_view what, std::string_view word, const char* control,
                 int firstNumber) {
  const ControlDescription& described = DescribedControl(control);
  // The result keeps the numbering of the line, as firstNumber is not taken off again: for a
  // control from 0 to 3 and firstNumber 1, the words "1" to "4" pass and return 1 to 4.
  return static_cast<int>(
      RangedInteger(what, word, described.lowest + firstNumber, described.highest + firstNumber));
}

GridIndex GridName(std::string_view word) {
  if (word == "accel") return AccelGrid;
  if (word == "rate") return RateGrid;
  if (word == "pressure") return PressureGrid;
  RejectArgument("grid must be accel, rate or pressure, got " + Quoted(word));
}

Real6 CellHexArgument(std::string_view word) {
  if (const std::optional<Real6> bytes = Real6FromHex(word)) return *bytes;
  RejectArgument("cell value must be exactly 12 hex digits, got " + Quoted(word));
}

std::int64_t PassArgument(std::string_view word) {
  return RangedInteger("P", word, 0, MostSessionPasses);
}

std::string FieldHashArgument(std::string_view word) {
  const bool lowercaseHex =
      word.size() == 64 && word.find_first_not_of("0123456789abcdef") == std::string_view::npos;
  if (!lowercaseHex)
    RejectArgument("check takes a SHA-256 of 64 lowercase hex digits, got " + Quoted(word));
  return std::string(word);
}
