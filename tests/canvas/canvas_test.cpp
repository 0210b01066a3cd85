// The canvas paints exactly the pixels a rectangle or a line covers, clipped to the
// picture, checked pixel by pixel on a small picture against references written
// from the drawing rules alone.

#include "canvas/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Pen and Brush differ from each other and from the white a picture starts with, so an outline
// pixel painted as inside, or one left unpainted, fails the comparison.
constexpr Colour Pen = 0x0000FF;
constexpr Colour Brush = 0x00FF00;
// Unequal sides, so that a mix-up of x and y or of width and height shows as a wrong pixel.
constexpr int SmallWidth = 20;
constexpr int SmallHeight = 15;
constexpr int IntMin = std::numeric_limits<int>::min();
constexpr int IntMax = std::numeric_limits<int>::max();

using Point = std::pair<int, int>;

// The case's description as a test name, spaces as underscores.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& param) {
  // GoogleTest accepts only letters, digits and underscores in a parameterized test name, and the
  // names within one instantiation must differ. Spaces are the one thing replaced here, so a
  // description holds nothing but letters, digits and spaces, and no two in a list may be the
  // same.
  std::string name = param.param.what;
  for (char& ch : name) {
    if (ch == ' ') ch = '_';
  }
  return name;
}

// Every pixel of the picture against the colour the rule expects there.
void ExpectPicture(const Picture& picture, const std::function<Colour(int, int)>& expected) {
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      // A mismatch ends this function at the first wrong pixel, not the test that called it: the
      // caller goes on with its next check. A picture without rows or columns compares nothing and
      // passes.
      ASSERT_EQ(picture.Pixel(x, y), expected(x, y)) << "at (" << x << ", " << y << ")";
    }
  }
}

// Corners as passed to Canvas::Rectangle: x1, y1 is the first pixel covered, x2, y2 lies one past
// the last.
struct RectangleCase {
  const char* what;
  int x1, y1, x2, y2;
};
// GoogleTest finds this overload by the argument's type and prints the description in a failure,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const RectangleCase& c, std::ostream* os) { *os << c.what; }

class CanvasRectangle : public testing::TestWithParam<RectangleCase> {};

TEST_P(CanvasRectangle, PaintsOutlineWithPenAndInsideWithBrushClippedToThePicture) {
  const RectangleCase c = GetParam();
  Picture picture(SmallWidth, SmallHeight);
  Canvas canvas(picture);
  canvas.SetPenColour(Pen);
  canvas.SetBrushColour(Brush);
  canvas.Rectangle(c.x1, c.y1, c.x2, c.y2);

  // For the case "inside" (3, 2, 9, 7) the outline is columns 3 and 8 and rows 2 and 6, which
  // leaves columns 4 to 7 of rows 3 to 5 for the brush. "two wide" covers columns 4 and 5, both
  // outline, so no brush shows.
  ExpectPicture(picture, [&](int x, int y) {
    if (x < c.x1 || x >= c.x2 || y < c.y1 || y >= c.y2) return ColourWhite;
    // The outline is judged by the rectangle's own corners, not the clipped ones: a side that lies
    // outside the picture is not redrawn along the picture's edge.
    const bool onOutline = x == c.x1 || x == c.x2 - 1 || y == c.y1 || y == c.y2 - 1;
    return onOutline ? Pen : Brush;
  });
}

// "ending exactly at the far edges" still shows its outline in column 19 and row 14. "larger than
// the picture" has its outline at -1, 20 and 15, just outside, so the picture is brush throughout.
// The far and extreme corners check that clipping comes before any per-pixel work and that no sum
// of corners overflows.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasRectangle,
    testing::Values(RectangleCase{"inside", 3, 2, 9, 7}, RectangleCase{"one pixel", 5, 5, 6, 6},
                    RectangleCase{"two wide", 4, 1, 6, 10},
                    RectangleCase{"over the left and top edges", -3, -2, 5, 4},
                    RectangleCase{"over the right and bottom edges", 16, 11, 25, 19},
                    RectangleCase{"ending exactly at the far edges", 10, 8, 20, 15},
                    RectangleCase{"larger than the picture", -1, -1, 21, 16},
                    RectangleCase{"far outside", -100000, 40, -5, 90},
                    RectangleCase{"at the extremes of int", IntMin, IntMin, IntMax, IntMax}),
    CaseName<RectangleCase>);

