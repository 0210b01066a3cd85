#pragma once
// A picture's pixels as a browser's image data takes them.

#include <cstddef>
#include <cstdint>

#include "canvas/picture.h"

// Turns the picture's 0xFFRRGGBB pixels into the bytes red, green, blue, alpha that
// a browser's image data holds: on a little-endian machine that swaps the lowest and
// the third byte of each pixel.
inline void ToImageData(const ScreenPixel* pixels, std::size_t count, std::uint32_t* out) {
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint32_t pixel = pixels[k];
    out[k] = (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
  }
}
