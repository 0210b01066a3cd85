#pragma once
// Drawing onto a Picture with a pen and a brush, pixel-exact and clipped to the
// picture. Coordinates are pixels: x to the right, y downward. Any int coordinate
// is accepted; whatever falls outside the picture is simply not painted.

#include <span>

#include "canvas/picture.h"
#include "lanes/code_path.h"

// Equal squares in columns and rows: square (i, j), for i = 0 .. columns - 1 and
// j = 0 .. rows - 1, has its top-left corner at (left + pitch * i, top + pitch * j)
// and sides of `side` pixels.
struct SquareGrid {
  int left;
  int top;
  int pitch;
  int side;
  int columns;
  int rows;
};

class Canvas {
 public:
  explicit Canvas(Picture& picture) : picture_(picture) {}

  Picture& Target() { return picture_; }
  int Width() const { return picture_.Width(); }
  int Height() const { return picture_.Height(); }

  Colour PenColour() const { return pen_; }
  Colour BrushColour() const { return brush_; }
  // Only the colour is kept: a drawing call converts it to the screen's layout once,
  // which costs less than storing a second value for every change of colour.
  void SetPenColour(Colour colour) { pen_ = colour; }
  void SetBrushColour(Colour colour) { brush_ = colour; }

  // Paints x = x1 .. x2 - 1, y = y1 .. y2 - 1: the one-pixel outline with the pen,
  // the inside with the brush. Nothing is painted when x2 <= x1 or y2 <= y1.
  void Rectangle(int x1, int y1, int x2, int y2);

  // Paints every square of `grid` as Rectangle paints it with the pen and the brush
  // both set to the square's colour, row after row from the top and left to right in
  // each row, so that where squares overlap the later one shows; the pen and the
  // brush are left at the last square's colour. The colours come in that order:
  // square (i, j) takes colours[j * grid.columns + i]. A negative count, a
  // number of colours other than columns x rows, or a square reaching beyond the
  // range of int is refused with std::invalid_argument, and nothing changes.
  void SolidSquares(const SquareGrid& grid, std::span<const Colour> colours);
  // SolidSquares by the given form of its stores; both paint the same pixels. A form
  // the processor cannot run throws std::invalid_argument and changes nothing.
  void SolidSquaresOn(const SquareGrid& grid, std::span<const Colour> colours, CodePath path);

  // Sets the current position without drawing.
  void MoveTo(int x, int y);
  // Draws with the pen from the current position to (x, y) by the integer
  // Bresenham rule, leaving out the end point itself, which becomes the current
  // position.
  void LineTo(int x, int y);

 private:
  // SolidSquares where the squares lie inside the picture and each covers its right
  // and lower neighbours' corners, so that every pixel of the grid's area is owned by
  // one square and is stored once.
  void StoreSolidSquares(const SquareGrid& grid, std::span<const Colour> colours, CodePath path);

  Picture& picture_;
  Colour pen_ = ColourBlack;
  Colour brush_ = ColourWhite;
  int penX_ = 0;
  int penY_ = 0;
};