// Inverted corners count as empty and are not swapped: x from 9 to 3 must not paint columns 3 to
// 8. The suite name can be shared with the parameterized fixture, because those tests are
// registered under the prefix Cases/.
TEST(CanvasRectangle, DrawsNothingWhenEmptyOrInverted) {
  for (const RectangleCase c :
       {RectangleCase{"zero width", 4, 2, 4, 9}, RectangleCase{"zero height", 2, 6, 9, 6},
        RectangleCase{"inverted x", 9, 2, 3, 8}, RectangleCase{"inverted y", 2, 8, 9, 3}}) {
    // ExpectPicture reports only a pixel position, so the trace is what tells which of the four
    // rectangles failed.
    SCOPED_TRACE(c.what);
    Picture picture(SmallWidth, SmallHeight);
    Canvas canvas(picture);
    canvas.SetPenColour(Pen);
    canvas.SetBrushColour(Brush);
    canvas.Rectangle(c.x1, c.y1, c.x2, c.y2);
    ExpectPicture(picture, [](int, int) { return ColourWhite; });
  }
}

// The size 801 by 401 is the default of a Picture made without arguments; changing that default
// has to change these numbers as well.
TEST(Picture, StartsWhiteAndRefusesANegativeSize) {
  const Picture picture;
  EXPECT_EQ(picture.Width(), 801);
  EXPECT_EQ(picture.Height(), 401);
  ExpectPicture(picture, [](int, int) { return ColourWhite; });
  EXPECT_THROW(Picture(-1, 10), std::invalid_argument);
}

// A line's pixels straight from the rule: one per step along the longer axis,
// the end left out; across it the true coordinate k * rise / run rounded to the
// nearest pixel, a tie staying toward the start.
std::set<Point> ReferenceLine(int x0, int y0, int x1, int y1) {
  // Widened before the subtraction, since the difference of two ints need not fit in an int.
  const std::int64_t dx = std::int64_t{x1} - x0;
  const std::int64_t dy = std::int64_t{y1} - y0;
  const std::int64_t run = std::max(std::llabs(dx), std::llabs(dy));
  // An exact diagonal counts as x-major, but the choice makes no difference there: rise equals
  // run, so the step across equals k either way.
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t rise = xMajor ? std::llabs(dy) : std::llabs(dx);
  const int majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
  std::set<Point> points;
  // For (0, 0) to (10, 5) run is 10 and rise 5. Step 1 lies at 0.5 and gives (10 + 9) / 20 = 0,
  // step 2 gives 29 / 20 = 1, and step 3 lies at 1.5 and gives 39 / 20 = 1, so ties stay low. A
  // zero-length line has run 0 and skips the loop, and with it the division.
  for (std::int64_t k = 0; k < run; ++k) {
    // round-half-down of k * rise / run, for non-negative values
    const std::int64_t across = (2 * k * rise + run - 1) / (2 * run);
    const std::int64_t major = (xMajor ? x0 : y0) + majorSign * k;
    // The sign is applied after rounding the distance, so a tie stays toward the start in both
    // directions. A line and its reverse can therefore differ: at x = 9 the line from (0, 0) to
    // (10, 5) has y = 4, the one from (10, 5) to (0, 0) has y = 5.
    const std::int64_t minor = (xMajor ? y0 : x0) + minorSign * across;
    const std::int64_t x = xMajor ? major : minor;
    const std::int64_t y = xMajor ? minor : major;
    // Pixels are dropped one at a time after their position is known, so clipping never shifts the
    // rest of the line. The bounds are those of the small picture whatever picture is being
    // checked, so line steps belong only in cases of SmallWidth by SmallHeight.
    if (x >= 0 && x < SmallWidth && y >= 0 && y < SmallHeight) {
      points.insert({static_cast<int>(x), static_cast<int>(y)});
    }
  }
  return points;
}

// The line runs from x0, y0, which is painted, to x1, y1, which is not.
struct LineCase {
  const char* what;
  int x0, y0, x1, y1;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.what; }

