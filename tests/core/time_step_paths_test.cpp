// Every form of the time step this processor runs against the literal cell-by-cell
// step: the same bits in every grid, after ordinary steps, after failing ones and on
// fields of raw bytes.

#include "core/time_step_paths.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <utility>

#include "core/source_drive.h"
#include "core/walls.h"
#include "tests/support/owned_simulation.h"
#include "tests/support/real6_bytes.h"
#include "tests/support/reference_step.h"

namespace {

constexpr std::array<GridIndex, 3> AllGrids{AccelGrid, RateGrid, PressureGrid};

// One simulation per way of stepping, all fed the same field.
using Stepper = OwnedSimulation;

// The forms in the order of CodePath, then the reference.
enum class Way { Pairs, Avx2, Avx512, Reference };
constexpr std::array<Way, 3> Forms{Way::Pairs, Way::Avx2, Way::Avx512};

CodePath PathOf(Way form) { return static_cast<CodePath>(static_cast<int>(form)); }

const char* NameOf(Way way) {
  return way == Way::Reference ? "reference" : CodePathName(PathOf(way));
}

// The ways this processor can step: each wider form only with its extension.
bool Runs(Way way) { return way == Way::Reference || CodePathAvailable(PathOf(way)); }

// How a step of every way ended.
struct StepOutcome {
  bool failed = false;
  int sweep = 0;  // the reference's sweep when it failed: 1 acceleration, 2 rate, 3 pressure
};

class TimeStepPathsTest : public testing::Test {
 protected:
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
      for (auto& column : Grid(Way::Reference, grid))
        for (Real6& cell : column) cell = value();
    CopyReferenceFieldToOthers();
  }

  void CopyReferenceFieldToOthers() {
    for (const Way way : Forms)
      for (const GridIndex grid : AllGrids) Grid(way, grid) = Grid(Way::Reference, grid);
  }

  // One cell written through the brackets in every stepper, between two steps.
  void WriteEveryWay(GridIndex grid, int i, int j, Real6 value) {
    for (Stepper& s : steppers) s.simulation.grids[grid][i][j] = value;
  }

  // One step each way; every form must fail exactly when the reference does.
  StepOutcome StepEveryWay() {
    StepOutcome reference;
    try {
      ReferenceAdvanceField(Of(Way::Reference).simulation, VisitOrder::Forward, &reference.sweep);
    } catch (const FloatingPointOverflow&) {
      reference.failed = true;
    }
    for (const Way way : Forms) {
      if (!Runs(way)) continue;
      bool failed = false;
      try {
        AdvanceFieldOn(Of(way).simulation, PathOf(way));
      } catch (const FloatingPointOverflow&) {
        failed = true;
      }
      EXPECT_EQ(failed, reference.failed)
          << NameOf(way) << " and the reference disagree on the failure";
      // The field map reads the values of a step that stored every cell.
      EXPECT_EQ(Of(way).simulation.grids.pressureValues.current, !failed)
          << NameOf(way)
          << " left its pressures' values current after a failure, or not after a step";
    }
    if (!reference.failed) reference.sweep = 0;
    return reference;
  }

  // How many cells of a way's grids differ from the reference's, and where the first is.
  std::string Differences(Way way) {
    int count = 0;
    std::ostringstream first;
    for (const GridIndex grid : AllGrids)
      for (int i = 0; i < GridColumns; ++i)
        for (int j = 0; j < GridRows; ++j) {
          const Real6 reference = Read(Way::Reference, grid)[i][j];
          const Real6 other = Read(way, grid)[i][j];
          if (reference == other) continue;
          if (count++ == 0)
            first << NameOf(way) << " differs in grid " << grid << " at (" << i << ", " << j
                  << "): reference " << HexBytes(reference) << ", " << NameOf(way) << " "
                  << HexBytes(other);
        }
    if (count == 0) return "";
    return std::to_string(count) + " cells differ; the first: " + first.str();
  }

  // The first cell whose value as the field map reads it, while the grids count the
  // values as current, is not its cell's to the bit.
  std::string StalePressureValue(Way way) {
    const Grids& grids = Of(way).simulation.grids;
    if (!grids.pressureValues.current) return "";
    const Real6* cells = grids[PressureGrid].front().data();
    for (int cell = 0; cell < GridCells; ++cell) {
      const double value = *ValueAt(grids.pressureValues, cell);
      if (std::bit_cast<std::uint64_t>(value) !=
          std::bit_cast<std::uint64_t>(Real6Value(cells[cell])))
        return std::string(NameOf(way)) + "'s value of cell " + std::to_string(cell) + " is " +
               std::to_string(value) + " where the cell holds " + HexBytes(cells[cell]);
    }
    return "";
  }

