#pragma once
// The two forms of the time step: one cell at a time on any x86-64, and four cells at
// a time on a processor with AVX2. They store the same bits in the same order in
// every case, an overflow included; AdvanceField picks the vector form whenever the
// processor has it. Naming the form is for tests and measurements.

#include "core/simulation.h"

enum class TimeStepPath { Scalar, Vector };

// Whether this processor can run the form: the scalar one always, the vector one
// when it has AVX2 (asked once).
bool TimeStepPathAvailable(TimeStepPath path);

// AdvanceField by the given form. A form the processor cannot run throws
// std::invalid_argument and changes nothing.
void AdvanceFieldOn(Simulation& simulation, TimeStepPath path);
