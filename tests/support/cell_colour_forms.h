#pragma once
// The fast forms of the field map's per-cell work, each with the code path it needs,
// for the tests and the fuzz target that hold them to the scalar forms, the rule.

#include <ostream>
#include <vector>

#include "display/cell_colours.h"
#include "lanes/code_path.h"

struct CellColourForm {
  // Alphanumeric, as GoogleTest names its cases by it.
  const char* name;
  CodePath path;
  double (*largestMagnitude)(const double* values, int source0, int source1);
  void (*colourCells)(const double* values, ColourScale scale, Colour* colours);
};

inline const CellColourForm CellColourForms[] = {
    {"Pairs", CodePath::Pairs, LargestMagnitudePairs, ColourCellsPairs},
    {"Avx2", CodePath::Avx2, LargestMagnitudeAvx2, ColourCellsAvx2},
    {"Avx512", CodePath::Avx512, LargestMagnitudeAvx512, ColourCellsAvx512},
};

// The values of a grid's cells, as the field map reads them; sized to the grid alone,
// so that the sanitizer sees any read beyond it.
inline std::vector<double> ValuesOf(const std::vector<Real6>& cells) {
  std::vector<double> values(cells.size());
  for (std::size_t k = 0; k < cells.size(); ++k) values[k] = Real6Value(cells[k]);
  return values;
}

// Lets GoogleTest name the form in failure messages.
inline void PrintTo(const CellColourForm& form, std::ostream* out) { *out << form.name; }
