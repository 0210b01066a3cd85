// Both forms of the field map's per-cell work (one cell at a time, and four at a
// time with AVX2) against each other: the same picture and the same run state on
// random frames, with junk in zero cells, values on and beside every colour step,
// loud source cells, walls and the source in every corner.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <utility>

#include "core/walls.h"
#include "display/field_map.h"

namespace {

struct Frame {
  Frame() : simulation(controls) { AllocateGrids(simulation.grids); }
  ControlValues controls;
  Simulation simulation;
  Picture picture;
  Canvas canvas{picture};
};

// A random stored value: zero, a zero exponent byte over junk, an ordinary value,
// or (when the scale is known) one on or an ulp beside a colour step.
Real6 RandomCell(std::mt19937_64& random, Extended scale) {
  switch (random() % 5) {
    case 0: return Real6Zero;
    case 1: return PackReal6(random() % 2 == 1, 0, random());
    case 2: return PackReal6(random() % 2 == 1, 100 + int(random() % 30), random());
    default: {
      const Real6 step = StoreReal6(scale * Extended(random() % 176) / 175);
      const std::uint64_t nudge = random() % 3;  // 0: on it, 1: an ulp above, 2: below
      const std::uint64_t fraction = Real6Fraction(step) + (nudge == 1) - (nudge == 2);
      if (Real6Exponent(step) == 0 || fraction > Real6FractionMask) return step;
      return PackReal6(random() % 2 == 1, Real6Exponent(step), fraction);
    }
  }
}

TEST(FieldMapPaths, BothFormsDrawTheSamePictureAndLeaveTheSameState) {
  if (!CodePathAvailable(CodePath::Avx2))
    GTEST_SKIP() << "this processor has no AVX2, so there is only the portable form";
  constexpr std::array<std::pair<int, int>, 6> SourcePlaces{
      {{13, 12}, {0, 0}, {99, 49}, {100, 50}, {50, 25}, {-1, 3}}};
  std::mt19937_64 random(801);
  Frame scalar;
  Frame vector;
  for (int frame = 0; frame < 120; ++frame) {
    const auto [column, row] = SourcePlaces[frame % SourcePlaces.size()];
    const Extended scale = LoadReal6(StoreReal6(0.2 + (frame % 9) * 0.61));
    Simulation& s = scalar.simulation;
    s.state.SourceColumn = static_cast<std::int16_t>(column);
    s.state.SourceRow = static_cast<std::int16_t>(row);
    s.state.DisplayScale = StoreReal6(scale);
    s.state.ScaleCount = frame % 2 == 0 ? 96 : 1 + frame % 95;
    scalar.controls.tubeWidthSelection = frame % 4;
    SetWallRows(s.state, frame % 4);
    for (auto& cells : s.grids[PressureGrid]) {
      for (Real6& cell : cells) cell = RandomCell(random, scale);
    }
    // Now and then the loudest value sits in a source cell, where it must not count,
    // or in the undrawn last column.
    const int loudColumn = column + frame % 3;
    if (loudColumn >= 0 && loudColumn < GridColumns && frame % 3 < 2)
      s.grids[PressureGrid][loudColumn][row] = StoreReal6(-9.5);
    if (frame % 5 == 0) s.grids[PressureGrid][100][frame % 51] = StoreReal6(scale * 2);

    vector.controls = scalar.controls;
    vector.simulation.state = s.state;
    vector.simulation.grids[PressureGrid] = s.grids[PressureGrid];

    DrawFieldMapOn(scalar.simulation, scalar.canvas, CodePath::Portable);
    DrawFieldMapOn(vector.simulation, vector.canvas, CodePath::Avx2);

    ASSERT_EQ(vector.simulation.state, scalar.simulation.state) << "frame " << frame;
    ASSERT_EQ(std::memcmp(vector.picture.Data(), scalar.picture.Data(),
                          sizeof(ScreenPixel) * PictureWidth * PictureHeight),
              0)
        << "frame " << frame;
  }
}

}  // namespace
