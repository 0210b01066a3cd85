#pragma once
// The axis profile: while the profile box is ticked, a white base line through the
// middle of one grid row and a polyline of that row's pressure over it, 100 pixels
// of deflection for a pressure equal to DisplayScale.

#include <cstdint>

#include "canvas/canvas.h"
#include "core/simulation.h"

inline constexpr int ProfileSpan = 100;
// The base line runs from this x, the picture's last pixel column, to x = 0.
inline constexpr int ProfileBaseLineEnd = 800;

// The deflection in pixels of a pressure, the value of a cell, against the display
// scale: p * 100 / scale in extended precision, rounded to the nearest whole number,
// a half to the even one.
int ProfileDeflection(double pressure, Real6 scale);

// Reads the profile box at every call and draws nothing, the pen untouched, while it
// is clear. Draws over the field map of the same pass, whose DisplayScale bounds
// every drawn pressure of the row, so no point leaves the row's 100-pixel band. A row
// outside the grid (0 .. 50) is refused with std::out_of_range before anything is
// drawn.
void DrawAxisProfile(const Simulation& simulation, Canvas& canvas, std::int16_t row);
