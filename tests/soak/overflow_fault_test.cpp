#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/failures.h"
#include "core/source_drive.h"
#include "run/pass.h"
#include "run/run_control.h"
#include "tests/run/run_fixture.h"
#include "tests/soak/reporting_dispatch.h"

namespace {

// The largest Real6, (2 - 2^-39) * 2^126.
const Real6 Largest = PackReal6(false, 255, Real6FractionMask);

struct Cell {
  int i;
  int j;
};

// A field planted in a pump so that one store of the next time step leaves the
// range. The three cells follow the order of the failing sweep: one stored before
// the failing store, the failing one, and one the sweep would have changed after it.
struct OverflowCase {
  const char* where;
  std::function<void(Simulation&)> plant;
  GridIndex grid;
  Cell before;
  Cell failing;
  Cell after;
};

const OverflowCase OverflowCases[] = {
    {"acceleration sweep",
     // The neighbour to the left is the first to see the huge cell: its acceleration,
     // 18 times the cell, is out of range.
     [](Simulation& s) {
       for (auto& column : s.grids[AccelGrid]) column.fill(StoreReal6(7.0));
       s.grids[PressureGrid][50][25] = Largest;
     },
     AccelGrid,
     {49, 24},
     {49, 25},
     {49, 26}},
    {"rate sweep",
     // A bump far inside the range pushes the largest rate of its upper neighbour
     // over the top by the neighbour's acceleration times DeltaT.
     [](Simulation& s) {
       s.grids[PressureGrid][60][30] = StoreReal6(0x1p100);
       s.grids[RateGrid][60][31] = Largest;
     },
     RateGrid,
     {60, 30},
     {60, 31},
     {61, 30}},
    {"pressure sweep",
     // 0.99 of a pressure plus 0.09 of the largest rate passes the top only for a
     // pressure near the top itself, and such a pressure survives the acceleration
     // sweep only where its Laplacian is small: a ramp linear in the row, zero
     // along the source row, so the source cells fit in too. Row 49 holds
     // 37 * 13 * 2^118, about 0.94 of the largest value.
     [](Simulation& s) {
       for (auto& column : s.grids[PressureGrid])
         for (int j = 0; j < GridRows; ++j) column[j] = StoreReal6((j - 12) * 0x1.ap121);
       s.grids[RateGrid][50][49] = Largest;
     },
     PressureGrid,
     {50, 48},
     {50, 49},
     {51, 49}},
};

class OverflowFault : public RunFixture,
                      public testing::WithParamInterface<std::tuple<int, bool>>,
                      protected ReportingDispatch {
 protected:
  const Real6& At(GridIndex grid, Cell cell) const {
    return simulation.grids[grid][cell.i][cell.j];
  }
};

// The failure is planted in the second pump, so it ends the second pass; with the
// parameter set, a hold was clicked in that same pump.
TEST_P(OverflowFault, EndsTheRunOnceThenTheButtonsWorkAgain) {
  const OverflowCase& test = OverflowCases[std::get<0>(GetParam())];
  const bool holdClicked = std::get<1>(GetParam());
  SCOPED_TRACE(test.where);

  FieldGrid planted{};
  if (holdClicked) ClickAt(2);
  host.At(2, [&] {
    test.plant(simulation);
    planted = simulation.grids[test.grid];
  });
  Dispatch([&] { control.Activate(); });

  EXPECT_EQ(reports, std::vector<std::string>{"Floating point overflow"});
  EXPECT_FALSE(control.LoopActive());
  EXPECT_EQ(host.pumps, 2);
  EXPECT_EQ(state.StepCount, 1) << "the failing pass is not counted";
  EXPECT_EQ(state.Holding, holdClicked);
  EXPECT_EQ(host.Caption(), holdClicked ? "Run" : "Hold");
  EXPECT_NE(At(test.grid, test.before), planted[test.before.i][test.before.j]);
  EXPECT_EQ(At(test.grid, test.failing), planted[test.failing.i][test.failing.j]);
  EXPECT_EQ(At(test.grid, test.after), planted[test.after.i][test.after.j]);

  // "Clr", then the run/hold button: a click to hold first where the failure left
  // the run marked as running, then one that starts a run of three passes.
  ClearField(simulation);
  if (!holdClicked) {
    Dispatch([&] { control.ToggleRun(); });
    EXPECT_TRUE(state.Holding);
    EXPECT_EQ(host.Caption(), "Run");
    EXPECT_EQ(host.pumps, 2) << "a hold enters no loop";
  }
  ClickAt(host.pumps + 3);
  Dispatch([&] { control.ToggleRun(); });

  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(state.StepCount, 3);
  EXPECT_TRUE(state.Holding);
  EXPECT_EQ(host.Caption(), "Run");
  EXPECT_FALSE(control.LoopActive());
  EXPECT_LE(host.maxDepth, 1);

  // The same three passes from a fresh start give the same field, bit for bit.
  Simulation fresh(controls);
  AllocateGrids(fresh.grids);
  Picture picture;
  Canvas canvas(picture);
  StartOfRunReset(fresh, canvas);
  for (int pass = 0; pass < 3; ++pass) RunPass(fresh, canvas);
  for (const GridIndex grid : {AccelGrid, RateGrid, PressureGrid})
    EXPECT_TRUE(simulation.grids[grid] == fresh.grids[grid]) << "grid " << grid;
}

INSTANTIATE_TEST_SUITE_P(EverySweep, OverflowFault,
                         testing::Combine(testing::Range(0, 3), testing::Bool()));

// The source drive cannot overflow, which is why no case above plants a failure in
// it. Its step is at most PiConst * 15 / 350, about 0.135; the phase plus that step
// is rounded in extended precision before it is stored, and near the top of the
// range it rounds back to the phase itself, so even the largest phase stores
// again; and a sine lies within -1 .. 1.
TEST(SourceDriveOverflow, CannotAriseFromAnyPhaseSliderOrMultiplier) {
  for (const Real6 phase : {Real6Zero, StoreReal6(39270.0), Largest}) {
    for (const int slider : {0, 100}) {
      for (const int multiplier : {1, 3}) {
        ControlValues controls;
        controls.sliderPosition = slider;
        Simulation simulation(controls);
        AllocateGrids(simulation.grids);
        ClearField(simulation);
        simulation.state.Phase = phase;
        simulation.state.FreqMultiplier = static_cast<std::int16_t>(multiplier);

        EXPECT_NO_THROW(DriveSource(simulation)) << slider << " " << multiplier;
        const Real6 source = simulation.grids[PressureGrid][13][12];
        EXPECT_LE(std::fabs(Real6Value(source)), 1.0);
        EXPECT_GE(Real6Value(simulation.state.Phase), Real6Value(phase));
      }
    }
  }
}

}  // namespace
