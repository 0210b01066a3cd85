// The graph's shared state and drawing: the scale rises at once with every pass and
// sinks only on Fit; the shown passes are one of three choices; each line is drawn
// in its probe's colour, at the rows of its values.

#include "window/probe_chart.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "canvas/probe_graph.h"

namespace {

class ProbeChartTest : public ::testing::Test {
 protected:
  void SampleUpTo(int lastPass, double (*p)(int)) {
    for (int pass = probes.LastPass() + 1; pass <= lastPass; ++pass) {
      (*grid)[0][0] = StoreReal6(p(pass));
      probes.Sample(*grid, pass);
      chart.Sampled(probes);
    }
  }

  Probes probes;
  std::unique_ptr<FieldGrid> grid = std::make_unique<FieldGrid>();
  ProbeChart chart;
};

TEST_F(ProbeChartTest, TheScaleRisesAtOnceAndSinksOnlyOnFit) {
  probes.Add({0, 0});
  SampleUpTo(100, [](int pass) { return pass == 50 ? -8.0 : 1.0; });
  EXPECT_EQ(chart.Scale(), 8);
  SampleUpTo(1500, [](int) { return 2.0; });
  EXPECT_EQ(chart.Scale(), 8);  // -8 has left the 1000 shown passes; the scale stays
  chart.Fit(probes);
  EXPECT_EQ(chart.Scale(), 2);
  chart.Show(5000, probes);  // shows -8 again
  EXPECT_EQ(chart.Scale(), 8);
  EXPECT_THROW(chart.Show(300, probes), std::out_of_range);
  EXPECT_EQ(chart.ShownPasses(), 5000);
}

TEST_F(ProbeChartTest, EachLineIsDrawnInItsColourAtTheRowsOfItsValues) {
  probes.Add({0, 0});
  SampleUpTo(200, [](int pass) { return pass <= 100 ? 4.0 : -2.0; });
  chart.Show(200, probes);
  Picture picture(ProbeGraphWidth, ProbeGraphHeight);
  Canvas canvas(picture);
  chart.Draw(canvas, probes);

  const Colour colour = ProbeColours[0];
  const int top = GraphRow(4.0, 4.0, ProbeGraphHeight);
  const int lower = GraphRow(-2.0, 4.0, ProbeGraphHeight);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(lower, 150);  // 99 rows of reach, halved: 49.5 rounds away from zero
  EXPECT_EQ(picture.Pixel(GraphColumn(10, 200, ProbeGraphWidth), top), colour);
  EXPECT_EQ(picture.Pixel(GraphColumn(150, 200, ProbeGraphWidth), lower), colour);
  EXPECT_EQ(picture.Pixel(ProbeGraphWidth - 1, lower), colour);
  EXPECT_NE(picture.Pixel(GraphColumn(150, 200, ProbeGraphWidth), top), colour);
}

TEST(ProbeChart, TheChoicesAreWordedWithTheirThousandsSetOff) {
  EXPECT_EQ(ShownPassesCaption(200), "200 passes");
  EXPECT_EQ(ShownPassesCaption(5000), "5,000 passes");
  EXPECT_EQ(ShownPassesCaption(65536), "65,536 passes");
}

TEST(ProbeGraph, ShownPassesSpanTheWidthAndTheScaleTheHeight) {
  EXPECT_EQ(GraphColumn(0, 1000, 600), 0);
  EXPECT_EQ(GraphColumn(999, 1000, 600), 599);
  EXPECT_EQ(GraphRow(0, 3, 201), 100);
  EXPECT_EQ(GraphRow(-3, 3, 201), 199);
  EXPECT_EQ(GraphRow(5, 0, 201), 100);
}

}  // namespace
