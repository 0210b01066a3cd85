#pragma once
// The picture as a PNG image: 8-bit RGB, no transparency, encoded by libpng.

#include <optional>
#include <string>
#include <vector>

#include "canvas/picture.h"

// Fills png with the encoded image; on failure (libpng out of memory) returns
// libpng's reason and png is left empty.
std::optional<std::string> EncodePng(const Picture& picture, std::vector<unsigned char>& png);
