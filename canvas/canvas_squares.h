#pragma once
// The stores behind Canvas::SolidSquares: one band of a grid of solid squares, the
// rows of pixels that one row of squares keeps, in the pairs form for every processor
// and a form for AVX2 that store the same pixels. The file compiled for AVX2 reads
// this header too: it declares functions and plain data only (lanes/lanes.h says why).

#include <cstddef>

#include "canvas/picture.h"

// `rows` rows of pixels from `first`, `stride` pixels apart, each the same run of
// `count` squares: square k's pixel over `pitch` pixels from pitch * k, the last
// square up to `width`. The pixels up to `reach` (at least `width`) belong to the
// grid and are stored again later where they lie beyond `width`, so that a square
// may be stored in whole vectors that reach past it, over the squares to its right.
struct SquareBand {
  ScreenPixel* first;
  std::ptrdiff_t stride;
  int rows;
  const ScreenPixel* pixels;
  int count;
  int pitch;
  int width;
  int reach;
};

// The pairs form, in the 128-bit vectors of SSE2, NEON or WebAssembly's SIMD128, and
// the one for processors with AVX2, in 256-bit vectors.
void StoreSquareBandPairs(const SquareBand& band);
void StoreSquareBandAvx2(const SquareBand& band);
