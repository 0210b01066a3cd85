#pragma once
// Drawing onto a Picture with a pen and a brush, pixel-exact and clipped to the
// picture. Coordinates are pixels: x to the right, y downward. Any int coordinate
// is accepted; whatever falls outside the picture is simply not painted.

#include <algorithm>

#include "toolkit/picture.h"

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
  void Rectangle(int x1, int y1, int x2, int y2) {
    // The field map paints thousands of one-colour squares inside the picture per
    // frame; those are plain row fills, drawn here without a call. A rectangle over
    // whole rows goes the other way, to be kept as a promise of the rows' fill.
    const int width = Width();
    if (pen_ == brush_ && x1 >= 0 && y1 >= 0 && x1 < x2 && y1 < y2 && x2 <= width &&
        y2 <= Height() && (x1 > 0 || x2 < width)) {
      // The pixel, the first row and the stride are taken into locals first: a pixel
      // store could otherwise be taken to change them, and they would be read again
      // per row.
      const ScreenPixel pixel = ToScreenPixel(pen_);
      ScreenPixel* row = picture_.RowsToDraw(y1, y2, x1, x2) + x1;
      for (int y = y1; y < y2; ++y, row += width) std::fill_n(row, x2 - x1, pixel);
      return;
    }
    OutlinedRectangle(x1, y1, x2, y2);
  }

  // Sets the current position without drawing.
  void MoveTo(int x, int y);
  // Draws with the pen from the current position to (x, y) by the integer
  // Bresenham rule, leaving out the end point itself, which becomes the current
  // position.
  void LineTo(int x, int y);

 private:
  void OutlinedRectangle(int x1, int y1, int x2, int y2);

  Picture& picture_;
  Colour pen_ = ColourBlack;
  Colour brush_ = ColourWhite;
  int penX_ = 0;
  int penY_ = 0;
};
