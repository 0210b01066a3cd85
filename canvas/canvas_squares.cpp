// Grids of solid squares, the field map's whole picture in one call. Painted one
// rectangle after another, most pixels of a grid whose squares overlap would be
// stored twice or more and every square would cost a call; here each pixel is
// stored once, by the square that shows there, a whole row of the picture at a time
// and a vector register's width of pixels per store.

#include "canvas/canvas_squares.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "canvas/canvas.h"
#include "canvas/canvas_squares_stores.h"

void StoreSquareBandPairs(const SquareBand& band) { canvas_squares::StoreBand(band); }

namespace {

// Colours are turned into screen pixels for this many squares of a row at a time,
// few enough for a buffer on the stack.
constexpr int RunSquares = 128;

bool FitsInt(std::int64_t v) {
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// The corner coordinate of the last square along one axis of the grid.
std::int64_t LastCorner(int first, int pitch, int count) {
  return std::int64_t{first} + std::int64_t{pitch} * (count - 1);
}

void CheckSquares(const SquareGrid& grid, std::span<const Colour> colours) {
  if (grid.columns < 0 || grid.rows < 0) {
    throw std::invalid_argument("A grid of squares cannot have " + std::to_string(grid.columns) +
                                " columns and " + std::to_string(grid.rows) + " rows");
  }
  const std::size_t squares = std::size_t(grid.columns) * std::size_t(grid.rows);
  if (colours.size() != squares) {
    throw std::invalid_argument("A grid of " + std::to_string(squares) + " squares was given " +
                                std::to_string(colours.size()) + " colours");
  }
  if (squares == 0) return;
  const std::int64_t lastLeft = LastCorner(grid.left, grid.pitch, grid.columns);
  const std::int64_t lastTop = LastCorner(grid.top, grid.pitch, grid.rows);
  for (const std::int64_t corner :
       {std::int64_t{grid.left}, lastLeft, std::int64_t{grid.top}, lastTop}) {
    if (!FitsInt(corner) || !FitsInt(corner + grid.side)) {
      throw std::invalid_argument("A grid of squares reaches beyond the range of coordinates");
    }
  }
}

}  // namespace

void Canvas::SolidSquares(const SquareGrid& grid, std::span<const Colour> colours) {
  SolidSquaresOn(grid, colours, ChosenCodePath());
}

void Canvas::SolidSquaresOn(const SquareGrid& grid, std::span<const Colour> colours,
                            CodePath path) {
  RequireCodePath(path, "fill of squares");
  CheckSquares(grid, colours);
  const bool covering = grid.pitch >= 1 && grid.side >= grid.pitch;
  const bool inside = grid.columns > 0 && grid.rows > 0 && grid.left >= 0 && grid.top >= 0 &&
                      LastCorner(grid.left, grid.pitch, grid.columns) + grid.side <= Width() &&
                      LastCorner(grid.top, grid.pitch, grid.rows) + grid.side <= Height();
  if (covering && inside) {
    StoreSolidSquares(grid, colours, path);
    return;
  }
  // Any other grid is painted square by square, which gives the same picture.
  for (int j = 0; j < grid.rows; ++j) {
    for (int i = 0; i < grid.columns; ++i) {
      const Colour colour = colours[std::size_t(j) * grid.columns + i];
      SetBrushColour(colour);
      SetPenColour(colour);
      const auto x = static_cast<int>(std::int64_t{grid.left} + std::int64_t{grid.pitch} * i);
      const auto y = static_cast<int>(std::int64_t{grid.top} + std::int64_t{grid.pitch} * j);
      Rectangle(x, y, x + grid.side, y + grid.side);
    }
  }
}

// Each square covers the corners of the squares to its right and below, which are
// painted later, so a pixel shows the last square, in the order of painting, whose
// corner lies at or above and left of it: square (i, j) keeps the pitch x pitch
// pixels from its corner, and the last column and row keep their whole side. Each
// row of pixels is so one run of squares, the same for every row of a band.
void Canvas::StoreSolidSquares(const SquareGrid& grid, std::span<const Colour> colours,
                               CodePath path) {
  const int right = static_cast<int>(LastCorner(grid.left, grid.pitch, grid.columns)) + grid.side;
  const int bottom = static_cast<int>(LastCorner(grid.top, grid.pitch, grid.rows)) + grid.side;
  const std::ptrdiff_t stride = Width();
  ScreenPixel* const corner = picture_.RowsToDraw(grid.top, bottom, grid.left, right) + grid.left;
  // The AVX-512 form stores as the AVX2 one does: a square of eight pixels is one
  // 256-bit store, and a 512-bit one would reach over the next square.
  const auto storeBand = path == CodePath::Pairs ? StoreSquareBandPairs : StoreSquareBandAvx2;
  ScreenPixel pixels[RunSquares];
  for (int j = 0; j < grid.rows; ++j) {
    ScreenPixel* const band = corner + std::ptrdiff_t{grid.pitch} * j * stride;
    const int bandRows = j + 1 < grid.rows ? grid.pitch : grid.side;
    const Colour* const rowColours = colours.data() + std::size_t(j) * grid.columns;
    for (int first = 0; first < grid.columns; first += RunSquares) {
      const int count = std::min(RunSquares, grid.columns - first);
      for (int k = 0; k < count; ++k) pixels[k] = ToScreenPixel(rowColours[first + k]);
      const int start = grid.pitch * first;
      const bool lastRun = first + count == grid.columns;
      storeBand({band + start, stride, bandRows, pixels, count, grid.pitch,
                 grid.pitch * (count - 1) + (lastRun ? grid.side : grid.pitch),
                 right - grid.left - start});
    }
  }
  pen_ = colours.back();
  brush_ = colours.back();
}
