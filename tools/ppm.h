#pragma once
// The picture as a binary PPM image: the header "P6\n801 401\n255\n", then the red,
// green and blue byte of every pixel, rows from the top.

#include <optional>
#include <string>
#include <vector>

#include "toolkit/picture.h"

std::vector<unsigned char> EncodePpm(const Picture& picture);

// Writes the PPM image of the picture to the file at path, opened as it is named
// (nothing in it is interpreted). On failure returns the reason; a file that was
// begun is removed, so no partial image is left behind as if it were complete.
std::optional<std::string> WritePpmFile(const Picture& picture, const std::string& path);
