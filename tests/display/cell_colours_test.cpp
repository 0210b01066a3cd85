// The pairs and AVX2 forms of the field map's per-cell work against the scalar forms,
// which are the rule: the same largest magnitude and the same colour of every drawn
// cell, bit for bit, on the values of grids of raw bytes and of every awkward kind of cell,
// under scales from the least to the largest, with the source cells anywhere or
// nowhere and holding anything. The AVX2 rows run where the processor has AVX2.

#include "display/cell_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "display/field_map.h"
#include "lanes/code_path.h"
#include "tests/support/awkward_cells.h"
#include "tests/support/cell_colour_forms.h"
#include "tests/support/real6_bytes.h"

namespace {

using namespace awkward_cells;

struct ScaleCase {
  const char* name;
  Real6 scale;
};

// Built when a test runs, after the arithmetic has been set up as the program sets it.
std::vector<ScaleCase> Scales() {
  return {
      {"0.2, the least", ScaleFloor},
      {"0.5", Bytes(0x80, 0, 0, 0, 0, 0)},
      {"0.7", StoreReal6(Extended(7) / 10)},
      {"1", Bytes(0x81, 0, 0, 0, 0, 0)},
      {"3", StoreReal6(3)},
      {"175, one step per unit", StoreReal6(ColourSpan)},
      // 175 times 49 / 1024 and 103 / 256: their colour steps are exact values while
      // 175 / scale is not, and the twin of many a quotient that is exactly a whole
      // number falls just short of it, where only the scalar rule truncates right.
      {"8575/1024", StoreReal6(Extended(8575) / 1024)},
      {"18025/256", StoreReal6(Extended(18025) / 256)},
      {"1e30", StoreReal6(1e30)},
      {"the largest value", LargestValue},
  };
}

ColourScale ColourScaleOf(Real6 scale) {
  const double value = Real6Value(scale);
  return {value, ColourSpan / value};
}

// Cell indices of the two source cells, -1 for none: the program's own, both ends of
// the grid, both in one pair or in two, the same cell twice.
struct SourceCase {
  int source0;
  int source1;
};

const SourceCase Sources[] = {
    {675, 726}, {-1, -1}, {0, 1},     {1, 2},     {5149, 5150},       {5150, -1},
    {-1, 0},    {2, 3},   {4000, 12}, {100, 100}, {GridCells - 1, 0},
};

class CellColoursFormTest : public testing::TestWithParam<CellColourForm> {
 protected:
  void SetUp() override {
    if (!CodePathAvailable(GetParam().path))
      GTEST_SKIP() << "this processor has no AVX2, so there is no AVX2 form to run";
  }