class CanvasLine : public testing::TestWithParam<LineCase> {};

TEST_P(CanvasLine, PaintsTheBresenhamPixelsWithoutTheEndPoint) {
  const LineCase c = GetParam();
  Picture picture(SmallWidth, SmallHeight);
  Canvas canvas(picture);
  canvas.SetPenColour(Pen);
  canvas.MoveTo(c.x0, c.y0);
  canvas.LineTo(c.x1, c.y1);

  const std::set<Point> expected = ReferenceLine(c.x0, c.y0, c.x1, c.y1);
  ExpectPicture(picture, [&](int x, int y) { return expected.count({x, y}) ? Pen : ColourWhite; });
}

// Many lines come with their reverse, because the rounding of ties depends on the direction.
// "horizontal eastward ending on the edge" ends at x = 20, the point left out, so columns 12 to 19
// are all inside. "passing outside" never gets below y = -1 and must leave the picture white.
INSTANTIATE_TEST_SUITE_P(
    Octants, CanvasLine,
    testing::Values(LineCase{"east shallow", 1, 2, 18, 9}, LineCase{"west shallow", 18, 9, 1, 2},
                    LineCase{"east shallow rising", 2, 12, 17, 5},
                    LineCase{"west shallow falling", 17, 5, 2, 12},
                    LineCase{"south steep", 3, 1, 8, 14}, LineCase{"north steep", 8, 14, 3, 1},
                    LineCase{"south steep leftward", 12, 0, 6, 13},
                    LineCase{"north steep rightward", 6, 13, 12, 0},
                    LineCase{"ties at every other step", 0, 0, 10, 5},
                    LineCase{"ties reversed", 10, 5, 0, 0}, LineCase{"diagonal", 2, 2, 13, 13},
                    LineCase{"horizontal", 15, 7, 0, 7}, LineCase{"vertical", 4, 0, 4, 14},
                    LineCase{"crossing the picture", -40, -7, 33, 21},
                    LineCase{"entering from far away", -3000000, 2, 3000000, 9},
                    LineCase{"passing outside", -5, -5, 30, -1},
                    LineCase{"horizontal across from far away", 3000000, 4, -3000000, 4},
                    LineCase{"horizontal eastward ending on the edge", 12, 14, 20, 14},
                    LineCase{"horizontal above the picture", -4, -1, 30, -1},
                    LineCase{"horizontal below the picture", -4, 15, 30, 15},
                    LineCase{"vertical across from far away", 7, -3000000, 7, 3000000},
                    LineCase{"vertical northward", 19, 14, 19, 3},
                    LineCase{"vertical left of the picture", -1, -4, -1, 30}),
    CaseName<LineCase>);

TEST(CanvasLine, EachLineStartsWhereTheLastEndedAndMoveToOnlyMoves) {
  Picture picture(SmallWidth, SmallHeight);
  Canvas canvas(picture);
  canvas.SetPenColour(Pen);
  canvas.MoveTo(2, 3);
  canvas.LineTo(2, 3);  // zero length: nothing, not even the point
  canvas.LineTo(6, 3);
  canvas.LineTo(6, 7);
  canvas.MoveTo(10, 10);
  canvas.LineTo(12, 10);

  // The corner (6, 3) is painted as the start of the third line, not as the end of the second. The
  // ends (6, 7) and (12, 10) stay white, as nothing starts there, and so does the way from (6, 7)
  // to (10, 10), which was only a move.
  const std::set<Point> expected = {{2, 3}, {3, 3}, {4, 3}, {5, 3},   {6, 3},
                                    {6, 4}, {6, 5}, {6, 6}, {10, 10}, {11, 10}};
  ExpectPicture(picture, [&](int x, int y) { return expected.count({x, y}) ? Pen : ColourWhite; });
}

// Drawing over a clear of whole rows, which the picture keeps as a promise until the
// rows are drawn on or read: every way of reading must show the same pixels as a
// picture painted at once, whatever is drawn where and in which order.
struct Step {
  enum Kind { Rectangle, Line } kind;
  // For a rectangle x2, y2 is the corner one past the last pixel; for a line it is the end point,
  // which is not painted.
  int x1, y1, x2, y2;
  Colour pen, brush;
};

