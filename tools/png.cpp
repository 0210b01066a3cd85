#include "tools/png.h"

#include <png.h>

#include "tools/picture_rgb.h"

std::optional<std::string> EncodePng(const Picture& picture, std::vector<unsigned char>& png) {
  const std::vector<unsigned char> rgb = PictureRgb(picture);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.Width());
  image.height = static_cast<png_uint_32>(picture.Height());
  image.format = PNG_FORMAT_RGB;
  // frames writes thousands of pictures: the fast setting encodes one in about a
  // third of the time, at some 20 KB instead of 6 KB for a picture of flat squares.
  image.flags = PNG_IMAGE_FLAG_FAST;

  // Encoded once into a buffer of the largest size the image can take, then cut to
  // what it took; asking for the size first would encode it twice.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  png.resize(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr)) {
    png.clear();
    return std::string("cannot encode the picture as PNG: ") + image.message;
  }
  png.resize(size);
  return std::nullopt;
}
