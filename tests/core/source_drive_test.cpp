/*
 * Drives the source directly, without stepping the field, and checks the two pressure cells it
 * writes. Each drive derives the phase step from the slider and the multiplier, adds it to the
 * phase and stores the sine in the first cell. The second cell takes the same value for a monopole
 * and its negation for a dipole. Phase carries over between drives, so expected values depend on
 * how many came before.
 */
#include "core/source_drive.h"

#include <gtest/gtest.h>

#include "tests/support/real6_bytes.h"
#include "tests/support/significant_digits.h"
#include "tests/support/simulation_fixture.h"

namespace {

class SourceDriveTest : public SimulationTest {
 protected:
  Real6 First() { return Cell(PressureGrid, 13, 12); }
  Real6 Second() { return Cell(PressureGrid, 14, 12); }
};

TEST_F(SourceDriveTest, PhaseStepFollowsTheSliderAndTheMultiplier) {
  struct Row {
    int position;
    int multiplier;
    const char* phaseStep;
  };
  const Row rows[] = {
      {0, 1, "0.034906585"},    {0, 2, "0.06981317"},     {0, 3, "0.104719755"},
      {50, 1, "0.03926990812"}, {50, 2, "0.07853981625"}, {50, 3, "0.1178097244"},
      {100, 1, "0.044879895"},  {100, 2, "0.08975979"},   {100, 3, "0.134639685"},
  };
  for (const Row& row : rows) {
    controls.sliderPosition = row.position;
    simulation.state.FreqMultiplier = static_cast<std::int16_t>(row.multiplier);
    DriveSource(simulation);
    EXPECT_TRUE(AgreesTo(10, LoadReal6(simulation.state.PhaseStep), row.phaseStep))
        << "P " << row.position << " multiplier " << row.multiplier;
  }
}

TEST_F(SourceDriveTest, DrivesAfterAClearFollowTheSineOfTheAccumulatedPhase) {
  struct Row {
    int drive;
    const char* phase;
    const char* sine;
  };
  // These rows need position 50 with multiplier 1: 40 steps of 0.03926990812 make a quarter turn,
  // hence sine 1. At drive 80 the sine, 3.603087729e-9, reveals rounding accumulated in the phase
  // that its own ten digits hide.
  const Row rows[] = {
      {1, "0.03926990812", "0.03925981571"}, {2, "0.07853981625", "0.07845909564"},
      {3, "0.1178097244", "0.1175373973"},   {40, "1.570796325", "1"},
      {80, "3.14159265", "3.603087729e-9"},  {120, "4.712388975", "-1"},
      {160, "6.2831853", "-7.060656305e-9"},
  };
  int drives = 0;
  for (const Row& row : rows) {
    // The count runs on from row to row, so rows must stay in ascending order of drive.
    while (drives < row.drive) {
      DriveSource(simulation);
      ++drives;
    }
    EXPECT_TRUE(AgreesTo(10, LoadReal6(simulation.state.Phase), row.phase)) << row.drive;
    EXPECT_TRUE(AgreesTo(10, LoadReal6(First()), row.sine)) << row.drive;
    EXPECT_EQ(LoadReal6(Second()), -LoadReal6(First())) << "dipole, drive " << row.drive;
  }
}

TEST_F(SourceDriveTest, FirstDriveAfterAClearGivesTheSineOfOneStep) {
  DriveSource(simulation);
  EXPECT_EQ(simulation.state.Phase, simulation.state.PhaseStep);
  EXPECT_EQ(First(), StoreReal6(ExtendedSin(LoadReal6(simulation.state.PhaseStep))));
}

TEST_F(SourceDriveTest, SwitchingTheKindChangesOnlyTheSecondCell) {
  // Separate controls keep the kind switches below from reaching the comparison simulation.
  ControlValues otherControls;
  Simulation dipoleOnly(otherControls);
  AllocateGrids(dipoleOnly.grids);
  ClearField(dipoleOnly);
  for (int drive = 0; drive < 50; ++drive) {
    // Drives 0 to 6 are dipole, 7 to 13 monopole, and so on, so switches happen mid-run in both
    // directions.
    controls.sourceKind = (drive / 7) % 2 ? SourceKindMonopole : SourceKindDipole;
    DriveSource(simulation);
    DriveSource(dipoleOnly);
    ASSERT_EQ(First(), dipoleOnly.grids[PressureGrid][13][12]) << drive;
    if (controls.sourceKind == SourceKindMonopole)
      ASSERT_EQ(Second(), First()) << drive;
    else
      ASSERT_EQ(LoadReal6(Second()), -LoadReal6(First())) << drive;
  }
}

}  // namespace
