#pragma once
// The text forms in which orvane-trace shows the simulation: every real as the
// twelve hex digits of its storage (window/hex.h), so a listing is exact to the bit.

#include <ostream>

#include "core/grids.h"
#include "core/run_state.h"

// 101 lines; line i holds the 51 cells of column i, row 0 first, one space between.
void WriteGridDump(std::ostream& out, const FieldGrid& grid);

// One line "NAME VALUE" per variable: the reals in hex, then the integers in signed
// decimal, then Holding as 0 or 1.
void WriteStateListing(std::ostream& out, const RunState& state);
