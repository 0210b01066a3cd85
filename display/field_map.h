#pragma once
// The field map: PressureGrid drawn as 9 x 9 squares at a pitch of 8 pixels, red
// for positive and green for negative pressure, brighter against a display scale
// that rises at once to a larger frame maximum and sinks slowly toward a smaller
// one. Wall cells and the two source cells are black.

#include "canvas/canvas.h"
#include "core/real6.h"
#include "core/simulation.h"
#include "lanes/code_path.h"

inline constexpr int CellPitch = 8;
inline constexpr int ScaleCountLimit = 96;

// The least frame maximum, the Real6 value nearest 0.2; it keeps the display scale
// away from zero, so a quiet field is not blown up to full colour.
inline constexpr Real6 ScaleFloor{{0x7E, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}};

// Paints the whole canvas white with the brush; the outline takes the pen as it is.
void ClearImage(Canvas& canvas);

// One frame: finds FrameMax (the source cells left out, at least 0.2), updates
// DisplayScale and ScaleCount, clears the image and paints every square. Needs
// ScaleCount >= 1 and the grids allocated.
void DrawFieldMap(Simulation& simulation, Canvas& canvas);

// DrawFieldMap by the given form of its per-cell work (lanes/code_path.h). Every
// form draws the same picture and leaves the same state. A form the processor
// cannot run throws std::invalid_argument and changes nothing.
void DrawFieldMapOn(Simulation& simulation, Canvas& canvas, CodePath path);
