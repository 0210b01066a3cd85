#pragma once
// The image control's persistent off-screen picture, one row after another from the
// top, white until first drawn. Qt-free, so the display draws into it headless.
//
// Colours go in and come out as 32-bit values 0x00BBGGRR (red in the low byte). The
// pixels themselves are kept as the screen takes them, 0xFFRRGGBB (the native 32-bit
// RGB of X and of Qt), so that the window shows the picture on every frame without
// converting it; the canvas converts its colour once per drawing call.
//
// A fill of whole rows (the clear of every frame) is kept as a promise per row and
// stored only where nothing else is drawn over it: each row remembers how far from
// the left its pixels are final, and drawing at x first stores the promised fill
// between that point and x. The squares that follow a clear cover every row from
// the left, so the clear itself costs no stores, and the squares meet rows that
// were not pushed out of the cache by it. Every way of reading the pixels sees the
// finished picture.

#include <algorithm>
#include <cstddef>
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

// What a whole-row fill leaves in one row: `middle` everywhere, then `first` in the
// leftmost and `last` in the rightmost pixel (the one pixel of a row one pixel wide
// takes `last`).
struct RowFill {
  ScreenPixel first;
  ScreenPixel middle;
  ScreenPixel last;
};

class Picture {
 public:
  // A picture of width x height pixels, both at least 0; a negative size is refused
  // with std::invalid_argument.
  Picture(int width = PictureWidth, int height = PictureHeight)
      : width_(CheckedExtent(width)),
        height_(CheckedExtent(height)),
        pixels_(std::size_t(width_) * std::size_t(height_), ToScreenPixel(ColourWhite)),
        finalUpTo_(std::size_t(height_), width_),
        promised_(std::size_t(height_)) {}

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Unchecked access: 0 <= x < Width(), 0 <= y < Height().
  Colour Pixel(int x, int y) const {
    if (x >= finalUpTo_[y]) return FromScreenPixel(PromisedPixel(promised_[y], x));
    return FromScreenPixel(pixels_[std::size_t(y) * width_ + x]);
  }

  // Rows top to bottom - 1 (0 <= top < bottom <= Height()), for a caller that is
  // about to store every pixel from left to right - 1 (0 <= left < right <= Width())
  // in each: the pixels before left are made final. The first of the rows is
  // returned; the others follow at a stride of Width().
  ScreenPixel* RowsToDraw(int top, int bottom, int left, int right) {
    KeepPromisesBefore(top, bottom, left);
    if (right == width_) CountRowsFinal(top, bottom);
    for (int y = top; y < bottom; ++y) finalUpTo_[y] = std::max(finalUpTo_[y], right);
    return pixels_.data() + std::size_t(top) * width_;
  }

  // Fills rows top to bottom - 1 (0 <= top <= bottom <= Height()) with `fill`, as
  // a promise kept when the rows are next drawn on or read.
  void FillRows(int top, int bottom, RowFill fill);

  // The stored pixels, every row final, for the window that shows them and for
  // whoever reads the whole picture at once, or draws single pixels anywhere in it.
  const ScreenPixel* Data() const {
    if (promisedRows_ != 0) KeepEveryPromise();
    return pixels_.data();
  }
  ScreenPixel* Data() {
    if (promisedRows_ != 0) KeepEveryPromise();
    return pixels_.data();
  }

 private:
  static int CheckedExtent(int extent) {
    if (extent < 0) throw std::invalid_argument("A picture cannot have a negative size");
    return extent;
  }

  ScreenPixel PromisedPixel(const RowFill& fill, int x) const {
    if (x == width_ - 1) return fill.last;
    return x == 0 ? fill.first : fill.middle;
  }

  // Stores the promised fill of each row from where it is final up to left.
  void KeepPromisesBefore(int top, int bottom, int left);
  // Counts the promised rows among top to bottom - 1 as kept.
  void CountRowsFinal(int top, int bottom);
  void StorePromised(int y, int from, int to) const;
  void KeepEveryPromise() const;

  int width_;
  int height_;
  // Keeping a promise changes how the picture is stored, never what it shows, so a
  // reader of a const picture may do it.
  mutable std::vector<ScreenPixel> pixels_;
  // Per row: the pixels x < finalUpTo_ are stored, the others are promised_.
  mutable std::vector<int> finalUpTo_;
  std::vector<RowFill> promised_;
  // How many rows still hold a promise, so that a finished picture is read at once.
  mutable int promisedRows_ = 0;
};
