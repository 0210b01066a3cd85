// The field map's per-cell work eight cells at a time, for processors with
// AVX-512; this file alone in the display is compiled for them.

#include "lanes/lanes_avx512.h"
// The kernel is written over the vocabulary included above.
#include "display/cell_colours_kernel.h"

double LargestMagnitudeAvx512(const double* values, int source0, int source1) {
  return cell_colours_kernel::LargestMagnitude(values, source0, source1);
}

void ColourCellsAvx512(const double* values, ColourScale scale, Colour* colours) {
  cell_colours_kernel::ColourCells(values, scale, colours);
}
