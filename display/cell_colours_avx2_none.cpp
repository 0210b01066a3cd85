// On a processor without AVX2 the field map never picks its AVX2 form
// (CodePathAvailable says no), but it still names the entry points: here they take
// the cell-by-cell forms, which give the same results.

#include "display/cell_colours.h"

std::uint64_t LargestMagnitudeKeyAvx2(const Real6* cells, int source0, int source1) {
  return LargestMagnitudeKeyScalar(cells, source0, source1);
}

void ColourCellsAvx2(const Real6* cells, ColourScale scale, Colour* colours) {
  ColourCellsScalar(cells, scale, colours);
}
