/*
 * Flattens a picture into one unpadded byte array that the image encoders take as it is.
 */
#include "tools/picture_rgb.h"

std::vector<unsigned char> PictureRgb(const Picture& picture) {
  std::vector<unsigned char> bytes;
  bytes.reserve(std::size_t(picture.Width()) * picture.Height() * 3);
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const Colour colour = picture.Pixel(x, y);  // 0x00BBGGRR
      // Each cast keeps the low eight bits: 0x00302010 gives 0x10, 0x20, 0x30.
      bytes.push_back(static_cast<unsigned char>(colour));
      bytes.push_back(static_cast<unsigned char>(colour >> 8));
      bytes.push_back(static_cast<unsigned char>(colour >> 16));
    }
  }
  return bytes;
}
