#pragma once
// The picture as 8-bit red, green and blue bytes, three per pixel, rows from the top
// and each row from the left: the pixel layout both image formats store.

#include <vector>

#include "canvas/picture.h"

std::vector<unsigned char> PictureRgb(const Picture& picture);
