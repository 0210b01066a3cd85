// Off x86 the canvas never picks the AVX2 form (CodePathAvailable says no), but it
// still names the entry point: here it takes the pairs form, which stores the same
// pixels, as every such stand-in does.

#include "canvas/canvas_squares.h"

void StoreSquareBandAvx2(const SquareBand& band) { StoreSquareBandPairs(band); }
