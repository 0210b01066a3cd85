// The probes' CSV: its header names each probe's cell, each line the pass and every
// probe's decimal and hex columns, which read back as the stored cell; a probe placed
// later leaves its fields empty before its first pass.

#include "window/probe_series.h"

#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/real6.h"
#include "window/probe_readouts.h"

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(text);
  while (std::getline(stream, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

TEST(ProbeSeries, EachLineHoldsThePassAndEveryProbesStoredValue) {
  Probes probes;
  auto grid = std::make_unique<FieldGrid>();
  probes.Add({13, 12});
  for (int pass = 1; pass <= 3; ++pass) {
    (*grid)[13][12] = StoreReal6(pass / 3.0);
    (*grid)[50][25] = StoreReal6(-pass * 1e-30);
    if (pass == 2) probes.Add({50, 25});
    probes.Sample(*grid, pass);
  }
  const std::vector<std::string> lines = Split(ProbeSeriesCsv(probes), '\n');
  ASSERT_EQ(lines.size(), 5u);  // the header, three passes, and nothing after the last '\n'
  EXPECT_EQ(lines[0], "pass,p(13 12),hex(13 12),p(50 25),hex(50 25)");
  EXPECT_EQ(lines[4], "");

  for (int pass = 1; pass <= 3; ++pass) {
    const std::vector<std::string> fields = Split(lines[pass], ',');
    ASSERT_EQ(fields.size(), 5u) << lines[pass];
    EXPECT_EQ(fields[0], std::to_string(pass));
    const Real6 first = StoreReal6(pass / 3.0);
    double read = 0;
    std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), read);
    EXPECT_EQ(read, Real6Value(first));
    EXPECT_EQ(fields[1], ShortestDecimal(Real6Value(first)));
    EXPECT_EQ(fields[2], Real6HexDigits12(first));
    if (pass == 1) {
      EXPECT_EQ(fields[3], "");
      EXPECT_EQ(fields[4], "");
    } else {
      EXPECT_EQ(fields[4], Real6HexDigits12(StoreReal6(-pass * 1e-30)));
    }
  }
}

TEST(ProbeSeries, AStrayZeroKeepsItsBytesInTheHexColumn) {
  Probes probes;
  auto grid = std::make_unique<FieldGrid>();
  probes.Add({0, 0});
  (*grid)[0][0] = Real6{{0x00, 0x12, 0x34, 0x56, 0x78, 0x9A}};
  probes.Sample(*grid, 1);
  EXPECT_EQ(ProbeSeriesCsv(probes), "pass,p(0 0),hex(0 0)\n1,0,00123456789a\n");
}

TEST(ProbeSeries, WithoutProbesOnlyTheHeaderIsWritten) {
  Probes probes;
  auto grid = std::make_unique<FieldGrid>();
  probes.Sample(*grid, 1);
  EXPECT_EQ(ProbeSeriesCsv(probes), "pass\n");
}

}  // namespace