  void ExpectSameGridsEveryWay(const std::string& when) {
    for (const Way way : Forms) {
      if (!Runs(way)) continue;
      EXPECT_EQ(Differences(way), "") << when;
      EXPECT_EQ(StalePressureValue(way), "") << when;
    }
  }

  // `passes` passes of a run in every stepper, the slider moving.
  void DriveEveryWay(int passes) {
    for (int pass = 0; pass < passes; ++pass) {
      for (Stepper& s : steppers) {
        s.controls.sliderPosition = pass % 101;
        DriveSource(s.simulation);
      }
      ASSERT_FALSE(StepEveryWay().failed) << "pass " << pass;
    }
  }

  std::mt19937 random{2026};
  std::array<Stepper, 4> steppers;
};

// Fields that lead the forms' lanes into each of their outcomes: decided, inexact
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
        ASSERT_FALSE(StepEveryWay().failed) << when;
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
      ASSERT_FALSE(StepEveryWay().failed) << "pass " << pass;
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
    for (auto& column : Grid(Way::Reference, PressureGrid)) column.fill(Real6Zero);
    test.arrange(Grid(Way::Reference, RateGrid), Grid(Way::Reference, PressureGrid));
    CopyReferenceFieldToOthers();
    std::array<FieldGrid, 3> before;
    for (const GridIndex grid : AllGrids) before[grid] = Grid(Way::Reference, grid);

    EXPECT_EQ(StepEveryWay().sweep, test.failingSweep) << test.where;
    ExpectSameGridsEveryWay(test.where);
    // The failure lies where the case means it to: the grids of the sweeps before
    // it are stored, those after it untouched.
    const FieldGrid& failing = Grid(Way::Reference, AllGrids[test.failingSweep - 1]);
    EXPECT_NE(std::memcmp(&failing, &before[test.failingSweep - 1], sizeof(FieldGrid)), 0)
        << test.where << ": nothing stored before the failure";
    for (int later = test.failingSweep; later < 3; ++later)
      EXPECT_EQ(
          std::memcmp(&Grid(Way::Reference, AllGrids[later]), &before[later], sizeof(FieldGrid)), 0)
          << test.where << ": grid " << later << " was written after the failure";
  }
}

// Each form keeps the accelerations and rates from one step to the next; a rate
// written into its grid between steps is what the next step must take.
TEST_F(TimeStepPathsTest, ARateWrittenBetweenStepsCountsInEveryForm) {
  SelectTube(0);
  DriveEveryWay(30);
  WriteEveryWay(RateGrid, 20, 12, StoreReal6(5.0));
  ASSERT_FALSE(StepEveryWay().failed);
  ExpectSameGridsEveryWay("a rate written after 30 passes");
  EXPECT_NE(Read(Way::Reference, PressureGrid)[20][12], Read(Way::Reference, PressureGrid)[20][11])
      << "the written rate moved its pressure";
}

// Sweeps 2 and 3 decide most cells from double twins with an error bound; the twins
// that land near a halfway point between two Real6 values test the bound. A pressure
// of c i^2 gives every inner cell the same acceleration. Random rates around its
// product with DeltaT put the rates' twins at every distance from the halfway
// points; rates that nearly cancel the kept pressure leave sums far smaller than
// their parts, whose twins' errors then reach across many halfway points: with a bound
// an eighth as wide as the forms use, the first such step stores wrong pressures.
TEST_F(TimeStepPathsTest, EveryFormDecidesRatesAndPressuresNearHalfwayPointsAsTheReference) {
  SelectTube(-1);
  const Extended c = std::ldexp(3.0, -14);
  const Extended deltaT = LoadReal6(Of(Way::Reference).simulation.state.DeltaT);
  const auto randomFraction = [&] {
    const std::uint64_t bits = std::uint64_t{random()} << 32 | random();
    return std::ldexp(static_cast<double>(bits >> 25), -39);
  };
  for (int trial = 0; trial < 100; ++trial) {
    const bool cancelling = trial % 2 != 0;
    for (int i = 0; i < GridColumns; ++i) {
      for (int j = 0; j < GridRows; ++j) {
        const Extended pressure = c * i * i;
        const Extended rate =
            cancelling ? -pressure * ExtendedNearest099 / deltaT *
                             (1.0 + std::ldexp(randomFraction(), -20))
                       : RandomSign(random) * std::ldexp(1.0 + randomFraction(),
                                                         -14 + static_cast<int>(random() % 7));
        Grid(Way::Reference, PressureGrid)[i][j] = StoreReal6(pressure);
        Grid(Way::Reference, RateGrid)[i][j] = StoreReal6(rate);
        Grid(Way::Reference, AccelGrid)[i][j] = Real6Zero;
      }
    }
    CopyReferenceFieldToOthers();
    const std::string when =
        (cancelling ? "cancelling rates, trial " : "rates, trial ") + std::to_string(trial);
    ASSERT_FALSE(StepEveryWay().failed) << when;
    ExpectSameGridsEveryWay(when);
    if (HasFailure()) return;
  }
}