// The picture as the rules paint it, pixel by pixel, at once.
class PaintedAtOnce {
 public:
  // Starts white as a new Picture does, so the two agree before the first step. The width is
  // widened first so that the product is taken in size_t.
  PaintedAtOnce(int width, int height)
      : width_(width), height_(height), pixels_(std::size_t(width) * height, ColourWhite) {}

  void Apply(const Step& s) {
    if (s.kind == Step::Line) {
      // ReferenceLine has already clipped the points, which At relies on.
      for (const auto& [x, y] : ReferenceLine(s.x1, s.y1, s.x2, s.y2)) At(x, y) = s.pen;
      return;
    }
    // The loops are clamped to the picture while the outline test below keeps the unclamped
    // corners. A rectangle from (-4, -3) to (30, 40) thus fills the small picture with brush
    // alone.
    for (int y = std::max(s.y1, 0); y < std::min(s.y2, height_); ++y) {
      for (int x = std::max(s.x1, 0); x < std::min(s.x2, width_); ++x) {
        const bool onOutline = x == s.x1 || x == s.x2 - 1 || y == s.y1 || y == s.y2 - 1;
        At(x, y) = onOutline ? s.pen : s.brush;
      }
    }
  }
  Colour Pixel(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }

 private:
  // No bounds check: both branches of Apply clip before they call it.
  Colour& At(int x, int y) { return pixels_[std::size_t(y) * width_ + x]; }
  int width_;
  int height_;
  std::vector<Colour> pixels_;
};

void Draw(Canvas& canvas, const Step& s) {
  canvas.SetPenColour(s.pen);
  canvas.SetBrushColour(s.brush);
  if (s.kind == Step::Rectangle) {
    canvas.Rectangle(s.x1, s.y1, s.x2, s.y2);
  } else {
    canvas.MoveTo(s.x1, s.y1);
    canvas.LineTo(s.x2, s.y2);
  }
}

// Reads the memory behind the picture instead of asking for pixels, so a row still held as a
// promise must have been filled in by the time Data returns. Rows lie one after another, Width
// pixels each, without padding. An empty picture is never dereferenced.
void ExpectStoredPixels(const Picture& picture, const PaintedAtOnce& expected) {
  const ScreenPixel* data = picture.Data();
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      ASSERT_EQ(FromScreenPixel(data[std::size_t(y) * picture.Width() + x]), expected.Pixel(x, y))
          << "stored at (" << x << ", " << y << ")";
    }
  }
}

// The steps build on one another in the same picture; they are not independent drawings.
struct PromiseCase {
  const char* what;
  int width, height;
  std::vector<Step> steps;
};
void PrintTo(const PromiseCase& c, std::ostream* os) { *os << c.what; }

// Three different non-zero bytes each, unlike Pen and Brush, so a byte lost in the conversion to a
// stored pixel shows.
constexpr Colour Other = 0x123456;
constexpr Colour Third = 0xABCDEF;

// A clear of the whole small picture with distinct pen and brush.
Step Clear(Colour pen = Pen, Colour brush = Brush) {
  // With two colours a cleared row is not uniform: rows 0 and 14 are all pen, the others pen at
  // both ends and brush between. A promise that remembered just one colour per row would be
  // caught.
  return {Step::Rectangle, 0, 0, SmallWidth, SmallHeight, pen, brush};
}

class PromisedRows : public testing::TestWithParam<PromiseCase> {};

// After every step: each pixel read one by one, a copy of the picture, and (in a
// second picture that is read whole after every step) the stored pixels.
TEST_P(PromisedRows, ReadLikeAPicturePaintedAtOnce) {
  const PromiseCase& c = GetParam();
  // Two pictures, so that reading the stored pixels of one after each step cannot disturb the
  // promises the other carries into the next step.
  Picture readByPixel(c.width, c.height);
  Picture readWhole(c.width, c.height);
  Canvas byPixel(readByPixel);
  Canvas whole(readWhole);
  PaintedAtOnce expected(c.width, c.height);
  for (std::size_t k = 0; k < c.steps.size(); ++k) {
    SCOPED_TRACE("after step " + std::to_string(k));
    Draw(byPixel, c.steps[k]);
    Draw(whole, c.steps[k]);
    expected.Apply(c.steps[k]);
    ExpectPicture(readByPixel, [&](int x, int y) { return expected.Pixel(x, y); });
    // The copy is taken while the source may still hold promised rows, so it must show their
    // colours too, not whatever is stored under them.
    const Picture copy = readByPixel;
    ExpectPicture(copy, [&](int x, int y) { return expected.Pixel(x, y); });
    ExpectStoredPixels(readWhole, expected);
  }
  // The first look at this picture's memory comes after the last step, so promises that outlived
  // several steps are settled here together.
  ExpectStoredPixels(readByPixel, expected);
}

