// The field map, read back from the picture: the colour of every cell, who owns each
// pixel, and how the frame maximum and the display scale follow the field.

#include "display/field_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <utility>

#include "core/walls.h"
#include "tests/support/extended_values.h"

// Shows a stored real by its value in failure messages.
static void PrintTo(const Real6& value, std::ostream* os) {
  *os << static_cast<double>(LoadReal6(value));
}

namespace {

constexpr Colour Magenta = 0x500050;  // p = 0
constexpr Colour FullRed = 0x5000FF;
constexpr Colour FullGreen = 0x50FF00;

// The simulation as the start of a run leaves it: field cleared, DisplayScale 0,
// ScaleCount 1.
class FieldMapTest : public testing::Test {
 protected:
  FieldMapTest() {
    AllocateGrids(simulation.grids);
    ClearField(simulation);
    simulation.state.DisplayScale = Real6Zero;
    simulation.state.ScaleCount = 1;
  }

  void SetCell(int i, int j, Extended value) {
    simulation.grids[PressureGrid][i][j] = StoreReal6(value);
  }
  // The middle of a cell's square, a pixel no neighbour overlaps.
  Colour CellColour(int i, int j) const { return picture.Pixel(8 * i + 4, 8 * j + 4); }

  // Every pixel against the colour of the cell that owns it: the 8 x 8 block from
  // its corner, the last column and row one pixel wider.
  void ExpectEveryPixelOwned(const std::function<Colour(int, int)>& colourOfCell) const {
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        const int i = std::min(x / 8, 99);
        const int j = std::min(y / 8, 49);
        ASSERT_EQ(picture.Pixel(x, y), colourOfCell(i, j))
            << "pixel (" << x << ", " << y << ") of cell (" << i << ", " << j << ")";
      }
    }
  }

  ControlValues controls;
  Simulation simulation{controls};
  Picture picture;
  Canvas canvas{picture};
};

bool IsDefaultSourceCell(int i, int j) { return j == 12 && (i == 13 || i == 14); }

struct TubeCase {
  int selection;
  int wallRowLow;  // -1: no walls
  int wallRowHigh;
};

class FieldMapTubeTest : public FieldMapTest, public testing::WithParamInterface<TubeCase> {};

TEST_P(FieldMapTubeTest, AllZeroFieldIsMagentaWithOnlyWallsAndSourceBlack) {
  const TubeCase tube = GetParam();
  controls.tubeWidthSelection = tube.selection;
  SetWallRows(simulation.state, tube.selection);

  DrawFieldMap(simulation, canvas);

  EXPECT_EQ(simulation.state.FrameMax, ScaleFloor);
  EXPECT_EQ(simulation.state.DisplayScale, ScaleFloor);
  EXPECT_EQ(simulation.state.ScaleCount, 2);
  ExpectEveryPixelOwned([&](int i, int j) {
    const bool wall = (j == tube.wallRowLow || j == tube.wallRowHigh) && i >= 15 && i <= 45;
    return wall || IsDefaultSourceCell(i, j) ? ColourBlack : Magenta;
  });
}

INSTANTIATE_TEST_SUITE_P(TubeWidths, FieldMapTubeTest,
                         testing::Values(TubeCase{0, -1, -1}, TubeCase{1, 11, 13},
                                         TubeCase{3, 10, 14}));

TEST_F(FieldMapTest, ColoursFollowSignAndTruncatedMagnitude) {
  struct Case {
    int i, j;
    Extended p;
    Colour colour;
  };
  // Against a display scale of 0.5, set by the largest cell.
  const Case cases[] = {
      {50, 30, 0.5, FullRed},     // full scale: channel 255, never more
      {51, 30, -0.5, FullGreen},  // full scale below zero
      {20, 5, 0.25, 0x5000A7},    // 87.5 truncated to 87
      {21, 5, -0.125, 0x507B00},  // 43.75 truncated to 43
      {22, 5, -0.001, 0x505000},  // 0.35 truncated to 0: green 80
      {23, 5, 0.0, Magenta},      // zero is red 80
      {99, 49, 0.375, 0x5000D3},  // the last drawn cell, 131.25 -> 131
  };
  for (const Case& c : cases) SetCell(c.i, c.j, c.p);

  DrawFieldMap(simulation, canvas);

  ASSERT_EQ(LoadReal6(simulation.state.DisplayScale), 0.5);
  for (const Case& c : cases) {
    EXPECT_EQ(CellColour(c.i, c.j), c.colour) << "p = " << static_cast<double>(c.p);
  }
}

