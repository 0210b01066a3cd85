// The axis profile, read back from the picture over a black background: the base
// line, the 98 points with their rounding, and what never moves the line. Expected
// pictures are drawn from listed points with the canvas, whose lines have tests of
// their own.

#include "display/axis_profile.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/awkward_cells.h"

namespace {

void PaintBlack(Canvas& canvas) {
  canvas.SetPenColour(ColourBlack);
  canvas.SetBrushColour(ColourBlack);
  canvas.Rectangle(0, 0, canvas.Width(), canvas.Height());
}

// The picture the profile should leave: the base line from the right edge to the
// left, then one point per drawn column outside the source pair, at its deflection
// (0 unless listed).
Picture ExpectedProfile(int row, int sourceColumn, const std::map<int, int>& deflections) {
  Picture picture;
  Canvas canvas(picture);
  PaintBlack(canvas);
  const int y0 = 8 * row + 4;
  canvas.SetPenColour(ColourWhite);
  canvas.MoveTo(800, y0);
  canvas.LineTo(0, y0);
  int points = 0;
  for (int i = 0; i < 100; ++i) {
    if (i == sourceColumn || i == sourceColumn + 1) continue;
    const auto listed = deflections.find(i);
    canvas.LineTo(8 * i + 4, y0 - (listed == deflections.end() ? 0 : listed->second));
    ++points;
  }
  EXPECT_EQ(points, 98);
  return picture;
}

void ExpectSamePicture(const Picture& actual, const Picture& expected) {
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      ASSERT_EQ(actual.Pixel(x, y), expected.Pixel(x, y)) << "at (" << x << ", " << y << ")";
    }
  }
}

class AxisProfileTest : public testing::Test {
 protected:
  AxisProfileTest() {
    AllocateGrids(simulation.grids);
    ClearField(simulation);
    PaintBlack(canvas);
  }

  void SetCell(int i, int j, Extended value) {
    simulation.grids[PressureGrid][i][j] = StoreReal6(value);
  }
  void SetDisplayScale(Extended value) { simulation.state.DisplayScale = StoreReal6(value); }

  ControlValues controls;
  Simulation simulation{controls};
  Picture picture;
  Canvas canvas{picture};
};

TEST_F(AxisProfileTest, ZeroRowLiesOnTheBaseLineFromEdgeToEdge) {
  SetDisplayScale(0.5);
  DrawAxisProfile(simulation, canvas, 12);

  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      ASSERT_EQ(picture.Pixel(x, y), y == 100 ? ColourWhite : ColourBlack) << x << ", " << y;
    }
  }
  EXPECT_EQ(canvas.PenColour(), ColourWhite);
}

struct Point {
  int column;
  Extended pressure;
  int deflection;
};

struct ProfileCase {
  const char* what;
  int row;
  Extended displayScale;
  std::vector<Point> points;
};

void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.what; }

class AxisProfileCaseTest : public AxisProfileTest,
                            public testing::WithParamInterface<ProfileCase> {};

TEST_P(AxisProfileCaseTest, PlotsEachColumnAtItsRoundedDeflection) {
  const ProfileCase& c = GetParam();
  SetDisplayScale(c.displayScale);
  std::map<int, int> deflections;
  for (const Point& point : c.points) {
    SetCell(point.column, c.row, point.pressure);
    deflections[point.column] = point.deflection;
  }

  DrawAxisProfile(simulation, canvas, static_cast<std::int16_t>(c.row));

  ExpectSamePicture(picture, ExpectedProfile(c.row, 13, deflections));
}

INSTANTIATE_TEST_SUITE_P(
    Worked, AxisProfileCaseTest,
    testing::Values(
        // Halves go to the even neighbour, on the extended value.
        ProfileCase{"Halves",
                    12,
                    0.78125,
                    {{20, 0.01953125, 2},    // 2.5
                     {30, 0.02734375, 4},    // 3.5
                     {40, -0.01953125, -2},  // -2.5
                     {50, 0.01171875, 2},    // 1.5
                     {60, 0.0234375, 3}}},   // 3.0
        // Full scale reaches y0 - 100 and y0 + 100, at both ends and beside the gap.
        ProfileCase{"FullScale",
                    30,
                    0.5,
                    {{0, 0.5, 100},
                     {10, 0.25, 50},
                     {12, -0.5, -100},
                     {15, -0.125, -25},
                     {99, -0.5, -100}}}),
    [](const testing::TestParamInfo<ProfileCase>& param) { return param.param.what; });

