#pragma once
// The time step by a named form. Both forms store the same bits in the same order in
// every case, an overflow included.

#include "core/code_path.h"
#include "core/simulation.h"

// AdvanceField by the given form. A form the processor cannot run throws
// std::invalid_argument and changes nothing.
void AdvanceFieldOn(Simulation& simulation, CodePath path);
