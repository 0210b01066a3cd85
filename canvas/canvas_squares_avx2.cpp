// The stores of a band of solid squares for processors with AVX2; this file alone in
// the canvas is compiled for them and runs only after the processor has been asked.

#include "canvas/canvas_squares_stores.h"

void StoreSquareBandAvx2(const SquareBand& band) { canvas_squares::StoreBand(band); }
