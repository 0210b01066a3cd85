// Off x86 the field map never picks its AVX2 or AVX-512 form (CodePathAvailable says
// no), but it still names their entry points: here they take the pairs form, which
// gives the same results, as every such stand-in does.

#include "display/cell_colours.h"

double LargestMagnitudeAvx2(const double* values, int source0, int source1) {
  return LargestMagnitudePairs(values, source0, source1);
}
double LargestMagnitudeAvx512(const double* values, int source0, int source1) {
  return LargestMagnitudePairs(values, source0, source1);
}

void ColourCellsAvx2(const double* values, ColourScale scale, Colour* colours) {
  ColourCellsPairs(values, scale, colours);
}
void ColourCellsAvx512(const double* values, ColourScale scale, Colour* colours) {
  ColourCellsPairs(values, scale, colours);
}
