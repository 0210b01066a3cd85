// Both forms of the time step against each other and against the literal cell-by-cell
// step: the same bits in every grid, after ordinary steps and after a failing one.

#include "core/time_step_paths.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <utility>

#include "core/source_drive.h"
#include "core/walls.h"
#include "tests/support/real6_bytes.h"
#include "tests/support/reference_step.h"

namespace {

constexpr std::array<GridIndex, 3> AllGrids{AccelGrid, RateGrid, PressureGrid};

// One simulation per way of stepping, all fed the same field.
struct Stepper {
  Stepper() : simulation(controls) {
    AllocateGrids(simulation.grids);
    ClearField(simulation);
  }
  ControlValues controls;
  Simulation simulation;
};

enum class Way { Vector, Scalar, Reference };
constexpr std::array<Way, 3> AllWays{Way::Vector, Way::Scalar, Way::Reference};

const char* NameOf(Way way) {
  switch (way) {
    case Way::Vector: return "vector";
    case Way::Scalar: return "scalar";
    case Way::Reference: return "reference";
  }
  return "?";
}

class TimeStepPathsTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!CodePathAvailable(CodePath::Vector))
      GTEST_SKIP() << "this processor has no AVX2, so there is only the scalar form";
  }

  Stepper& Of(Way way) { return steppers[static_cast<int>(way)]; }
  FieldGrid& Grid(Way way, GridIndex grid) { return Of(way).simulation.grids[grid]; }
  // Reading, unlike Grid, leaves the step the values it keeps from one step to the next.
  const FieldGrid& Read(Way way, GridIndex grid) {
    return std::as_const(Of(way).simulation.grids)[grid];
  }

  // The tube width in every stepper; -1 selects no tube with the rows still 10 and 14.
  void SelectTube(int width) {
    for (Stepper& s : steppers) {
      s.controls.tubeWidthSelection = width < 0 ? 0 : width;
      SetWallRows(s.simulation.state, width);
    }
  }

  // Every cell of every grid from `value`, the same in every stepper.
  void Fill(const std::function<Real6()>& value) {
    for (const GridIndex grid : AllGrids)
      for (auto& column : Grid(Way::Vector, grid))
        for (Real6& cell : column) cell = value();
    CopyVectorFieldToOthers();
  }

  void CopyVectorFieldToOthers() {
    for (const Way way : {Way::Scalar, Way::Reference})
      for (const GridIndex grid : AllGrids) Grid(way, grid) = Grid(Way::Vector, grid);
  }

  // One step each way; true when it failed with the overflow (each way must agree).
  bool StepEveryWay() {
    std::array<bool, 3> failed{};
    for (const Way way : AllWays) {
      Simulation& simulation = Of(way).simulation;
      try {
        if (way == Way::Reference)
          ReferenceAdvanceField(simulation, VisitOrder::Forward);
        else
          AdvanceFieldOn(simulation, way == Way::Vector ? CodePath::Vector : CodePath::Scalar);
      } catch (const FloatingPointOverflow&) {
        failed[static_cast<int>(way)] = true;
      }
    }
    EXPECT_EQ(failed[0], failed[1]) << "vector and scalar disagree on the failure";
    EXPECT_EQ(failed[0], failed[2]) << "vector and reference disagree on the failure";
    return failed[0];
  }

  // Where the grids of a way first differ from the vector form's, or "".
  std::string FirstDifference(Way way) {
    for (const GridIndex grid : AllGrids)
      for (int i = 0; i < GridColumns; ++i)
        for (int j = 0; j < GridRows; ++j) {
          const Real6 vector = Read(Way::Vector, grid)[i][j];
          const Real6 other = Read(way, grid)[i][j];
          if (vector == other) continue;
          std::ostringstream where;
          where << NameOf(way) << " differs in grid " << grid << " at (" << i << ", " << j
                << "): vector " << HexBytes(vector) << ", " << NameOf(way) << " "
                << HexBytes(other);
          return where.str();
        }
    return "";
  }

  void ExpectSameGridsEveryWay(const std::string& when) {
    for (const Way way : {Way::Scalar, Way::Reference}) EXPECT_EQ(FirstDifference(way), "") << when;
  }

  // `passes` passes of a run in every stepper, the slider moving.
  void DriveEveryWay(int passes) {
    for (int pass = 0; pass < passes; ++pass) {
      for (Stepper& s : steppers) {
        s.controls.sliderPosition = pass % 101;
        DriveSource(s.simulation);
      }
      ASSERT_FALSE(StepEveryWay()) << "pass " << pass;
    }
  }

  std::mt19937 random{2026};
  std::array<Stepper, 3> steppers;
};