TEST_F(FieldMapTest, ScaleRisesAtOnceAndAveragesOtherwise) {
  struct Case {
    Extended scaleBefore;
    int countBefore;
    Extended largestCell;
    Extended frameMax;
    Extended scaleAfter;
    int countAfter;
  };
  const Real6 floor = ScaleFloor;
  const Extended fifth = LoadReal6(floor);
  const Case cases[] = {
      {0.0, 1, 0.0, fifth, fifth, 2},        // first frame takes the maximum
      {0.25, 2, 0.5, 0.5, 0.5, 3},           // mean 0.375, lifted to 0.5
      {0.75, 2, 0.25, 0.25, 0.5, 3},         // mean of 0.75 and 0.25
      {1.0, 96, 0.25, 0.25, 0.9921875, 96},  // 1/96 of the gap
      {0.0, 1, 0.19, fifth, fifth, 2},       // below the floor
      {0.0, 1, -fifth, fifth, fifth, 2},     // exactly the floor
      {0.0, 1, 0.21, LoadReal6(StoreReal6(0.21)), LoadReal6(StoreReal6(0.21)), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "scale " << static_cast<double>(c.scaleBefore) << ", count " << c.countBefore
                 << ", largest " << static_cast<double>(c.largestCell));
    ClearField(simulation);
    SetCell(60, 20, c.largestCell);
    simulation.state.DisplayScale = StoreReal6(c.scaleBefore);
    simulation.state.ScaleCount = static_cast<std::int16_t>(c.countBefore);

    DrawFieldMap(simulation, canvas);

    EXPECT_EQ(LoadReal6(simulation.state.FrameMax), c.frameMax);
    EXPECT_EQ(LoadReal6(simulation.state.DisplayScale), c.scaleAfter);
    EXPECT_EQ(simulation.state.ScaleCount, c.countAfter);
  }
}

TEST_F(FieldMapTest, ScaleCountDividesBy95ThenStaysAt96) {
  SetCell(60, 20, 0.25);
  simulation.state.DisplayScale = StoreReal6(1.0);
  simulation.state.ScaleCount = 95;

  DrawFieldMap(simulation, canvas);
  EXPECT_EQ(simulation.state.ScaleCount, 96);
  const double afterFirst = static_cast<double>(LoadReal6(simulation.state.DisplayScale));
  EXPECT_NEAR(afterFirst, 1.0 - 0.75 / 95, 1e-9);

  DrawFieldMap(simulation, canvas);
  EXPECT_EQ(simulation.state.ScaleCount, 96);
  EXPECT_NEAR(static_cast<double>(LoadReal6(simulation.state.DisplayScale)),
              afterFirst - (afterFirst - 0.25) / 96, 1e-9);
}

TEST_F(FieldMapTest, ScaleFloorIsTheStoredValueNearestOneFifth) {
  // Half a unit in the last place of a Real6 between 1/8 and 1/4.
  EXPECT_LE(Magnitude(LoadReal6(ScaleFloor) - 0.2), std::ldexp(1.0, -3 - 39 - 1));
}

// A cell that is drawn black, or not drawn at all, still sets the scale.
TEST_F(FieldMapTest, LargestMagnitudeCountsInWallsAndUndrawnCells) {
  struct Case {
    const char* where;
    int i, j;
    Colour drawnAs;  // white: not drawn
  };
  for (const Case c : {Case{"wall", 15, 10, ColourBlack}, Case{"column 100", 100, 7, ColourWhite},
                       Case{"row 50", 3, 50, ColourWhite}, Case{"ordinary", 60, 40, FullGreen}}) {
    SCOPED_TRACE(c.where);
    ClearField(simulation);
    simulation.state.DisplayScale = Real6Zero;
    simulation.state.ScaleCount = 1;
    SetCell(c.i, c.j, -0.75);
    SetCell(70, 20, 0.375);

    DrawFieldMap(simulation, canvas);

    EXPECT_EQ(LoadReal6(simulation.state.FrameMax), 0.75);
    EXPECT_EQ(LoadReal6(simulation.state.DisplayScale), 0.75);
    EXPECT_EQ(CellColour(70, 20), 0x5000A7u);  // half scale: 87.5 -> 87
    if (c.drawnAs != ColourWhite) {
      EXPECT_EQ(CellColour(c.i, c.j), c.drawnAs);
    }
  }
}

