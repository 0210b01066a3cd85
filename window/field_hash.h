#pragma once
// The fingerprint of a simulation that a session checks: the SHA-256 of the three
// grids' cells and the run state, as 64 lowercase hex digits. Two runs with the
// same fingerprint hold the same bytes in every cell and every run-state value.
//
// The bytes, in order: AccelGrid, RateGrid, PressureGrid, each cell's six bytes
// column by column, the row varying fastest; then every run-state value but
// Holding in the order RunState declares them, a Real6 as its six bytes and an
// integer as two bytes, low byte first. Holding is left out: a check is made where
// a replay holds, and the window notes the same pass while its run goes on.

#include <string>

#include "core/simulation.h"

// The grids must exist.
std::string FieldHash(const Simulation& simulation);