// Fields that lead the vector lanes into each of their outcomes: decided, inexact
// sums handed back, twins near halfway points, flushes to zero, exact ties.
struct FieldCase {
  const char* what;
  Real6 (*value)(std::mt19937&);
};

double Uniform(std::mt19937& random, double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(random);
}
double RandomSign(std::mt19937& random) { return random() % 2 ? -1.0 : 1.0; }

const FieldCase FieldCases[] = {
    {"ordinary values", [](std::mt19937& r) { return StoreReal6(Uniform(r, -1.0, 1.0)); }},
    {"magnitudes across the whole range, so that many sums are inexact",
     [](std::mt19937& r) {
       return StoreReal6(RandomSign(r) * std::exp2(Uniform(r, -128.0, 110.0)));
     }},
    {"magnitudes from 2^-88 to 2^100, where sums and products are narrowed without range "
     "tests, some of them inexact",
     [](std::mt19937& r) {
       return StoreReal6(RandomSign(r) * std::exp2(Uniform(r, -88.0, 100.0)));
     }},
    {"magnitudes around 2^-128, where results flush to zero",
     [](std::mt19937& r) {
       return StoreReal6(RandomSign(r) * std::exp2(Uniform(r, -128.5, -124.0)));
     }},
    {"40-bit values two binades apart at most, so that sums fall on halfway points",
     [](std::mt19937& r) {
       const auto significand =
           static_cast<double>((std::uint64_t{1} << 39) | (r() & ((1u << 20) - 1)));
       return StoreReal6(RandomSign(r) * std::ldexp(significand, static_cast<int>(r() % 3) - 39));
     }},
    {"values near 1 beside values near 2^-40, whose sums fall within 2^-58 of a halfway "
     "point: only extended precision tells the side",
     [](std::mt19937& r) {
       if (r() % 2) return StoreReal6(1.0 + std::ldexp(static_cast<double>(r() % (1u << 30)), -39));
       return StoreReal6(RandomSign(r) * std::ldexp(1.0 + RandomSign(r) * 0x1p-18, -40));
     }},
    {"zeros with stray fraction and sign bits beside ordinary values",
     [](std::mt19937& r) {
       if (r() % 2) return StoreReal6(Uniform(r, -1.0, 1.0));
       const std::uint32_t bits = r();
       return Bytes(0, bits & 0xFF, bits >> 8 & 0xFF, bits >> 16 & 0xFF, bits >> 24, 0x80);
     }},
    {"mostly zero with a few ordinary values",
     [](std::mt19937& r) { return r() % 8 ? Real6Zero : StoreReal6(Uniform(r, -1.0, 1.0)); }},
};

TEST_F(TimeStepPathsTest, EveryFormGivesTheSameBitsOnRandomFieldsInEveryTubeWidth) {
  for (const FieldCase& field : FieldCases) {
    for (const int width : {-1, 0, 1, 2, 3}) {
      SelectTube(width);
      Fill([&] { return field.value(random); });
      for (int step = 0; step < 3; ++step) {
        const std::string when = std::string(field.what) + ", tube width " + std::to_string(width) +
                                 ", step " + std::to_string(step);
        ASSERT_FALSE(StepEveryWay()) << when;
        ExpectSameGridsEveryWay(when);
        if (HasFailure()) return;
      }
    }
  }
}

// A driven field meets everything a run meets: zeros ahead of the waves, tiny values
// at their fronts, exact sums and ties behind them.
TEST_F(TimeStepPathsTest, EveryFormGivesTheSameBitsOnADrivenFieldForHundredsOfPasses) {
  int pass = 0;
  for (const int width : {3, 0, 1, 2}) {
    SelectTube(width);
    for (int n = 0; n < 150; ++n, ++pass) {
      for (Stepper& s : steppers) {
        s.controls.sliderPosition = pass % 101;
        DriveSource(s.simulation);
      }
      ASSERT_FALSE(StepEveryWay()) << "pass " << pass;
      ExpectSameGridsEveryWay("tube width " + std::to_string(width) + ", pass " +
                              std::to_string(pass));
      if (HasFailure()) return;
    }
  }
}

