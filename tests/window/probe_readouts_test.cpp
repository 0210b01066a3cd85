// The readouts beside the graph: peak |p| and mean p^2 over the shown passes only,
// and the period from the rising zero crossings, told only while the last periods
// agree to within a pass.

#include "window/probe_readouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "core/real6.h"

namespace {

// One probe at (0, 0) sampled for passes 1 .. passes, with p(pass) stored as Real6.
struct RecordedSeries {
  RecordedSeries(int passes, const std::function<double(int)>& p) {
    probes.Add({0, 0});
    for (int pass = 1; pass <= passes; ++pass) {
      (*grid)[0][0] = StoreReal6(p(pass));
      probes.Sample(*grid, pass);
    }
  }
  ProbeReadout Read(int shownPasses) const {
    return ReadProbe(probes, probes.Placed().front(), shownPasses);
  }

  Probes probes;
  std::unique_ptr<FieldGrid> grid = std::make_unique<FieldGrid>();
};

// A triangle wave of the given period (a multiple of 4) and amplitude period / 4:
// every value is a whole number, and it rises through zero exactly at a pass.
double Triangle(int pass, int period) {
  const int phase = pass % period;
  const int quarter = period / 4;
  if (phase <= quarter) return phase;
  if (phase <= 3 * quarter) return 2 * quarter - phase;
  return phase - period;
}

TEST(ProbeReadouts, PeakAndMeanSquareLookOnlyAtTheShownPasses) {
  // A large value early on, then 1, -2, 3, -2 repeating.
  const RecordedSeries series(600, [](int pass) {
    if (pass == 10) return 100.0;
    const double cycle[] = {1, -2, 3, -2};
    return cycle[pass % 4];
  });
  const ProbeReadout shown200 = series.Read(200);
  EXPECT_EQ(shown200.samples, 200);
  EXPECT_EQ(shown200.peak, 3);
  EXPECT_EQ(shown200.meanSquare, (1 + 4 + 9 + 4) / 4.0);
  EXPECT_EQ(shown200.now, StoreReal6(1.0));  // 600 % 4 == 0

  const ProbeReadout shown1000 = series.Read(1000);
  EXPECT_EQ(shown1000.samples, 600);
  EXPECT_EQ(shown1000.peak, 100);
}

TEST(ProbeReadouts, ThePeriodIsToldOnlyWhileTheLastPeriodsAgree) {
  struct Case {
    const char* what;
    std::function<double(int)> p;
    std::optional<double> period;
    double within;
  };
  const Case cases[] = {
      {"a steady triangle of 20 passes", [](int n) { return Triangle(n, 20); }, 20.0, 0},
      {"a sine of 20.5 passes, between the passes",
       [](int n) { return std::sin(2 * M_PI * n / 20.5); }, 20.5, 0.02},
      {"periods of 20 then 24 passes",
       [](int n) { return n <= 140 ? Triangle(n, 20) : Triangle(n - 140, 24); }, std::nullopt, 0},
      {"only three rising crossings", [](int n) { return n <= 70 ? Triangle(n, 20) : 1.0; },
       std::nullopt, 0},
      {"no crossing at all", [](int n) { return n; }, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const ProbeReadout readout = RecordedSeries(200, c.p).Read(200);
    ASSERT_EQ(readout.period.has_value(), c.period.has_value()) << c.what;
    if (c.period) {
      EXPECT_NEAR(*readout.period, *c.period, c.within) << c.what;
    }
  }
}

TEST(ProbeReadouts, TheWordsGiveTheShortestDecimalAndTheStoredBytes) {
  // The triangle rises through zero at pass 200, and on to 0.5.
  const RecordedSeries series(201, [](int n) { return n == 201 ? 0.5 : Triangle(n, 20); });
  const ProbeReadoutText text = DescribeReadout(series.Read(200));
  EXPECT_EQ(text.cell, "cell (0, 0)");
  EXPECT_EQ(text.value, "p = 0.5");
  EXPECT_EQ(text.hex, "hex 800000000000");
  EXPECT_EQ(text.peak, "peak |p| = 5");
  EXPECT_EQ(text.period, "period 20.00 passes");

  const RecordedSeries tenth(1, [](int) { return 0.1; });
  EXPECT_EQ(DescribeReadout(tenth.Read(200)).value,
            "p = " + ShortestDecimal(Real6Value(StoreReal6(0.1))));
  // The Real6 nearest 0.1 is not the double nearest it, and reads back as itself.
  const double stored = Real6Value(StoreReal6(0.1));
  const std::string decimal = ShortestDecimal(stored);
  EXPECT_NE(decimal, "0.1");
  EXPECT_EQ(std::stod(decimal), stored);

  Probes unsampled;
  unsampled.Add({3, 4});
  const ProbeReadoutText none = DescribeReadout(ReadProbe(unsampled, unsampled.Placed()[0], 200));
  EXPECT_EQ(none.value, "p: no sample yet");
  EXPECT_EQ(none.period, "period: none");
}

}  // namespace
