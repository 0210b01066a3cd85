#pragma once
// The image control's persistent off-screen picture: 32-bit colour values laid out
// as 0x00BBGGRR (red in the low byte), one row after another from the top. It is
// white until first drawn. Qt-free, so the display draws into it headless.

#include <cstdint>
#include <stdexcept>
#include <vector>

using Colour = std::uint32_t;

inline constexpr Colour ColourWhite = 0xFFFFFF;
inline constexpr Colour ColourBlack = 0x000000;

inline constexpr int PictureWidth = 801;
inline constexpr int PictureHeight = 401;

class Picture {
 public:
  // A picture of width x height pixels, both at least 0; a negative size is refused
  // with std::invalid_argument.
  Picture(int width = PictureWidth, int height = PictureHeight)
      : width_(CheckedExtent(width)),
        height_(CheckedExtent(height)),
        pixels_(std::size_t(width_) * std::size_t(height_), ColourWhite) {}

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Unchecked access: 0 <= x < Width(), 0 <= y < Height().
  Colour Pixel(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
  Colour* Row(int y) { return pixels_.data() + std::size_t(y) * width_; }
  const Colour* Data() const { return pixels_.data(); }

 private:
  static int CheckedExtent(int extent) {
    if (extent < 0) throw std::invalid_argument("A picture cannot have a negative size");
    return extent;
  }

  int width_;
  int height_;
  std::vector<Colour> pixels_;
};