TEST_F(AxisProfileTest, SourceCellsAndTheLastColumnNeverMoveTheLine) {
  SetDisplayScale(0.5);
  for (const int sourceColumn : {13, 40}) {
    SCOPED_TRACE(testing::Message() << "source column " << sourceColumn);
    ClearField(simulation);
    PaintBlack(canvas);
    simulation.state.SourceColumn = static_cast<std::int16_t>(sourceColumn);
    SetCell(sourceColumn, 12, 1.0e6);
    SetCell(sourceColumn + 1, 12, -1.0e6);
    SetCell(100, 12, 0.5);
    SetCell(70, 12, 0.25);

    DrawAxisProfile(simulation, canvas, 12);

    ExpectSamePicture(picture, ExpectedProfile(12, sourceColumn, {{70, 50}}));
  }
}

TEST_F(AxisProfileTest, ReadsTheBoxAtEveryCallAndDrawsNothingWhileItIsClear) {
  SetDisplayScale(0.5);
  SetCell(30, 12, 0.25);
  const Picture untouched = picture;
  canvas.SetPenColour(0x123456);
  controls.profileChecked = false;

  DrawAxisProfile(simulation, canvas, 12);
  ExpectSamePicture(picture, untouched);
  EXPECT_EQ(canvas.PenColour(), 0x123456u);

  controls.profileChecked = true;
  DrawAxisProfile(simulation, canvas, 12);
  ExpectSamePicture(picture, ExpectedProfile(12, 13, {{30, 50}}));
}

TEST_F(AxisProfileTest, RefusesARowOutsideTheGridBeforeDrawing) {
  SetDisplayScale(0.5);
  const Picture untouched = picture;
  canvas.SetPenColour(0x123456);
  for (const std::int16_t row : {std::int16_t{-1}, std::int16_t{51}}) {
    EXPECT_THROW(DrawAxisProfile(simulation, canvas, row), std::out_of_range) << row;
  }
  ExpectSamePicture(picture, untouched);
  EXPECT_EQ(canvas.PenColour(), 0x123456u);
}

// The rule the deflection follows: the extended quotient, rounded to nearest with a
// half to the even neighbour.
int ExtendedDeflection(Real6 pressure, Real6 scale) {
  return static_cast<int>(
      RoundToInteger(LoadReal6(pressure) * Extended{ProfileSpan} / LoadReal6(scale)));
}

// Scales that make every half an exact quotient (a power of two times 100/128) and
// scales that make none, each with pressures on, and a few ulps beside, every half
// and every whole number of the span, and raw bytes of any size within the scale.
TEST(ProfileDeflectionTest, RoundsAsTheExtendedQuotientOnAndBesideEveryHalf) {
  using namespace awkward_cells;
  Random random(20261225);
  for (const Extended scaleValue : {Extended{0.78125}, Extended{0.2}, Extended{8575} / 1024,
                                    Extended{1.0e-30}, Extended{3.0e20}}) {
    const Real6 scale = StoreReal6(scaleValue);
    SCOPED_TRACE(testing::Message() << "scale " << static_cast<double>(LoadReal6(scale)));
    for (int halves = -2 * ProfileSpan - 1; halves <= 2 * ProfileSpan + 1; ++halves) {
      const Real6 on = StoreReal6(LoadReal6(scale) * halves / (2 * ProfileSpan));
      for (const int ulps : {-3, -1, 0, 1, 3}) {
        const Real6 pressure = Nudged(on, ulps);
        ASSERT_EQ(ProfileDeflection(Real6Value(pressure), scale),
                  ExtendedDeflection(pressure, scale))
            << halves << " halves, " << ulps << " ulps";
      }
    }
    for (int n = 0; n < 2000; ++n) {
      const Real6 raw = RawBytes(random);
      const int exponent = static_cast<int>(random() % (Real6Exponent(scale) + 1));
      const Real6 pressure = WithExponent(raw, exponent);
      ASSERT_EQ(ProfileDeflection(Real6Value(pressure), scale), ExtendedDeflection(pressure, scale))
          << Real6Word(pressure);
    }
  }
}

}  // namespace
