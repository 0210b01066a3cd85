#pragma once

#include "core/simulation.h"

// Advances the three grids by one time step of the damped wave scheme: the
// five-point Laplacian with mirror edges and walls that block the row direction
// into AccelGrid, then the semi-implicit Euler update of RateGrid and
// PressureGrid. The grids must exist. A store beyond the Real6 range throws
// FloatingPointOverflow; every cell stored before it keeps its new value.
void AdvanceField(Simulation& simulation);
