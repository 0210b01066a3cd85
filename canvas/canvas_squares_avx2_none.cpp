// On a processor without AVX2 the canvas never picks the AVX2 form (CodePathAvailable
// says no), but it still names the entry point: here it takes the form for any
// processor, which stores the same pixels.

#include "canvas/canvas_squares.h"

void StoreSquareBandAvx2(const SquareBand& band) { StoreSquareBandAnyProcessor(band); }