// A pressure whose twin is exactly 0 while its parts are not: the rate's product with
// DeltaT cancels the kept pressure in double, but not in extended precision, which
// leaves a value near 2^-53 of the parts to store. Only a twin whose error is 0 too
// may be taken as an exact zero. A uniform pressure gives every acceleration 0 and
// keeps each rate as it is; the pair is searched for among values with 40-bit
// significands.
TEST_F(TimeStepPathsTest, EveryFormStoresAPressureWhoseTwinCancelsToZeroAsTheReference) {
  SelectTube(-1);
  const double deltaT = Real6Value(Of(Way::Reference).simulation.state.DeltaT);
  const double kept = static_cast<double>(ExtendedNearest099);
  Real6 pressure = Real6Zero;
  Real6 rate = Real6Zero;
  for (int tries = 0; tries < 1000000 && rate == Real6Zero; ++tries) {
    const std::uint64_t bits = std::uint64_t{random()} << 32 | random();
    const double p = 1.0 + std::ldexp(static_cast<double>(bits >> 25), -39);
    const Real6 r = StoreReal6(-(p * kept) / deltaT);
    if (Real6Value(r) * deltaT == -(p * kept)) {
      pressure = StoreReal6(p);
      rate = r;
    }
  }
  ASSERT_NE(rate, Real6Zero) << "no rate cancels a pressure in double";
  Fill([] { return Real6Zero; });
  for (auto& column : Grid(Way::Reference, PressureGrid)) column.fill(pressure);
  for (auto& column : Grid(Way::Reference, RateGrid)) column.fill(rate);
  CopyReferenceFieldToOthers();
  ASSERT_FALSE(StepEveryWay().failed);
  ExpectSameGridsEveryWay("rates that cancel the kept pressures in double");
  EXPECT_NE(Read(Way::Reference, PressureGrid)[50][25], Real6Zero)
      << "the extended pressure is not 0";
}

// A Laplacian whose partial sums no double holds: left + (-2 p) is 1 - 2^-60, which
// the extended sum keeps and which a double rounds to 1, up as well as to nearest;
// adding the right neighbour 2^-40 then gives 1 + 2^-40 - 2^-60, just below the
// halfway point between two Real6 values, where the double sum lies on it and would
// round up. A form that takes such a sum as exact stores another acceleration. The
// cells sit in rows that fall in different lanes at every width.
TEST_F(TimeStepPathsTest, EveryFormTakesALaplacianSumThatNoDoubleHoldsInExtendedPrecision) {
  SelectTube(-1);
  for (const double sign : {1.0, -1.0}) {
    Fill([] { return Real6Zero; });
    for (const int row : {5, 20, 34, 43}) {
      Grid(Way::Reference, PressureGrid)[29][row] = StoreReal6(sign);
      Grid(Way::Reference, PressureGrid)[30][row] = StoreReal6(sign * 0x1p-61);
      Grid(Way::Reference, PressureGrid)[31][row] = StoreReal6(sign * 0x1p-40);
    }
    CopyReferenceFieldToOthers();
    ASSERT_FALSE(StepEveryWay().failed);
    ExpectSameGridsEveryWay(sign > 0 ? "positive sums" : "negative sums");
  }
}

// Zeros whose other bytes are set, which load as 0 but are not the bytes a store of 0
// leaves: a failing step must leave those it has not reached as they are.
const Real6 StrayZeros[] = {Bytes(0, 0x11, 0x22, 0x33, 0x44, 0x5F), Bytes(0, 0, 0, 0, 0, 0x80),
                            Bytes(0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF)};

