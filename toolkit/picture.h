#pragma once
// The image control's persistent off-screen picture, one row after another from the
// top, white until first drawn. Qt-free, so the display draws into it headless.
//
// Colours go in and come out as 32-bit values 0x00BBGGRR (red in the low byte). The
// pixels themselves are kept as the screen takes them, 0xFFRRGGBB (the native 32-bit
// RGB of X and of Qt), so that the window shows the picture on every frame without
// converting it; the canvas converts its colour once per drawing call.

#include <cstdint>
#include <stdexcept>
#include <vector>

using Colour = std::uint32_t;

inline constexpr Colour ColourWhite = 0xFFFFFF;
inline constexpr Colour ColourBlack = 0x000000;

using ScreenPixel = std::uint32_t;

inline constexpr ScreenPixel ToScreenPixel(Colour colour) {
  return 0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

inline constexpr Colour FromScreenPixel(ScreenPixel pixel) {
  return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

inline constexpr int PictureWidth = 801;
inline constexpr int PictureHeight = 401;

class Picture {
 public:
  // A picture of width x height pixels, both at least 0; a negative size is refused
  // with std::invalid_argument.
  Picture(int width = PictureWidth, int height = PictureHeight)
      : width_(CheckedExtent(width)),
        height_(CheckedExtent(height)),
        pixels_(std::size_t(width_) * std::size_t(height_), ToScreenPixel(ColourWhite)) {}

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Unchecked access: 0 <= x < Width(), 0 <= y < Height().
  Colour Pixel(int x, int y) const { return FromScreenPixel(pixels_[std::size_t(y) * width_ + x]); }
  // The stored pixels, for the canvas that writes them and the window that shows them.
  ScreenPixel* Row(int y) { return pixels_.data() + std::size_t(y) * width_; }
  const ScreenPixel* Data() const { return pixels_.data(); }

 private:
  static int CheckedExtent(int extent) {
    if (extent < 0) throw std::invalid_argument("A picture cannot have a negative size");
    return extent;
  }

  int width_;
  int height_;
  std::vector<ScreenPixel> pixels_;
};