// The order of steps matters. In the first case the squares overlap by one column and the last
// rectangle, 21 wide, covers whole rows again, including row 8 that the squares had drawn. In the
// picture one pixel wide the single column is always outline, so its brush never shows. The
// picture without columns has no pixel to compare and checks that drawing and reading get through.
INSTANTIATE_TEST_SUITE_P(
    Cases, PromisedRows,
    testing::Values(PromiseCase{"squares from the left as the field map draws them",
                                SmallWidth,
                                SmallHeight,
                                {Clear(),
                                 {Step::Rectangle, 0, 0, 9, 9, Other, Other},
                                 {Step::Rectangle, 8, 0, 17, 9, Third, Third},
                                 {Step::Rectangle, 16, 0, 25, 9, Other, Other},
                                 {Step::Rectangle, 0, 8, 21, 16, Third, Third}}},
                    PromiseCase{"a square in the middle of promised rows then its left neighbour",
                                SmallWidth,
                                SmallHeight,
                                {Clear(),
                                 {Step::Rectangle, 7, 3, 12, 9, Other, Third},
                                 {Step::Rectangle, 2, 5, 8, 11, Third, Third}}},
                    PromiseCase{"the right end of a third of the rows drawn three times",
                                SmallWidth,
                                SmallHeight,
                                {Clear(),
                                 {Step::Rectangle, 10, 0, 20, 5, Other, Other},
                                 {Step::Rectangle, 10, 0, 20, 5, Third, Third},
                                 {Step::Rectangle, 10, 0, 20, 5, Other, Third}}},
                    PromiseCase{"squares from the right",
                                SmallWidth,
                                SmallHeight,
                                {Clear(),
                                 {Step::Rectangle, 14, 2, 20, 6, Other, Other},
                                 {Step::Rectangle, 0, 2, 15, 6, Third, Third}}},
                    PromiseCase{
                        "a second clear before anything was drawn",
                        SmallWidth,
                        SmallHeight,
                        {Clear(), Clear(Other, Third), {Step::Rectangle, 5, 5, 6, 6, Pen, Pen}}},
                    PromiseCase{"a clear of some rows only over half drawn rows",
                                SmallWidth,
                                SmallHeight,
                                {Clear(),
                                 {Step::Rectangle, 0, 0, 6, 15, Other, Other},
                                 {Step::Rectangle, 0, 4, SmallWidth, 9, Third, Pen},
                                 {Step::Rectangle, 3, 2, 10, 12, Pen, Pen}}},
                    PromiseCase{"clears reaching past every edge and past one",
                                SmallWidth,
                                SmallHeight,
                                {{Step::Rectangle, -4, -3, 30, 40, Other, Third},
                                 {Step::Rectangle, 6, 6, 9, 9, Pen, Brush},
                                 {Step::Rectangle, -1, 10, SmallWidth, 20, Third, Other},
                                 {Step::Rectangle, 0, -5, 25, 3, Pen, Other}}},
                    PromiseCase{"lines over promised rows",
                                SmallWidth,
                                SmallHeight,
                                {Clear(),
                                 {Step::Line, 19, 2, 0, 13, Other, Other},
                                 {Step::Line, 4, 14, 4, 0, Third, Third},
                                 Clear(Third, Other),
                                 {Step::Line, -5, 7, 40, 7, Pen, Pen}}},
                    PromiseCase{"a clear then the rows drawn with outlined rectangles",
                                SmallWidth,
                                SmallHeight,
                                {Clear(),
                                 {Step::Rectangle, 3, 1, 18, 14, Other, Third},
                                 {Step::Rectangle, -2, 0, 4, 15, Pen, Other}}},
                    PromiseCase{"a picture one pixel wide",
                                1,
                                4,
                                {{Step::Rectangle, 0, 0, 1, 4, Other, Third},
                                 {Step::Rectangle, -1, 1, 1, 3, Pen, Brush},
                                 {Step::Rectangle, 0, 2, 1, 3, Third, Third}}},
                    PromiseCase{"a picture with no rows or no columns",
                                0,
                                3,
                                {{Step::Rectangle, 0, 0, 1, 3, Other, Third}}}),
    CaseName<PromiseCase>);