// A store that overflows in the middle of a block of four: the cells stored before
// it keep their new values in every form, and nothing after it is written.
struct OverflowCase {
  const char* where;
  int failingSweep;  // 1 acceleration, 2 rate, 3 pressure
  void (*arrange)(FieldGrid& rate, FieldGrid& pressure);
};

constexpr Extended Huge = 1.7e38;
// (2 - 2^-39) * 2^126, the largest Real6 magnitude.
const Extended Largest = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);

const OverflowCase OverflowCases[] = {
    {"the acceleration of a cell beside a huge pressure", 1,
     [](FieldGrid&, FieldGrid& p) { p[50][25] = StoreReal6(Huge); }},
    {"a partial sum of the Laplacian", 1,
     [](FieldGrid&, FieldGrid& p) {
       for (auto& column : p) column.fill(StoreReal6(Huge));
       p[60][33] = StoreReal6(-Huge);
     }},
    {"the edge gain of a border cell", 1,
     [](FieldGrid&, FieldGrid& p) { p[1][22] = StoreReal6(Largest / 18.0 * 0.9999); }},
    {"the rate of an inner cell", 2,
     [](FieldGrid& r, FieldGrid& p) {
       p[60][28] = StoreReal6(1e27);
       r[59][28] = StoreReal6(Largest);
     }},
    {"the pressure of a cell", 3,
     [](FieldGrid& r, FieldGrid& p) {
       for (auto& column : p) column.fill(StoreReal6(Huge));
       r[70][31] = StoreReal6(Huge);
     }},
};

TEST_F(TimeStepPathsTest, AnOverflowInAnySweepLeavesTheSameGridsInEveryForm) {
  SelectTube(3);
  for (const OverflowCase& test : OverflowCases) {
    // Sevens show which accelerations and rates a step has stored.
    Fill([] { return StoreReal6(7.0); });
    for (auto& column : Grid(Way::Vector, PressureGrid)) column.fill(Real6Zero);
    test.arrange(Grid(Way::Vector, RateGrid), Grid(Way::Vector, PressureGrid));
    CopyVectorFieldToOthers();
    std::array<FieldGrid, 3> before;
    for (const GridIndex grid : AllGrids) before[grid] = Grid(Way::Vector, grid);

    EXPECT_TRUE(StepEveryWay()) << test.where << ": no overflow";
    ExpectSameGridsEveryWay(test.where);
    // The failure lies where the case means it to: the grids of the sweeps before
    // it are stored, those after it untouched.
    const FieldGrid& failing = Grid(Way::Vector, AllGrids[test.failingSweep - 1]);
    EXPECT_NE(std::memcmp(&failing, &before[test.failingSweep - 1], sizeof(FieldGrid)), 0)
        << test.where << ": nothing stored before the failure";
    for (int later = test.failingSweep; later < 3; ++later)
      EXPECT_EQ(std::memcmp(&Grid(Way::Vector, AllGrids[later]), &before[later], sizeof(FieldGrid)),
                0)
          << test.where << ": grid " << later << " was written after the failure";
  }
}

// Each form keeps the accelerations and rates from one step to the next; a rate
// written into its grid between steps is what the next step must take.
TEST_F(TimeStepPathsTest, ARateWrittenBetweenStepsCountsInEveryForm) {
  SelectTube(0);
  DriveEveryWay(30);
  for (Stepper& s : steppers) s.simulation.grids[RateGrid][20][12] = StoreReal6(5.0);
  ASSERT_FALSE(StepEveryWay());
  ExpectSameGridsEveryWay("a rate written after 30 passes");
  EXPECT_NE(Read(Way::Vector, PressureGrid)[20][12], Read(Way::Vector, PressureGrid)[20][11])
      << "the written rate moved its pressure";
}

// A store that fails after ordinary steps: the accelerations that sweep 1 has not
// reached keep what the last step left. The huge pressure sits in row 0 of column 30,
// so the failing store is row 0 of column 29, just after column 28's last block,
// among accelerations that the waves have made non-zero.
TEST_F(TimeStepPathsTest, AFailureAfterOrdinaryStepsKeepsTheLastStepsValuesBeyondIt) {
  SelectTube(0);
  DriveEveryWay(40);
  ASSERT_NE(Read(Way::Vector, AccelGrid)[29][0], Real6Zero) << "the waves reach the failing cell";
  for (Stepper& s : steppers) s.simulation.grids[PressureGrid][30][0] = StoreReal6(Huge);
  EXPECT_TRUE(StepEveryWay());
  ExpectSameGridsEveryWay("a failure after 40 passes");
}

}  // namespace
