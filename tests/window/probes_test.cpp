// The probes and their record: bad placings are refused with a reason and change
// nothing; each pass records every probe's pressure cell byte for byte, in a ring
// of the last 65,536 passes; a clear empties the record and a failed pass adds no
// sample.

#include "window/probes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/picture.h"
#include "core/failures.h"
#include "tests/support/holding_window.h"
#include "window/main_window_logic.h"

namespace {

std::vector<ProbeCell> CellsOf(const Probes& probes) {
  std::vector<ProbeCell> cells;
  for (const Probe& probe : probes.Placed()) cells.push_back(probe.cell);
  return cells;
}

TEST(Probes, BadPlacingsAreRefusedWithAReasonAndChangeNothing) {
  Probes probes;
  for (const ProbeCell cell : {ProbeCell{1, 1}, {100, 50}, {0, 0}, {13, 12}})
    ASSERT_EQ(probes.Add(cell), std::nullopt);
  const std::vector<ProbeCell> placed = CellsOf(probes);

  struct Case {
    ProbeCell cell;
    const char* reason;
  };
  const Case refused[] = {
      {{-1, 0}, "No probe at cell (-1, 0): the grid runs from cell (0, 0) to (100, 50)"},
      {{101, 0}, "No probe at cell (101, 0): the grid runs from cell (0, 0) to (100, 50)"},
      {{0, 51}, "No probe at cell (0, 51): the grid runs from cell (0, 0) to (100, 50)"},
      {{5, -7}, "No probe at cell (5, -7): the grid runs from cell (0, 0) to (100, 50)"},
      {{13, 12}, "There is a probe at cell (13, 12) already"},
      {{50, 25}, "No probe at cell (50, 25): there are 4 probes already, the most there can be"},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(probes.Add(c.cell), c.reason);
    EXPECT_EQ(CellsOf(probes), placed);
  }
  EXPECT_EQ(probes.Remove({2, 2}), "There is no probe at cell (2, 2) to remove");
  EXPECT_EQ(CellsOf(probes), placed);
}

TEST(Probes, ANewProbeTakesTheLowestFreeColourAndStartsWithTheNextPass) {
  Probes probes;
  auto grid = std::make_unique<FieldGrid>();
  for (const ProbeCell cell : {ProbeCell{1, 1}, {2, 2}, {3, 3}}) probes.Add(cell);
  probes.Sample(*grid, 1);
  probes.Sample(*grid, 2);
  ASSERT_EQ(probes.Remove({2, 2}), std::nullopt);
  ASSERT_EQ(probes.Add({4, 4}), std::nullopt);

  const Probe* placedLater = probes.At({4, 4});
  ASSERT_NE(placedLater, nullptr);
  EXPECT_EQ(placedLater->slot, 1);
  EXPECT_EQ(probes.FirstKeptPass(*placedLater), 3);
  EXPECT_EQ(probes.FirstKeptPass(*probes.At({3, 3})), 1);
  EXPECT_EQ(CellsOf(probes), (std::vector<ProbeCell>{{1, 1}, {3, 3}, {4, 4}}));
}

// Each pass writes a pattern of its own into the cell, stray zeros among them, so a
// sample taken from the wrong pass or only part of the bytes shows.
Real6 PatternOf(std::int64_t pass) {
  const auto n = static_cast<std::uint8_t>(pass);
  const auto m = static_cast<std::uint8_t>(pass >> 8);
  return Real6{{static_cast<std::uint8_t>(pass % 3 == 0 ? 0 : n | 1), m, n, 0x5A, m, n}};
}

TEST(Probes, TheRingKeepsTheLast65536PassesByteForByte) {
  Probes probes;
  auto grid = std::make_unique<FieldGrid>();
  probes.Add({7, 9});
  const std::int64_t passes = RecordedPasses + 1000;
  for (std::int64_t pass = 1; pass <= passes; ++pass) {
    (*grid)[7][9] = PatternOf(pass);
    probes.Sample(*grid, pass);
  }
  const Probe& probe = probes.Placed().front();
  ASSERT_EQ(probes.FirstKeptPass(probe), passes - RecordedPasses + 1);
  for (std::int64_t pass = probes.FirstKeptPass(probe); pass <= passes; ++pass)
    ASSERT_EQ(probes.SampleOf(probe, pass), PatternOf(pass)) << "pass " << pass;

  probes.EmptyRecord();
  EXPECT_EQ(probes.LastPass(), 0);
  EXPECT_GT(probes.FirstKeptPass(probe), probes.LastPass());
}

// Holds the run in the pump of the given pass, and after every pass compares each
// probe's newest sample with its pressure cell.
class SamplingWindow final : public HoldingWindow {
 public:
  void PictureChanged() override {
    const Probes& probes = logic->CurrentProbes();
    if (probes.LastPass() == 0) return;
    ++samplesChecked;
    EXPECT_EQ(probes.LastPass(), logic->PassesSinceClear());
    const FieldGrid& pressure = std::as_const(logic->CurrentSimulation().grids)[PressureGrid];
    for (const Probe& probe : probes.Placed())
      EXPECT_EQ(probes.SampleOf(probe, probes.LastPass()),
                pressure[probe.cell.column][probe.cell.row]);
  }

