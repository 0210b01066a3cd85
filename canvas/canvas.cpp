#include "canvas/canvas.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// The steps k of a walk from `start` by `step` (+1 or -1) per step, k = 0 .. length - 1,
// whose coordinate start + step * k lies in 0 .. extent - 1: [first, end).
struct StepRange {
  std::int64_t first;
  std::int64_t end;
};

StepRange VisibleSteps(std::int64_t start, int step, std::int64_t length, int extent) {
  if (step > 0) return {std::max<std::int64_t>(0, -start), std::min(length, extent - start)};
  return {std::max<std::int64_t>(0, start - extent + 1), std::min(length, start + 1)};
}

// One pixel per step along the axis of the larger extent; across it, the coordinate
// of the true line rounded to the nearest pixel, a tie staying on the side of the
// start. That is the integer Bresenham walk; it starts from the exact quotient and
// remainder of k * minorLength / majorLength at its first visible step k, so that a
// line reaching far outside the picture does not walk there. The end point is left
// out.
void DrawSegment(Picture& picture, ScreenPixel pixel, int x0, int y0, int x1, int y1) {
  const std::int64_t dx = std::int64_t{x1} - x0;
  const std::int64_t dy = std::int64_t{y1} - y0;
  const std::int64_t absDx = dx < 0 ? -dx : dx;
  const std::int64_t absDy = dy < 0 ? -dy : dy;
  const bool xMajor = absDx >= absDy;

  const std::int64_t majorLength = xMajor ? absDx : absDy;
  const std::int64_t minorLength = xMajor ? absDy : absDx;
  if (majorLength == 0) return;
  const std::int64_t majorStart = xMajor ? x0 : y0;
  const std::int64_t minorStart = xMajor ? y0 : x0;
  const int majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const int minorStep = (xMajor ? dy : dx) > 0 ? 1 : -1;
  const int majorExtent = xMajor ? picture.Width() : picture.Height();
  const int minorExtent = xMajor ? picture.Height() : picture.Width();

  const StepRange steps = VisibleSteps(majorStart, majorStep, majorLength, majorExtent);
  if (steps.first >= steps.end) return;

  // Both lengths are below 2^32, so the product fits in 64 unsigned bits.
  const auto length = static_cast<std::uint64_t>(majorLength);
  const auto rise = static_cast<std::uint64_t>(minorLength);
  // A line that starts inside the picture, as the profile's all do, needs no division.
  const std::uint64_t travelled = static_cast<std::uint64_t>(steps.first) * rise;
  const std::uint64_t whole = travelled < length ? 0 : travelled / length;
  const std::uint64_t remainder = travelled < length ? travelled : travelled % length;

  // A line is a few pixels: the rows' promised fills are kept first, once, and the
  // pixels stored directly.
  ScreenPixel* const pixels = picture.Data();
  const std::int64_t stride = picture.Width();
  // A horizontal or vertical line, like the profile's base line, is a run of one
  // row or one column.
  if (rise == 0) {
    if (minorStart < 0 || minorStart >= minorExtent) return;
    const std::int64_t count = steps.end - steps.first;
    const std::int64_t low =
        std::min(majorStart + majorStep * steps.first, majorStart + majorStep * (steps.end - 1));
    if (xMajor) {
      std::fill_n(pixels + minorStart * stride + low, count, pixel);
    } else {
      ScreenPixel* at = pixels + low * stride + minorStart;
      for (std::int64_t k = 0; k < count; ++k, at += stride) *at = pixel;
    }
    return;
  }

  // From the first visible step on, the walk keeps the offset across and the error
  // e = 2 k minorLength - (2 offset + 1) majorLength, which stays in (-2 majorLength,
  // 0]: a step adds 2 minorLength, and moves one pixel across when e turns positive.
  // Whether it moves is as good as random along a slanted line, so nothing branches
  // on it.
  const bool roundedUp = 2 * remainder > length;
  const auto twiceLength = static_cast<std::int64_t>(2 * length);
  const auto twiceRise = static_cast<std::int64_t>(2 * rise);
  std::int64_t error =
      static_cast<std::int64_t>(2 * remainder) - majorLength - (roundedUp ? twiceLength : 0);
  std::int64_t minor = minorStart + minorStep * static_cast<std::int64_t>(whole + roundedUp);
  const std::int64_t major = majorStart + majorStep * steps.first;
  const std::int64_t majorDelta = xMajor ? majorStep : majorStep * stride;
  const std::int64_t minorDelta = xMajor ? minorStep * stride : minorStep;
  std::int64_t at = xMajor ? minor * stride + major : major * stride + minor;
  for (std::int64_t k = steps.first; k < steps.end; ++k) {
    if (minor >= 0 && minor < minorExtent) pixels[at] = pixel;
    error += twiceRise;
    const bool moves = error > 0;
    error -= moves ? twiceLength : 0;
    minor += moves ? minorStep : 0;
    at += majorDelta + (moves ? minorDelta : 0);
  }
}

}  // namespace

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
  // An empty or inverted rectangle covers no pixel: nothing is painted, and the
  // corners are not swapped.
  if (x2 <= x1 || y2 <= y1) return;

  const int left = std::max(x1, 0);
  const int right = std::min(x2, Width());
  const int top = std::max(y1, 0);
  const int bottom = std::min(y2, Height());
  if (left >= right || top >= bottom) return;

  const ScreenPixel pen = ToScreenPixel(pen_);
  const ScreenPixel brush = ToScreenPixel(brush_);
  // Over whole rows: the top and bottom lines are pen, every row between brush with
  // the pen at the picture's edges where the rectangle's own edges lie.
  if (left == 0 && right == Width()) {
    const RowFill penRow{pen, pen, pen};
    int from = top;
    int to = bottom;
    if (top == y1) picture_.FillRows(top, ++from, penRow);
    if (bottom == y2 && to > from) picture_.FillRows(--to, bottom, penRow);
    picture_.FillRows(from, to, RowFill{x1 == 0 ? pen : brush, brush, x2 == Width() ? pen : brush});
    return;
  }

  // Clipping checks each row once and never a pixel: the outline belongs to the
  // rectangle as given, so an edge outside the picture leaves brush at the border.
  const int span = right - left;
  const int leftEdge = x1 >= 0 ? x1 - left : -1;
  const int rightEdge = x2 <= Width() ? x2 - 1 - left : -1;
  // The row pointer and stride are taken once, since a pixel store could otherwise
  // be taken to change the picture's size.
  const std::ptrdiff_t stride = Width();
  ScreenPixel* row = picture_.RowsToDraw(top, bottom, left, right) + left;
  for (int y = top; y < bottom; ++y, row += stride) {
    if (y == y1 || y == y2 - 1) {
      std::fill_n(row, span, pen);
      continue;
    }
    std::fill_n(row, span, brush);
    if (leftEdge >= 0) row[leftEdge] = pen;
    if (rightEdge >= 0) row[rightEdge] = pen;
  }
}

void Canvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void Canvas::LineTo(int x, int y) {
  DrawSegment(picture_, ToScreenPixel(pen_), penX_, penY_, x, y);
  penX_ = x;
  penY_ = y;
}
