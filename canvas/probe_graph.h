#pragma once
// The probes' graph: the pressure at each probe over the last passes, one line per
// probe in its colour, drawn on a canvas so that every host shows the same pixels.
// Its words (the axes' labels and the readouts) are the host's own widgets.
//
// The shown passes run left to right, the oldest at x = 0 and the newest at the
// right edge; the pressure runs up, 0 on the middle row and +-scale on the rows one
// inside the top and bottom edges.

#include <span>

#include "canvas/canvas.h"

inline constexpr int ProbeGraphWidth = 600;
inline constexpr int ProbeGraphHeight = 201;

// One probe's samples of the shown passes: values[0] belongs to the shown pass
// numbered `start` (0 the oldest), the last value to the newest shown pass.
struct GraphLine {
  Colour colour;
  int start;
  std::span<const double> values;
};

// x of shown pass k (0 .. shownPasses - 1), and y of pressure p against the scale.
// Rounded the same way on every machine: integer steps across, and one division,
// one product and one rounding to the nearest, ties away from zero, up the graph.
int GraphColumn(int k, int shownPasses, int width);
int GraphRow(double pressure, double scale, int height);

// Paints the whole canvas: the background, a frame, the zero line, and the lines
// in the order given, so that a later one shows where lines cross. shownPasses is
// at least 2; a scale of 0 draws every line on the zero line.
void DrawProbeGraph(Canvas& canvas, int shownPasses, double scale,
                    std::span<const GraphLine> lines);
