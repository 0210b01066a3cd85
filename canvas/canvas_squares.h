#pragma once
// The stores behind Canvas::SolidSquares: one band of a grid of solid squares, the
// rows of pixels that one row of squares keeps, in a form for any processor and a
// form for AVX2 that store the same pixels.
//
// The file compiled for AVX2 reads this header too, so it declares functions and
// plain data only: an inline function used there could be emitted with AVX2
// instructions and then picked by the linker for code meant for any x86-64.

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

// The form for any processor, in the 128-bit vectors of SSE2, Neon or WebAssembly
// SIMD, and the one for processors with AVX2, in 256-bit vectors.
void StoreSquareBandAnyProcessor(const SquareBand& band);
void StoreSquareBandAvx2(const SquareBand& band);
