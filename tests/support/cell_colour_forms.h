#pragma once
// The fast forms of the field map's per-cell work, each with the code path it needs,
// for the tests and the fuzz target that hold them to the scalar forms, the rule.

#include <cstdint>
#include <ostream>

#include "core/code_path.h"
#include "display/cell_colours.h"

struct CellColourForm {
  // Alphanumeric, as GoogleTest names its cases by it.
  const char* name;
  CodePath path;
  std::uint64_t (*largestMagnitudeKey)(const Real6* cells, int source0, int source1);
  void (*colourCells)(const Real6* cells, ColourScale scale, Colour* colours);
};

inline const CellColourForm CellColourForms[] = {
    {"Pairs", CodePath::Portable, LargestMagnitudeKeyPairs, ColourCellsPairs},
    {"Avx2", CodePath::Avx2, LargestMagnitudeKeyAvx2, ColourCellsAvx2},
};

// Lets GoogleTest name the form in failure messages.
inline void PrintTo(const CellColourForm& form, std::ostream* out) { *out << form.name; }