  // Grids of every kind and of mixed kinds, a few of each, under every scale; each
  // sized to the grid alone, so that the sanitizer sees any read beyond it.
  template <typename Check>
  void ForEveryGrid(Check check) {
    Random random(5151);
    std::vector<Real6> cells(GridCells);
    for (const ScaleCase& scale : Scales()) {
      for (int kind = 0; kind <= static_cast<int>(std::size(CellKinds)); ++kind) {
        const bool mixed = kind == static_cast<int>(std::size(CellKinds));
        for (int round = 0; round < 3; ++round) {
          for (Real6& cell : cells)
            cell =
                mixed ? MixedCell(random, scale.scale) : CellKinds[kind].make(random, scale.scale);
          const std::string name = std::string(mixed ? "mixed kinds" : CellKinds[kind].name) +
                                   " under the scale " + scale.name + ", round " +
                                   std::to_string(round);
          check(cells, scale.scale, name);
        }
      }
    }
  }
};

TEST_P(CellColoursFormTest, FindsTheLargestMagnitudeOfTheScalarFormWhereverTheSourceIs) {
  const CellColourForm form = GetParam();
  ForEveryGrid([&](std::vector<Real6>& cells, Real6, const std::string& grid) {
    for (const SourceCase& s : Sources) {
      // The source cells as the grid has them, then loudest of all, where they must
      // not count.
      for (const bool loud : {false, true}) {
        std::vector<Real6> withSources = cells;
        for (const int source : {s.source0, s.source1})
          if (loud && source >= 0) withSources[source] = Bytes(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF);
        const std::vector<double> values = ValuesOf(withSources);
        ASSERT_EQ(form.largestMagnitude(values.data(), s.source0, s.source1),
                  LargestMagnitudeScalar(values.data(), s.source0, s.source1))
            << grid << ", sources " << s.source0 << " and " << s.source1
            << (loud ? ", loudest of all" : "");
      }
    }
  });
}

TEST_P(CellColoursFormTest, ColoursEveryDrawnCellAsTheScalarForm) {
  const CellColourForm form = GetParam();
  ForEveryGrid([&](const std::vector<Real6>& cells, Real6 scale, const std::string& grid) {
    // Different fillings show a colour that one form leaves unwritten.
    std::vector<Colour> expected(DrawnCells, 0xAAAAAAAA);
    std::vector<Colour> colours(DrawnCells, 0x55555555);
    const std::vector<double> values = ValuesOf(cells);
    ColourCellsScalar(values.data(), ColourScaleOf(scale), expected.data());
    form.colourCells(values.data(), ColourScaleOf(scale), colours.data());
    for (int j = 0; j < DrawnRows; ++j) {
      for (int i = 0; i < DrawnColumns; ++i) {
        const int k = j * DrawnColumns + i;
        ASSERT_EQ(colours[k], expected[k]) << grid << ": cell (" << i << ", " << j << ") holds "
                                           << HexBytes(cells[i * GridRows + j]);
      }
    }
  });
}

// The colour that the extended quotient |p| * 175 / scale gives, truncated: what the
// scalar rule's twin must agree with wherever it decides alone.
Colour ExtendedQuotientColour(Real6 cell, Real6 scale) {
  const Extended p = LoadReal6(cell);
  const Extended magnitude = p < 0 ? -p : p;
  const Extended quotient = magnitude * Extended{ColourSpan} / LoadReal6(scale);
  std::int64_t m = RoundToInteger(quotient);
  if (Extended(m) > quotient) --m;
  const auto n = static_cast<Colour>((std::min<std::int64_t>(m, 255) + ColourBase) & 0xFF);
  return (Colour{ColourBase} << 16) + (p < 0 ? n << 8 : n);
}

TEST(OrdinaryCellColourTest, TruncatesAsTheExtendedQuotientOnAndBesideEveryStep) {
  Random random(175);
  for (const ScaleCase& scale : Scales()) {
    SCOPED_TRACE(testing::Message() << "scale " << scale.name);
    for (int steps = 0; steps <= ColourSpan; ++steps) {
      const Real6 on = StoreReal6(LoadReal6(scale.scale) * steps / ColourSpan);
      for (const int ulps : {-3, -1, 0, 1, 3}) {
        for (const bool negative : {false, true}) {
          Real6 cell = Nudged(on, ulps);
          if (negative) cell.bytes[5] |= 0x80;
          ASSERT_EQ(OrdinaryCellColour(Real6Value(cell), ColourScaleOf(scale.scale)),
                    ExtendedQuotientColour(cell, scale.scale))
              << steps << " steps, " << ulps << " ulps, " << HexBytes(cell);
        }
      }
    }
    // Magnitudes up to twice the scale, fraction and sign raw.
    for (int n = 0; n < 2000; ++n) {
      const int exponent = static_cast<int>(random() % (Real6Exponent(scale.scale) + 2));
      const Real6 cell = WithExponent(RawBytes(random), std::min(exponent, 255));
      ASSERT_EQ(OrdinaryCellColour(Real6Value(cell), ColourScaleOf(scale.scale)),
                ExtendedQuotientColour(cell, scale.scale))
          << HexBytes(cell);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryForm, CellColoursFormTest, testing::ValuesIn(CellColourForms),
                         [](const testing::TestParamInfo<CellColourForm>& form) {
                           return form.param.name;
                         });

}  // namespace