// A grid of solid squares against the same squares painted one rectangle at a time,
// over a clear that the picture still keeps as a promise, by every form of the
// stores that this processor can run.
struct SquaresCase {
  const char* what;
  int width, height;
  // The braces in the lists below give left, top, pitch, side, columns and rows, in that order.
  SquareGrid grid;
};
void PrintTo(const SquaresCase& c, std::ostream* os) { *os << c.what; }

// A different colour for every square.
std::vector<Colour> SquareColours(const SquareGrid& grid) {
  std::vector<Colour> colours(std::size_t(grid.columns) * std::size_t(grid.rows));
  // The top byte repeats after 199 squares and the low byte after 251, so no two colours agree
  // before 199 * 251 = 49,949 squares; the largest grid here has 300. Square 0 gets 0x000001 and
  // square 251, with the same low byte, gets 0x345301.
  for (std::size_t k = 0; k < colours.size(); ++k)
    colours[k] = Colour(0x10000 * (k % 199) + 0x100 * (k / 3 % 256) + k % 251 + 1);
  return colours;
}

class SolidSquares : public testing::TestWithParam<SquaresCase> {};

TEST_P(SolidSquares, PaintLikeOneRectangleAfterAnother) {
  const SquaresCase& c = GetParam();
  const std::vector<Colour> colours = SquareColours(c.grid);
  // One pixel larger than the picture on each side, so the outline falls outside and each pixel
  // starts as Third.
  const Step clear{Step::Rectangle, -1, -1, c.width + 1, c.height + 1, Other, Third};
  PaintedAtOnce expected(c.width, c.height);
  expected.Apply(clear);
  // Row by row and left to right, the order of the colours. Where squares overlap the later one
  // wins: with a side of 9 at a pitch of 8, column 8 belongs to the second square.
  for (int j = 0; j < c.grid.rows; ++j) {
    for (int i = 0; i < c.grid.columns; ++i) {
      const int x = c.grid.left + c.grid.pitch * i;
      const int y = c.grid.top + c.grid.pitch * j;
      const Colour colour = colours[std::size_t(j) * c.grid.columns + i];
      expected.Apply({Step::Rectangle, x, y, x + c.grid.side, y + c.grid.side, colour, colour});
    }
  }
  // With no square drawn, the pen and brush stay as the clear left them.
  const Colour lastPen = colours.empty() ? clear.pen : colours.back();
  // A grid must leave pen and brush as drawing its squares one by one would, both at the last
  // colour. That holds even when nothing is visible, as with sides of zero.
  const Colour lastBrush = colours.empty() ? clear.brush : colours.back();

  for (const CodePath path : EveryCodePath) {
    // Forms this processor lacks are skipped without a failure, so a pass vouches only for the
    // forms that ran.
    if (!CodePathAvailable(path)) continue;
    SCOPED_TRACE(CodePathName(path));
    // New pictures for each form, so that its squares meet a clear still kept as a promise and no
    // pixels left by the form before can hide a miss.
    Picture readByPixel(c.width, c.height);
    Picture readWhole(c.width, c.height);
    for (Picture* picture : {&readByPixel, &readWhole}) {
      Canvas canvas(*picture);
      Draw(canvas, clear);
      canvas.SolidSquaresOn(c.grid, colours, path);
      EXPECT_EQ(canvas.PenColour(), lastPen);
      EXPECT_EQ(canvas.BrushColour(), lastBrush);
    }
    ExpectPicture(readByPixel, [&](int x, int y) { return expected.Pixel(x, y); });
    ExpectStoredPixels(readWhole, expected);
  }
}

