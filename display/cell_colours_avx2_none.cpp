// On a processor without AVX2 the field map never picks its AVX2 form
// (CodePathAvailable says no), but it still names the entry points: here they take
// the cell-by-cell forms, which give the same results.

#include "display/cell_colours.h"

double LargestMagnitudeAvx2(const double* values, int source0, int source1) {
  return LargestMagnitudeScalar(values, source0, source1);
}

void ColourCellsAvx2(const double* values, ColourScale scale, Colour* colours) {
  ColourCellsScalar(values, scale, colours);
}
