#pragma once
// The pictures orvane-trace writes, read back without its own code: PNG through
// libpng, raw bytes for PPM, and the picture the window would hold after a number
// of passes, drawn in-process, to compare them with.

#include <png.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/picture.h"
#include "core/controls.h"
#include "core/simulation.h"
#include "run/pass.h"

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;  // three bytes a pixel, rows from the top
};

inline DecodedImage ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    throw std::runtime_error("not a PNG image: " + path + ": " + image.message);
  image.format = PNG_FORMAT_RGB;
  DecodedImage decoded{int(image.width), int(image.height),
                       std::vector<unsigned char>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr))
    throw std::runtime_error("cannot decode " + path + ": " + image.message);
  return decoded;
}

// The picture after the start-of-run reset and `passes` passes at the start
// values of the controls.
inline Picture ReferencePicture(int passes) {
  ControlValues controls;
  Simulation simulation(controls);
  AllocateGrids(simulation.grids);
  Picture picture;
  Canvas canvas(picture);
  StartOfRunReset(simulation, canvas);
  for (int pass = 0; pass < passes; ++pass) RunPass(simulation, canvas);
  return picture;
}

// How many pixels of rgb (the whole picture's size, rows from the top) differ
// from the picture's.
inline std::size_t MismatchedPixels(const unsigned char* rgb, const Picture& expected) {
  std::size_t mismatches = 0;
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x, rgb += 3) {
      const Colour c = expected.Pixel(x, y);  // 0x00BBGGRR
      if (rgb[0] != (c & 0xFF) || rgb[1] != ((c >> 8) & 0xFF) || rgb[2] != (c >> 16)) ++mismatches;
    }
  }
  return mismatches;
}
