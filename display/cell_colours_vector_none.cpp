// On a processor without the vector form the field map never picks it
// (CodePathAvailable says no), but it still names the entry points: here they take
// the scalar forms, which give the same results.

#include "display/cell_colours.h"

std::uint64_t LargestMagnitudeKeyVector(const Real6* cells, int source0, int source1) {
  return LargestMagnitudeKeyScalar(cells, source0, source1);
}

void ColourCellsVector(const Real6* cells, ColourScale scale, Colour* colours) {
  ColourCellsScalar(cells, scale, colours);
}