  int samplesChecked = 0;
};

class ProbesInTheLogic : public ::testing::Test {
 protected:
  ProbesInTheLogic() { window.logic = &logic; }

  void RunFor(int passes) { window.Run(passes); }

  SamplingWindow window;
  MainWindowLogic logic{window};
};

TEST_F(ProbesInTheLogic, EveryPassAndEveryStepRecordsTheStoredCells) {
  for (const ProbeCell cell : {ProbeCell{13, 12}, {14, 12}, {30, 12}, {100, 50}})
    ASSERT_EQ(logic.AddProbe(cell), std::nullopt);
  window.holdAt = 40;
  logic.Activate();
  logic.StepOnePass();
  logic.StepOnePass();
  RunFor(25);
  EXPECT_EQ(window.samplesChecked, 40 + 2 + 25);
  EXPECT_EQ(logic.CurrentProbes().LastPass(), 67);
  // The source cells move from the first pass on.
  const Probes& probes = logic.CurrentProbes();
  EXPECT_NE(probes.SampleOf(probes.Placed()[0], 67), Real6Zero);
}

TEST_F(ProbesInTheLogic, AClearEmptiesTheRecordAndTheNextPassIsPassOne) {
  logic.AddProbe({13, 12});
  window.holdAt = 30;
  logic.Activate();
  ASSERT_GT(logic.CurrentProbeChart().Scale(), 0);
  logic.Clear();
  EXPECT_EQ(logic.CurrentProbes().LastPass(), 0);
  EXPECT_EQ(logic.CurrentProbeChart().Scale(), 0);
  EXPECT_EQ(logic.ProbeReadouts().front().samples, 0);
  logic.StepOnePass();
  const Probes& probes = logic.CurrentProbes();
  EXPECT_EQ(probes.LastPass(), 1);
  EXPECT_EQ(probes.FirstKeptPass(probes.Placed().front()), 1);
}

// The largest |p| of the probe over the passes the graph shows.
double ShownPeak(const Probes& probes, const Probe& probe, int shownPasses) {
  double peak = 0;
  for (std::int64_t pass =
           std::max(probes.FirstKeptPass(probe), probes.LastPass() - shownPasses + 1);
       pass <= probes.LastPass(); ++pass)
    peak = std::max(peak, std::fabs(Real6Value(probes.SampleOf(probe, pass))));
  return peak;
}

TEST_F(ProbesInTheLogic, RemovingAProbeFitsTheScaleToTheProbesThatRemain) {
  // The source's cell swings far wider than one across the field.
  logic.AddProbe({13, 12});
  logic.AddProbe({60, 30});
  window.holdAt = 300;
  logic.Activate();
  const Probes& probes = logic.CurrentProbes();
  const int shown = logic.CurrentProbeChart().ShownPasses();
  const double far = ShownPeak(probes, probes.Placed()[1], shown);
  ASSERT_GT(far, 0);
  ASSERT_GT(logic.CurrentProbeChart().Scale(), 2 * far);

  // A placing and a refused removal leave the scale as it was.
  const double before = logic.CurrentProbeChart().Scale();
  logic.AddProbe({90, 45});
  ASSERT_NE(logic.RemoveProbe({1, 1}), std::nullopt);
  EXPECT_EQ(logic.CurrentProbeChart().Scale(), before);

  logic.RemoveProbe({13, 12});
  EXPECT_EQ(logic.CurrentProbeChart().Scale(), far);
  logic.RemoveAllProbes();
  EXPECT_EQ(logic.CurrentProbeChart().Scale(), 0);
}

TEST_F(ProbesInTheLogic, AFailedPassAddsNoSample) {
  logic.AddProbe({50, 25});
  window.holdAt = 3;
  logic.Activate();
  const Probes& probes = logic.CurrentProbes();
  ASSERT_EQ(probes.LastPass(), 3);
  const Real6 before = probes.SampleOf(probes.Placed().front(), 3);

  // The largest Real6 beside the probe: the neighbours' accelerations overflow.
  logic.CurrentSimulation().grids[PressureGrid][50][25] = PackReal6(false, 255, Real6FractionMask);
  EXPECT_THROW(logic.StepOnePass(), FloatingPointOverflow);
  EXPECT_EQ(probes.LastPass(), 3);
  EXPECT_EQ(probes.SampleOf(probes.Placed().front(), 3), before);
}

}  // namespace