TEST_F(FieldMapTest, SourceCellsNeverCountAndAreBlackWhereverTheSourceIs) {
  for (const auto& [column, row] : {std::pair{13, 12}, std::pair{40, 30}}) {
    SCOPED_TRACE(testing::Message() << "source at " << column << ", " << row);
    ClearField(simulation);
    simulation.state.SourceColumn = static_cast<std::int16_t>(column);
    simulation.state.SourceRow = static_cast<std::int16_t>(row);
    simulation.state.DisplayScale = Real6Zero;
    simulation.state.ScaleCount = 1;
    SetCell(column, row, 1000.0);
    SetCell(column + 1, row, -1000.0);

    DrawFieldMap(simulation, canvas);

    EXPECT_EQ(simulation.state.FrameMax, ScaleFloor);
    EXPECT_EQ(simulation.state.DisplayScale, ScaleFloor);
    EXPECT_EQ(CellColour(column, row), ColourBlack);
    EXPECT_EQ(CellColour(column + 1, row), ColourBlack);
    EXPECT_EQ(CellColour(column - 1, row), Magenta);
    EXPECT_EQ(CellColour(column + 2, row), Magenta);
  }
}

// Alternating hues show each square's reach: every square is 9 x 9 and the later
// neighbour covers the shared line, so no white is left anywhere.
TEST_F(FieldMapTest, LaterSquaresCoverTheOverlapAndTheLastOnesReachTheEdges) {
  for (int i = 0; i < GridColumns; ++i) {
    for (int j = 0; j < GridRows; ++j) SetCell(i, j, (i + j) % 2 == 0 ? 0.25 : -0.25);
  }
  const TubeWalls walls = CurrentTubeWalls(simulation);
  const auto colourOfCell = [&](int i, int j) {
    if (walls.At(i, j) || IsDefaultSourceCell(i, j)) return ColourBlack;
    return (i + j) % 2 == 0 ? FullRed : FullGreen;
  };

  DrawFieldMap(simulation, canvas);

  ExpectEveryPixelOwned(colourOfCell);
  // The pen is left at the last square's colour for the outline of the next clear.
  EXPECT_EQ(canvas.PenColour(), colourOfCell(99, 49));
  EXPECT_EQ(canvas.BrushColour(), colourOfCell(99, 49));
}

TEST(ClearImage, PaintsWhiteInsideAnOutlineInTheCurrentPen) {
  Picture picture;
  Canvas canvas(picture);
  canvas.SetBrushColour(FullRed);
  canvas.Rectangle(0, 0, picture.Width(), picture.Height());
  canvas.SetPenColour(FullGreen);

  ClearImage(canvas);

  EXPECT_EQ(canvas.PenColour(), FullGreen);
  EXPECT_EQ(canvas.BrushColour(), ColourWhite);
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const bool outline = x == 0 || y == 0 || x == 800 || y == 400;
      ASSERT_EQ(picture.Pixel(x, y), outline ? FullGreen : ColourWhite) << x << ", " << y;
    }
  }
}

}  // namespace

namespace {

// Colours of random fields, among them magnitudes whose scaled value lands on or a
// hair beside an integer, against the quotient taken in extended precision.
TEST_F(FieldMapTest, EveryCellColourFollowsTheExtendedQuotient) {
  std::mt19937_64 random(175);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  controls.tubeWidthSelection = 0;
  for (int frame = 0; frame < 40; ++frame) {
    const Extended scale = LoadReal6(StoreReal6(0.2 + (frame % 7) * 0.37));
    for (int i = 0; i < GridColumns; ++i) {
      for (int j = 0; j < GridRows; ++j) {
        Extended p = uniform(random) * scale;
        // Every third cell sits on a colour step k / 175 of the scale, or next to it.
        if ((i + j + frame) % 3 == 0)
          p = LoadReal6(StoreReal6(scale * Extended(random() % 176) / 175.0)) *
              (random() % 2 ? 1 : -1);
        SetCell(i, j, p);
      }
    }
    simulation.state.DisplayScale = StoreReal6(scale);
    simulation.state.ScaleCount = 96;
    SetCell(50, 25, scale);  // keeps FrameMax at the scale, so the scale stays put
    DrawFieldMap(simulation, canvas);
    const Extended drawnScale = LoadReal6(simulation.state.DisplayScale);
    for (int i = 0; i < 100; ++i) {
      for (int j = 0; j < 50; ++j) {
        if (i >= 13 && i <= 14 && j == 12) continue;
        const Extended p = LoadReal6(simulation.grids[PressureGrid][i][j]);
        const Extended quotient = Magnitude(p) * 175 / drawnScale;
        const auto m = static_cast<Colour>(IntegerPart(quotient));
        const Colour n = (m + 80) & 0xFF;
        const Colour expected = 0x500000 + (p < 0 ? n << 8 : n);
        ASSERT_EQ(CellColour(i, j), expected) << "cell " << i << ", " << j << " frame " << frame;
      }
    }
  }
}

}  // namespace
