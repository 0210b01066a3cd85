#pragma once
// The picture as a binary PPM image: the header "P6\n801 401\n255\n", then the red,
// green and blue byte of every pixel, rows from the top.

#include <vector>

#include "canvas/picture.h"

std::vector<unsigned char> EncodePpm(const Picture& picture);
