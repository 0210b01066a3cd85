// Both forms of the field map's per-cell work on whole frames: the portable one (two
// cells at a time) against the scalar rule on every processor, and the AVX2 one (four
// at a time), where the processor has it, against the portable one. Random frames,
// with junk in zero cells, values on and beside every colour step, loud source cells,
// walls and the source in every corner.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "core/walls.h"
#include "display/cell_colours.h"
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

constexpr int Frames = 120;

// Sets up frame number `frame` in `scene`: the source somewhere, a scale and a count,
// a tube width, and a random field.
void SetUpFrame(Frame& scene, int frame, std::mt19937_64& random) {
  constexpr std::array<std::pair<int, int>, 6> SourcePlaces{
      {{13, 12}, {0, 0}, {99, 49}, {100, 50}, {50, 25}, {-1, 3}}};
  const auto [column, row] = SourcePlaces[frame % SourcePlaces.size()];
  const Extended scale = LoadReal6(StoreReal6(0.2 + (frame % 9) * 0.61));
  Simulation& s = scene.simulation;
  s.state.SourceColumn = static_cast<std::int16_t>(column);
  s.state.SourceRow = static_cast<std::int16_t>(row);
  s.state.DisplayScale = StoreReal6(scale);
  s.state.ScaleCount = frame % 2 == 0 ? 96 : 1 + frame % 95;
  scene.controls.tubeWidthSelection = frame % 4;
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
}

// Source cell 0 or 1 as a place in the grid's cell order, -1 when it lies outside.
int SourceIndex(const RunState& state, int which) {
  const int column = state.SourceColumn + which;
  const int row = state.SourceRow;
  const bool inside = row >= 0 && row < GridRows && column >= 0 && column < GridColumns;
  return inside ? column * GridRows + row : -1;
}

// FrameMax from the cells' bytes, which order by magnitude as their exponent byte
// and then their fraction: the largest, the source cells left out, as a positive
// value (none when its exponent byte is 0), and at least the scale floor.
Real6 ScalarFrameMax(const Simulation& s) {
  const Real6* cells = std::as_const(s.grids)[PressureGrid].front().data();
  Real6 largest = Real6Zero;
  for (int k = 0; k < GridCells; ++k) {
    if (k == SourceIndex(s.state, 0) || k == SourceIndex(s.state, 1)) continue;
    const auto key = [](Real6 cell) { return std::pair{Real6Exponent(cell), Real6Fraction(cell)}; };
    if (Real6Exponent(cells[k]) != 0 && key(cells[k]) > key(largest))
      largest = PackReal6(false, Real6Exponent(cells[k]), Real6Fraction(cells[k]));
  }
  return LoadReal6(largest) < LoadReal6(ScaleFloor) ? ScaleFloor : largest;
}

TEST(FieldMapPaths, ThePairsFormDrawsTheColoursAndFrameMaxOfTheScalarRule) {
  std::mt19937_64 random(801);
  Frame scene;
  for (int frame = 0; frame < Frames; ++frame) {
    SetUpFrame(scene, frame, random);
    const Simulation& s = scene.simulation;
    const Real6 frameMax = ScalarFrameMax(s);
    DrawFieldMapOn(scene.simulation, scene.canvas, CodePath::Pairs);
    ASSERT_EQ(s.state.FrameMax, frameMax) << "frame " << frame;

    // The colours by the scalar rule under the scale the frame drew with.
    const double scale = Real6Value(s.state.DisplayScale);
    std::array<Colour, DrawnCells> colours;
    const Real6* cells = std::as_const(s.grids)[PressureGrid].front().data();
    std::vector<double> values(GridCells);
    for (int k = 0; k < GridCells; ++k) values[k] = Real6Value(cells[k]);
    ColourCellsScalar(values.data(), {scale, ColourSpan / scale}, colours.data());
    const TubeWalls walls = CurrentTubeWalls(s);
    for (int j = 0; j < DrawnRows; ++j) {
      for (int i = 0; i < DrawnColumns; ++i) {
        const bool source =
            j == s.state.SourceRow && (i == s.state.SourceColumn || i == s.state.SourceColumn + 1);
        const Colour expected =
            walls.At(i, j) || source ? ColourBlack : colours[j * DrawnColumns + i];
        ASSERT_EQ(scene.picture.Pixel(CellPitch * i + 4, CellPitch * j + 4), expected)
            << "cell (" << i << ", " << j << ") of frame " << frame;
      }
    }
  }
}

TEST(FieldMapPaths, EveryWiderFormDrawsThePictureAndLeavesTheStateOfThePairsForm) {
  for (const CodePath path : {CodePath::Avx2, CodePath::Avx512}) {
    if (!CodePathAvailable(path)) continue;
    SCOPED_TRACE(CodePathName(path));
    std::mt19937_64 random(801);
    Frame pairs;
    Frame wider;
    for (int frame = 0; frame < Frames; ++frame) {
      SetUpFrame(pairs, frame, random);
      wider.controls = pairs.controls;
      wider.simulation.state = pairs.simulation.state;
      wider.simulation.grids[PressureGrid] = pairs.simulation.grids[PressureGrid];

      DrawFieldMapOn(pairs.simulation, pairs.canvas, CodePath::Pairs);
      DrawFieldMapOn(wider.simulation, wider.canvas, path);

      ASSERT_EQ(wider.simulation.state, pairs.simulation.state) << "frame " << frame;
      ASSERT_EQ(std::memcmp(wider.picture.Data(), pairs.picture.Data(),
                            sizeof(ScreenPixel) * PictureWidth * PictureHeight),
                0)
          << "frame " << frame;
    }
  }
}

}  // namespace