// In the first case 4 * 8 + 1 = 33 and 2 * 8 + 1 = 17, exactly the picture. "reaching past the
// edges" starts its columns at -3, 5, 13 and 21, the last wholly outside. At a negative pitch the
// later squares lie to the left and above and still win the overlap, and "all at one place" must
// end in the last colour.
INSTANTIATE_TEST_SUITE_P(
    Grids, SolidSquares,
    testing::Values(
        // Squares one pixel wider than their pitch, reaching the far edges.
        SquaresCase{"covering the picture as the field map does", 33, 17, {0, 0, 8, 9, 4, 2}},
        SquaresCase{"at a pitch of eight inside the picture", 40, 30, {3, 2, 8, 9, 3, 3}},
        // Pitches that are no whole number of vectors, so that a square's vectors
        // reach into its right-hand neighbours.
        SquaresCase{"side by side at a pitch of five", 20, 15, {1, 1, 5, 5, 3, 2}},
        SquaresCase{"at a pitch of one with sides of three", 20, 15, {2, 2, 1, 3, 10, 6}},
        SquaresCase{"sides much longer than the pitch", 20, 15, {0, 0, 3, 11, 4, 2}},
        SquaresCase{"wide squares at a pitch of eleven", 40, 20, {1, 0, 11, 13, 3, 1}},
        SquaresCase{
            "more squares in a row than are converted at once", 300, 6, {0, 0, 2, 2, 150, 2}},
        // Grids that are painted square by square.
        SquaresCase{"with gaps between the squares", 20, 15, {1, 1, 5, 3, 3, 3}},
        SquaresCase{"reaching past the edges", 20, 15, {-3, -2, 8, 9, 4, 3}},
        SquaresCase{"at a negative pitch", 20, 15, {15, 10, -4, 5, 3, 2}},
        SquaresCase{"all at one place", 20, 15, {2, 2, 0, 4, 3, 2}},
        SquaresCase{"with sides of zero", 20, 15, {2, 2, 3, 0, 3, 2}},
        SquaresCase{"far outside", 20, 15, {-100000, 3, 7, 8, 5, 2}},
        SquaresCase{"no squares at all", 20, 15, {0, 0, 8, 9, 0, 3}}),
    CaseName<SquaresCase>);

// Bad grids are refused before anything is painted or any colour is set.
TEST(SolidSquares, RefuseABadGridAndChangeNothing) {
  struct Refused {
    const char* what;
    SquareGrid grid;
    std::size_t colours;
  };
  // Each case breaks one rule. A 2 by 2 grid needs 4 colours, not 3 or 5. The third corner at
  // IntMax - 10 + 16 is too large, as is the side ending at IntMax - 4 + 9, and the fourth corner
  // at IntMin + 3 - 6 is too small; the colour counts of these three are right, so only the range
  // can refuse them.
  for (const Refused& r : {
           Refused{"negative columns", {0, 0, 8, 9, -1, 2}, 0},
           Refused{"negative rows", {0, 0, 8, 9, 2, -3}, 0},
           Refused{"one colour too few", {0, 0, 8, 9, 2, 2}, 3},
           Refused{"one colour too many", {0, 0, 8, 9, 2, 2}, 5},
           Refused{"corners beyond int", {IntMax - 10, 0, 8, 9, 3, 1}, 3},
           Refused{"sides beyond int", {0, IntMax - 4, 1, 9, 1, 1}, 1},
           Refused{"corners below int", {0, IntMin + 3, -2, 1, 1, 4}, 4},
       }) {
    SCOPED_TRACE(r.what);
    Picture picture(SmallWidth, SmallHeight);
    Canvas canvas(picture);
    canvas.SetPenColour(Pen);
    canvas.SetBrushColour(Brush);
    // Other is neither Pen nor Brush, so a colour set before the refusal would show in the two
    // checks after the throw.
    const std::vector<Colour> colours(r.colours, Other);
    EXPECT_THROW(canvas.SolidSquares(r.grid, colours), std::invalid_argument);
    EXPECT_EQ(canvas.PenColour(), Pen);
    EXPECT_EQ(canvas.BrushColour(), Brush);
    ExpectPicture(picture, [](int, int) { return ColourWhite; });
  }
}

}  // namespace
