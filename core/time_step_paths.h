#pragma once
// The time step by a named form. Every form stores the same bits in the same order in
// every case, an overflow included.

#include "core/simulation.h"
#include "lanes/code_path.h"

// AdvanceField by the given form. A form the processor cannot run throws
// std::invalid_argument and changes nothing.
void AdvanceFieldOn(Simulation& simulation, CodePath path);
