/*
 * Maps samples to pixels and paints the graph in layers, back to front. The rectangle covers the
 * whole canvas, so it has to come before the zero line and the samples.
 */
#include "canvas/probe_graph.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Colour GraphBackground = ColourWhite;
constexpr Colour GraphFrame = 0xA0A0A0;
constexpr Colour GraphZeroLine = 0x606060;

}  // namespace

int GraphColumn(int k, int shownPasses, int width) {
  // The 64-bit product cannot overflow; the division truncates: pass 150 of 301 at width 600 gives
  // 89850 / 300, column 299.
  return static_cast<int>(std::int64_t{k} * (width - 1) / (shownPasses - 1));
}

int GraphRow(double pressure, double scale, int height) {
  const int middle = height / 2;
  const int reach = middle - 1;
  // Also catches a NaN scale, before the division.
  if (!(scale > 0)) return middle;
  const double clamped = std::clamp(pressure / scale, -1.0, 1.0);
  // At height 201, half the scale gives 49.5, rounded to 50: row 50, and row 150 for minus half.
  return middle - static_cast<int>(std::lround(clamped * reach));
}

void DrawProbeGraph(Canvas& canvas, int shownPasses, double scale,
                    std::span<const GraphLine> lines) {
  const int width = canvas.Width();
  const int height = canvas.Height();
  canvas.SetPenColour(GraphFrame);
  canvas.SetBrushColour(GraphBackground);
  canvas.Rectangle(0, 0, width, height);

  canvas.SetPenColour(GraphZeroLine);
  canvas.MoveTo(1, height / 2);
  canvas.LineTo(width - 1, height / 2);

  for (const GraphLine& line : lines) {
    if (line.values.empty()) continue;
    canvas.SetPenColour(line.colour);
    const auto at = [&](std::size_t index) {
      return std::pair{GraphColumn(line.start + static_cast<int>(index), shownPasses, width),
                       GraphRow(line.values[index], scale, height)};
    };
    const auto [x0, y0] = at(0);
    canvas.MoveTo(x0, y0);
    for (std::size_t index = 1; index < line.values.size(); ++index) {
      const auto [x, y] = at(index);
      canvas.LineTo(x, y);
    }
    // LineTo leaves its end point out; the newest sample is drawn too.
    const auto [xEnd, yEnd] = at(line.values.size() - 1);
    // For a single sample the loop above draws nothing, so this is its only pixel.
    canvas.MoveTo(xEnd, yEnd);
    canvas.LineTo(xEnd + 1, yEnd);
  }
}
