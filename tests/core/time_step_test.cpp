/*
 * Checks one time step of the field, in which acceleration comes from pressure differences, rate
 * from the new acceleration, and pressure from the new rate. The evidence is of three kinds:
 * printed values after a unit impulse, symmetry and zero-field properties, and exact comparison
 * with a cell-by-cell reference, also when a store overflows. SelectTube changes the selected
 * width and the wall rows of the shared fixture together. A test that runs the reference has to
 * give it the same selection, rows and starting grids first.
 */
#include "core/time_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/source_drive.h"
#include "core/walls.h"
#include "tests/support/real6_bytes.h"
#include "tests/support/reference_step.h"
#include "tests/support/significant_digits.h"
#include "tests/support/simulation_fixture.h"

namespace {

struct Place {
  int i;
  int j;
};

// Expected acceleration, rate and pressure of some cells, as printed to 13 digits;
// "0" means six zero bytes.
struct ImpulseRow {
  std::vector<Place> cells;
  const char* accel;
  const char* rate;
  const char* pressure;
};

// The cases run in table order on one fixture: the field is cleared between them, the wall rows
// are not. The width -1 case therefore has to come after a width 3 case, with no width 1 or 2
// between, to find rows 10 and 14.
struct ImpulseCase {
  const char* what;
  int tubeWidth;  // -1: width 0 selected with the rows still 10 and 14
  Place impulse;
  std::vector<ImpulseRow> rows;
};

// In the first case a neighbour sees a difference of 1 and gets acceleration 18, rate 18 * 0.09 =
// 1.62 and pressure 1.62 * 0.09 = 0.1458. The centre has four such differences, -72, and ends at
// 0.99 - 6.48 * 0.09 = 0.4068. Border and wall cells show 18.006 per difference, and border cells
// twice the rate, 18.006 * 0.18 = 3.24108. An open cell ignores a wall neighbour, hence -54 beside
// one wall and -36 between two, while a wall cell does count its open neighbours.
const std::vector<ImpulseCase> ImpulseCases = {
    {"open field, centre",
     0,
     {50, 25},
     {{{{50, 25}}, "-72", "-6.480000000003", "0.4067999999993"},
      {{{49, 25}, {51, 25}, {50, 24}, {50, 26}}, "18", "1.620000000001", "0.1458000000002"},
      {{{51, 26}}, "0", "0", "0"}}},
    {"open field, left border",
     0,
     {0, 25},
     {{{{0, 25}}, "-54.01799999998", "-9.723240000007", "0.1149083999991"},
      {{{0, 24}, {0, 26}}, "18.00599999999", "3.24108", "0.2916972000003"},
      {{{1, 25}}, "18", "1.620000000001", "0.1458000000002"}}},
    {"open field, corner",
     0,
     {0, 0},
     {{{{0, 0}}, "-36.01199999999", "-6.48216", "0.4066055999997"},
      {{{1, 0}, {0, 1}}, "18.00599999999", "3.24108", "0.2916972000003"}}},
    {"width 3, inside the tube",
     3,
     {30, 11},
     {{{{30, 11}}, "-54", "-4.860000000001", "0.5526"},
      {{{30, 10}}, "18.00599999999", "1.62054", "0.1458486000001"},
      {{{30, 9}}, "0", "0", "0"},
      {{{30, 12}, {29, 11}}, "18", "1.620000000001", "0.1458000000002"}}},
    {"width 0 with the rows still 10 and 14",
     -1,
     {30, 11},
     {{{{30, 11}}, "-72", "-6.480000000003", "0.4067999999993"}}},
    {"width 1, the source row",
     1,
     {30, 12},
     {{{{30, 12}}, "-36", "-3.240000000002", "0.6983999999993"},
      {{{30, 11}, {30, 13}}, "18.00599999999", "1.62054", "0.1458486000001"}}},
    {"width 3, in a wall cell",
     3,
     {30, 10},
     {{{{30, 10}}, "-72.02399999998", "-6.48216", "0.4066055999997"},
      {{{30, 9}, {30, 11}}, "0", "0", "0"},
      {{{29, 10}, {31, 10}}, "18.00599999999", "1.62054", "0.1458486000001"}}},
    {"width 3, left of the tube",
     3,
     {14, 10},
     {{{{15, 10}}, "18.00599999999", "1.62054", "0.1458486000001"},
      {{{13, 10}, {14, 9}, {14, 11}}, "18", "1.620000000001", "0.1458000000002"}}},
};

class TimeStepTest : public SimulationTest {
 protected:
  // A negative width selects 0 in the controls but reaches SetWallRows as it is, which then leaves
  // the rows alone. The tube is off and the rows of the last width remain.
  void SelectTube(int width) {
    controls.tubeWidthSelection = width < 0 ? 0 : width;
    SetWallRows(simulation.state, width);
  }
  testing::AssertionResult Holds(GridIndex grid, Place c, const char* printed) {
    const Real6 value = Cell(grid, c.i, c.j);
    // Zero is compared exactly: it has no leading digit to count 13 from, and a cell the impulse
    // must not reach may not hold even a tiny value.
    if (std::string(printed) == "0") {
      if (value == Real6Zero) return testing::AssertionSuccess();
      return testing::AssertionFailure() << "not zero: " << HexBytes(value);
    }
    return AgreesTo(13, LoadReal6(value), printed);
  }
  void FillRandomly(std::mt19937& random, Extended amplitude) {
    std::uniform_real_distribution<double> values(-1.0, 1.0);
    for (const GridIndex grid : {AccelGrid, RateGrid, PressureGrid})
      for (int i = 0; i < GridColumns; ++i)
        for (int j = 0; j < GridRows; ++j)
          Cell(grid, i, j) = StoreReal6(amplitude * values(random));
  }
};

TEST_F(TimeStepTest, UnitImpulseGivesTheKnownValuesAfterOneStep) {
  for (const ImpulseCase& test : ImpulseCases) {
    ClearField(simulation);
    SelectTube(test.tubeWidth);
    Cell(PressureGrid, test.impulse.i, test.impulse.j) = StoreReal6(1.0);
    AdvanceField(simulation);
    for (const ImpulseRow& row : test.rows) {
      for (const Place c : row.cells) {
        SCOPED_TRACE(std::string(test.what) + " at (" + std::to_string(c.i) + ", " +
                     std::to_string(c.j) + ")");
        EXPECT_TRUE(Holds(AccelGrid, c, row.accel)) << "A";
        EXPECT_TRUE(Holds(RateGrid, c, row.rate)) << "R";
        EXPECT_TRUE(Holds(PressureGrid, c, row.pressure)) << "P";
      }
    }
  }
}

// The second step is the real test: only then could (30, 9) pick up the 0.1458486 that wall cell
// (30, 10) holds after the first. Along the wall it does travel: (29, 10) sees 0.1458 from (29,
// 11) and 0.1458486 from (30, 10), and 0.2916486 * 18.006 * 0.09 * 0.09 = 0.04253654.
TEST_F(TimeStepTest, WallRowBlocksTheImpulseForTwoStepsWhileTheWallCarriesIt) {
  SelectTube(3);
  Cell(PressureGrid, 30, 11) = StoreReal6(1.0);
  AdvanceField(simulation);
  AdvanceField(simulation);
  for (const GridIndex grid : {AccelGrid, RateGrid, PressureGrid})
    EXPECT_EQ(Cell(grid, 30, 9), Real6Zero) << grid;
  EXPECT_TRUE(AgreesTo(13, Value(PressureGrid, 29, 10), "0.04253654000200"));
  EXPECT_TRUE(AgreesTo(13, Value(PressureGrid, 31, 10), "0.04253654000200"));
}

TEST_F(TimeStepTest, MirrorImagesOfAnImpulseGiveTheSameValues) {
  SelectTube(0);
  auto stepFrom = [&](Place impulse) {
    ClearField(simulation);
    Cell(PressureGrid, impulse.i, impulse.j) = StoreReal6(1.0);
    AdvanceField(simulation);
    std::vector<FieldGrid> grids;
    // The result is indexed by GridIndex below, so the copies have to be pushed in the order of
    // the index values.
    for (const GridIndex grid : {AccelGrid, RateGrid, PressureGrid})
      grids.push_back(simulation.grids[grid]);
    return grids;
  };
  const auto left = stepFrom({0, 25});
  const auto right = stepFrom({100, 25});
  const auto top = stepFrom({50, 0});
  const auto bottom = stepFrom({50, 50});
  for (const GridIndex g : {AccelGrid, RateGrid, PressureGrid}) {
    // Column i mirrors to 100 - i and row j to 50 - j. The comparison is exact, so even a
    // last-digit difference from adding neighbours in another order would fail.
    for (int i = 0; i < GridColumns; ++i)
      for (int j = 0; j < GridRows; ++j) {
        ASSERT_EQ(left[g][i][j], right[g][100 - i][j]) << g << " " << i << " " << j;
        ASSERT_EQ(top[g][i][j], bottom[g][i][50 - j]) << g << " " << i << " " << j;
      }
    // The top edge behaves like the left edge with rows and columns swapped.
    EXPECT_EQ(top[g][50][0], left[g][0][25]);
    EXPECT_EQ(top[g][49][0], left[g][0][24]);
    EXPECT_EQ(top[g][51][0], left[g][0][26]);
    EXPECT_EQ(top[g][50][1], left[g][1][25]);
  }
}

// Nothing is cleared between widths, since each starts from the zeros just checked for the one
// before.
TEST_F(TimeStepTest, ClearedFieldStaysZeroWithOrWithoutTheTube) {
  for (const int width : {0, 1, 2, 3}) {
    SelectTube(width);
    for (int step = 0; step < 20; ++step) AdvanceField(simulation);
    for (const GridIndex grid : {AccelGrid, RateGrid, PressureGrid})
      for (int i = 0; i < GridColumns; ++i)
        for (int j = 0; j < GridRows; ++j)
          ASSERT_EQ(Cell(grid, i, j), Real6Zero) << "width " << width;
  }
}

TEST_F(TimeStepTest, MatchesTheCellByCellReferenceInEitherVisitingOrder) {
  std::mt19937 random(11);
  ControlValues referenceControls;
  Simulation reference(referenceControls);
  AllocateGrids(reference.grids);
  for (const int width : {-1, 1, 2, 3}) {
    SelectTube(width);
    referenceControls.tubeWidthSelection = controls.tubeWidthSelection;
    reference.state = simulation.state;
    FillRandomly(random, 1.0);
    for (const GridIndex g : {AccelGrid, RateGrid, PressureGrid})
      reference.grids[g] = std::as_const(simulation.grids)[g];
    // In C++ -1 % 2 is -1, which counts as true, so widths -1, 1 and 3 run the reference in
    // reverse and width 2 runs it forward. Both must match, because a cell's result may not depend
    // on which cells of the same sweep were visited earlier.
    const VisitOrder order = width % 2 ? VisitOrder::Reverse : VisitOrder::Forward;
    for (int step = 0; step < 5; ++step) {
      AdvanceField(simulation);
      ReferenceAdvanceField(reference, order);
    }
    for (const GridIndex g : {AccelGrid, RateGrid, PressureGrid})
      for (int i = 0; i < GridColumns; ++i)
        for (int j = 0; j < GridRows; ++j)
          ASSERT_EQ(std::as_const(simulation.grids)[g][i][j],
                    std::as_const(reference.grids)[g][i][j])
              << "width " << width << " grid " << g << " cell " << i << " " << j;
  }
}

// A value that overflows when stored leaves every cell stored before it with its new
// value and writes nothing at the failing cell or after it. The reference, run in
// the program's own order, fails at the same store, so the whole state must agree.
struct OverflowCase {
  const char* where;
  void (*arrange)(FieldGrid& accel, FieldGrid& rate, FieldGrid& pressure);
};

// Just below the largest Real6, about 1.7014e38, so it can be stored, while 18 times it in a
// neighbour's acceleration cannot.
constexpr Extended Huge = 1.7e38;
// (2 - 2^-39) * 2^126, the largest Real6 magnitude.
const Extended Largest = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);

