#pragma once
// The stores of one band of solid squares, written once against a vector of pixels
// and compiled twice: in the pairs form, where the vector is the 128-bit register of
// SSE2, NEON or WebAssembly's SIMD128, and for AVX2, where the compiler joins the two
// stores of an eight-pixel square into one 256-bit store. Both forms include this
// header, so every function in it is static and calls nothing from the standard
// library (lanes/lanes.h says why).

#include <cstring>

#include "canvas/canvas_squares.h"

namespace canvas_squares {

#ifdef __AVX2__
using PixelLanes = ScreenPixel __attribute__((vector_size(32)));
#else
using PixelLanes = ScreenPixel __attribute__((vector_size(16)));
#endif
inline constexpr int LaneCount = sizeof(PixelLanes) / sizeof(ScreenPixel);

static inline void StoreLanes(ScreenPixel* at, PixelLanes lanes) {
  std::memcpy(at, &lanes, sizeof lanes);
}

// `length` pixels: whole vectors, then the few pixels left one by one.
static inline void StoreSpan(ScreenPixel* at, int length, ScreenPixel pixel) {
  const PixelLanes lanes = PixelLanes{} + pixel;
  int x = 0;
  for (; x + LaneCount <= length; x += LaneCount) StoreLanes(at + x, lanes);
  for (; x < length; ++x) at[x] = pixel;
}

// Squares 0 .. count - 1 of a row, each in `Vectors` whole vectors from its left end
// (0: in `vectors`). Squares up to eight pixels apart, as the field map's are, so
// take straight-line code.
template <int Vectors>
static inline void StoreWideSquares(ScreenPixel* row, const ScreenPixel* pixels, int count,
                                    int pitch, int vectors) {
  const int perSquare = Vectors != 0 ? Vectors : vectors;
  for (int k = 0; k < count; ++k) {
    const PixelLanes lanes = PixelLanes{} + pixels[k];
    ScreenPixel* at = row + pitch * k;
    for (int v = 0; v < perSquare; ++v) StoreLanes(at + LaneCount * v, lanes);
  }
}

static inline void StoreBand(const SquareBand& band) {
  const int vectors = (band.pitch + LaneCount - 1) / LaneCount;
  const int span = vectors * LaneCount;
  // The squares whose vectors stay inside the grid, the last one of the run left
  // out: k < count - 1 with pitch * k + span <= reach.
  int wide = band.reach >= span ? (band.reach - span) / band.pitch + 1 : 0;
  if (wide > band.count - 1) wide = band.count - 1;
  const auto storeRow = [&](ScreenPixel* row) {
    if (vectors == 1) {
      StoreWideSquares<1>(row, band.pixels, wide, band.pitch, vectors);
    } else if (vectors == 2) {
      StoreWideSquares<2>(row, band.pixels, wide, band.pitch, vectors);
    } else {
      StoreWideSquares<0>(row, band.pixels, wide, band.pitch, vectors);
    }
    for (int k = wide; k < band.count; ++k) {
      const int from = band.pitch * k;
      const int to = k + 1 < band.count ? from + band.pitch : band.width;
      StoreSpan(row + from, to - from, band.pixels[k]);
    }
  };
#if defined(__wasm_bulk_memory__)
  // In WebAssembly a copy of memory is one instruction, which the engine runs as the
  // host's own copy, in the widest stores the host has: the band's first row is
  // stored and copied into the others. Natively the stores are the faster.
  storeRow(band.first);
  ScreenPixel* row = band.first;
  for (int y = 1; y < band.rows; ++y)
    __builtin_memcpy(row += band.stride, band.first, sizeof(ScreenPixel) * band.width);
#else
  ScreenPixel* row = band.first;
  for (int y = 0; y < band.rows; ++y, row += band.stride) storeRow(row);
#endif
}

}  // namespace canvas_squares