// A store that fails after ordinary steps: the accelerations that sweep 1 has not
// reached keep what the last step left, and zeros with stray bytes written beyond the
// failure keep their bytes. The huge pressure sits in row 0 of column 30, so the
// failing store is row 0 of column 29, just after column 28's last block, among
// accelerations that the waves have made non-zero.
TEST_F(TimeStepPathsTest, AFailureAfterOrdinaryStepsKeepsTheLastStepsValuesBeyondIt) {
  SelectTube(0);
  DriveEveryWay(40);
  ASSERT_NE(Read(Way::Reference, AccelGrid)[29][0], Real6Zero)
      << "the waves reach the failing cell";
  WriteEveryWay(PressureGrid, 30, 0, StoreReal6(Huge));
  for (int n = 0; n < 3; ++n) {
    WriteEveryWay(AccelGrid, 70, 5 + n, StrayZeros[n]);
    WriteEveryWay(RateGrid, 90, 40 + n, StrayZeros[n]);
    WriteEveryWay(PressureGrid, 95, 20 + n, StrayZeros[n]);
  }
  for (int step = 0; step < 2; ++step) {
    EXPECT_EQ(StepEveryWay().sweep, 1) << "step " << step;
    ExpectSameGridsEveryWay("a failure after 40 passes, step " + std::to_string(step));
  }
  EXPECT_EQ(Read(Way::Reference, AccelGrid)[70][5], StrayZeros[0]);
  EXPECT_EQ(Read(Way::Reference, RateGrid)[90][40], StrayZeros[0]);
}

// A Real6 of any bytes, weighted toward those that need care: zeros with stray bytes,
// the negative zero, the largest magnitudes, the smallest exponent; the rest with an
// exponent byte up to `highestExponent`.
Real6 RawCell(std::mt19937& r, int highestExponent) {
  const auto byte = [&r] { return static_cast<std::uint8_t>(r()); };
  switch (r() % 8) {
    case 0: return Bytes(0, byte(), byte(), byte(), byte(), byte());
    case 1: return Bytes(0, 0, 0, 0, 0, 0x80);
    case 2: return Bytes(1, byte(), byte(), byte(), byte(), byte());
    case 3:
      if (highestExponent == 255) return Bytes(255, 255, 255, 255, 255, r() % 2 ? 0xFF : 0x7F);
      [[fallthrough]];
    default:
      return Bytes(static_cast<std::uint8_t>(r() % (highestExponent + 1)), byte(), byte(), byte(),
                   byte(), byte());
  }
}

// Fields of raw bytes whose first failing store lies in each of the three sweeps.
struct RawFieldCase {
  const char* what;
  int failingSweep;
  // The pressures' highest exponent byte; 0 for one huge pressure everywhere, which
  // leaves every Laplacian 0.
  int pressureExponent;
};

const RawFieldCase RawFieldCases[] = {
    {"any bytes in every grid", 1, 255},
    {"pressures below 2^86, any bytes in the accelerations and rates", 2, 129 + 85},
    {"one huge pressure everywhere, any bytes in the accelerations and rates", 3, 0},
};

// Several steps in a row on grids drawn from raw bytes, cells written through the
// brackets between some of them, every grid compared after every step: what a
// failing step has not stored keeps its bytes, however many steps the forms have kept
// their values, and the step after a failure starts from what the failure left.
TEST_F(TimeStepPathsTest, EveryFormLeavesTheReferencesBytesOnRawFieldsThroughFailures) {
  for (const RawFieldCase& field : RawFieldCases) {
    for (const int width : {0, 2}) {
      SelectTube(width);
      for (const GridIndex grid : {AccelGrid, RateGrid})
        for (auto& column : Grid(Way::Reference, grid))
          for (Real6& cell : column) cell = RawCell(random, 255);
      for (auto& column : Grid(Way::Reference, PressureGrid))
        for (Real6& cell : column)
          cell =
              field.pressureExponent ? RawCell(random, field.pressureExponent) : StoreReal6(Huge);
      CopyReferenceFieldToOthers();
      const std::string what = std::string(field.what) + ", tube width " + std::to_string(width);
      for (int step = 0; step < 4; ++step) {
        const StepOutcome outcome = StepEveryWay();
        if (step == 0) {
          EXPECT_EQ(outcome.sweep, field.failingSweep) << what;
        }
        ExpectSameGridsEveryWay(what + ", step " + std::to_string(step));
        if (HasFailure()) return;
        // The forms' kept values carried over one step untouched, then cells written.
        if (step % 2 == 0) continue;
        for (int n = 0; n < 6; ++n) {
          const auto grid = static_cast<GridIndex>(random() % 3);
          const Real6 value = n % 2 ? StrayZeros[random() % 3] : RawCell(random, 200);
          WriteEveryWay(grid, static_cast<int>(random() % GridColumns),
                        static_cast<int>(random() % GridRows), value);
        }
      }
    }
  }
}

}  // namespace