const OverflowCase OverflowCases[] = {
    {"acceleration of a neighbour",
     [](FieldGrid&, FieldGrid&, FieldGrid& p) { p[50][25] = StoreReal6(Huge); }},
    {"running Laplacian",
     [](FieldGrid&, FieldGrid&, FieldGrid& p) {
       p[40][20] = StoreReal6(Huge);
       p[42][20] = StoreReal6(Huge);
       p[41][20] = StoreReal6(-Huge);
     }},
    {"rate sweep",
     [](FieldGrid&, FieldGrid& r, FieldGrid& p) {
       // 1e27 is small enough for the acceleration sweep to pass, giving (59, 30) 1.8e28. Its rate
       // then grows by 0.09 of that, 1.62e27, about ten times the spacing of 2^87 between values
       // near Largest, so the sum no longer fits.
       p[60][30] = StoreReal6(1e27);
       r[59][30] = StoreReal6(Largest);
     }},
    {"pressure sweep",
     [](FieldGrid&, FieldGrid& r, FieldGrid& p) {
       // Equal pressures have no differences to feed the acceleration, so the first two sweeps get
       // through. At (70, 33) the new pressure would be about 0.99 * 1.7e38 + 0.09 * 1.7e38 =
       // 1.836e38, which is too large.
       for (auto& column : p) column.fill(StoreReal6(Huge));
       r[70][33] = StoreReal6(Huge);
     }},
};

