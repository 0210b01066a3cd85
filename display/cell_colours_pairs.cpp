// The field map's per-cell work two cells at a time, for every processor: the pairs form.

#include "lanes/lanes_pairs.h"
// The kernel is written over the vocabulary included above.
#include "display/cell_colours_kernel.h"

double LargestMagnitudePairs(const double* values, int source0, int source1) {
  return cell_colours_kernel::LargestMagnitude(values, source0, source1);
}

void ColourCellsPairs(const double* values, ColourScale scale, Colour* colours) {
  cell_colours_kernel::ColourCells(values, scale, colours);
}
