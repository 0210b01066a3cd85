/*
 * Puts a short text header before the bytes of PictureRgb; 255 is the largest sample value, so
 * each sample takes one byte.
 */
#include "tools/ppm.h"

#include <string>

#include "tools/picture_rgb.h"

std::vector<unsigned char> EncodePpm(const Picture& picture) {
  const std::string header =
      "P6\n" + std::to_string(picture.Width()) + " " + std::to_string(picture.Height()) + "\n255\n";
  const std::vector<unsigned char> rgb = PictureRgb(picture);
  std::vector<unsigned char> bytes(header.begin(), header.end());
  bytes.insert(bytes.end(), rgb.begin(), rgb.end());
  return bytes;
}