TEST_F(TimeStepTest, OverflowKeepsEveryStoreBeforeTheFailingOne) {
  ControlValues referenceControls;
  Simulation reference(referenceControls);
  AllocateGrids(reference.grids);
  for (const OverflowCase& test : OverflowCases) {
    ClearField(simulation);
    // The filler 7 makes a landed store visible, because the step replaces an acceleration and
    // does not add to it.
    for (auto& column : simulation.grids[AccelGrid]) column.fill(StoreReal6(7.0));
    test.arrange(simulation.grids[AccelGrid], simulation.grids[RateGrid],
                 simulation.grids[PressureGrid]);
    for (const GridIndex g : {AccelGrid, RateGrid, PressureGrid})
      reference.grids[g] = std::as_const(simulation.grids)[g];
    const FieldGrid accelBefore = simulation.grids[AccelGrid];

    EXPECT_THROW(AdvanceField(simulation), FloatingPointOverflow) << test.where;
    EXPECT_THROW(ReferenceAdvanceField(reference, VisitOrder::Forward), FloatingPointOverflow);
    int changed = 0;
    for (const GridIndex g : {AccelGrid, RateGrid, PressureGrid})
      for (int i = 0; i < GridColumns; ++i)
        for (int j = 0; j < GridRows; ++j) {
          ASSERT_EQ(std::as_const(simulation.grids)[g][i][j],
                    std::as_const(reference.grids)[g][i][j])
              << test.where << ": grid " << g << " cell " << i << " " << j;
          // The acceleration is the first grid a step writes, so counting its changes is enough in
          // every case.
          if (g == AccelGrid) changed += simulation.grids[AccelGrid][i][j] != accelBefore[i][j];
        }
    EXPECT_GT(changed, 0) << test.where << ": the stores before the failure landed";
  }
}

}  // namespace

namespace {

TEST_F(TimeStepTest, FailingStoreWritesNothingAtItsCell) {
  for (auto& column : simulation.grids[AccelGrid]) column.fill(StoreReal6(7.0));
  Cell(PressureGrid, 50, 25) = StoreReal6(Huge);
  // Cells are stored column by column with rows ascending, so columns 0 to 48 and rows 0 to 24 of
  // column 49 are done when 18 * 1.7e38 fails to fit.
  EXPECT_THROW(AdvanceField(simulation), FloatingPointOverflow);
  // Column 49 is the first to see the huge neighbour, at row 25.
  EXPECT_EQ(Cell(AccelGrid, 49, 24), Real6Zero) << "stored before the failure";
  EXPECT_EQ(Cell(AccelGrid, 49, 25), StoreReal6(7.0)) << "the failing store";
  EXPECT_EQ(Cell(AccelGrid, 49, 26), StoreReal6(7.0)) << "never reached";
  EXPECT_EQ(Cell(PressureGrid, 50, 25), StoreReal6(Huge));
  EXPECT_EQ(Cell(RateGrid, 0, 0), Real6Zero);
}

}  // namespace

namespace {

// A driven field runs through every kind of value the step meets: exact sums, ties,
// tiny values near the flush to zero. The fast step must follow the literal one
// bit for bit, pass after pass.
TEST_F(TimeStepTest, DrivenFieldFollowsTheCellByCellReferenceForHundredsOfSteps) {
  ControlValues referenceControls;
  Simulation reference(referenceControls);
  AllocateGrids(reference.grids);
  ClearField(reference);
  int step = 0;
  // The field carries over from one width to the next, so walls appear and vanish in a field
  // already in use.
  for (const int width : {3, 0, 1, 2}) {
    SelectTube(width);
    referenceControls.tubeWidthSelection = controls.tubeWidthSelection;
    // Only the rows are copied. The rest of the state has to develop in each simulation by itself,
    // or a difference there would be hidden.
    reference.state.WallRowLow = simulation.state.WallRowLow;
    reference.state.WallRowHigh = simulation.state.WallRowHigh;
    for (int pass = 0; pass < 150; ++pass, ++step) {
      // The step count runs on across the widths, so the slider climbs from 0 to 100 and drops
      // back to 0 at step 101.
      controls.sliderPosition = referenceControls.sliderPosition = step % 101;
      DriveSource(simulation);
      DriveSource(reference);
      AdvanceField(simulation);
      ReferenceAdvanceField(reference, VisitOrder::Forward);
      // Comparing after each step names the first one that differs, before the difference spreads
      // to other cells.
      for (const GridIndex g : {AccelGrid, RateGrid, PressureGrid})
        ASSERT_EQ(std::memcmp(&std::as_const(simulation.grids)[g],
                              &std::as_const(reference.grids)[g], sizeof(FieldGrid)),
                  0)
            << "grid " << g << " differs after step " << step;
    }
  }
}

}  // namespace
