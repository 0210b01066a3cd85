#include "bench/yardsticks.h"

#include <algorithm>
#include <cmath>

#include "canvas/picture.h"
#include "core/walls.h"

namespace {

constexpr int LastColumn = GridColumns - 1;
constexpr int LastRow = GridRows - 1;

DoubleGrid Widened(const FieldGrid& grid) {
  DoubleGrid widened;
  for (int i = 0; i < GridColumns; ++i)
    for (int j = 0; j < GridRows; ++j) widened[i][j] = double(LoadReal6(grid[i][j]));
  return widened;
}

}  // namespace

DoubleField ToDoubleField(const Simulation& simulation) {
  const RunState& state = simulation.state;
  // The values follow DoubleField's member order; swapping two of the same type would still
  // compile.
  return {Widened(simulation.grids[AccelGrid]),
          Widened(simulation.grids[RateGrid]),
          Widened(simulation.grids[PressureGrid]),
          double(LoadReal6(state.DeltaT)),
          double(LoadReal6(state.LaplaceDivisor)),
          simulation.controls.TubeWidthSelection() != 0,
          state.WallRowLow,
          state.WallRowHigh};
}

void YardstickDoubleStep(DoubleField& field) {
  const DoubleGrid& p = field.pressure;
  const double deltaT = field.deltaT;
  const double divisor = field.laplaceDivisor;

  // Sweep 1, a column at a time: the column part for every row, then the row part
  // with the wall rows as a per-row mask, then the acceleration and its edge gain.
  // Each inner loop is straight-line code with selects, which the compiler can
  // vectorise.
  std::array<bool, GridRows> wallRow{};
  // The rows index the mask unchecked, so both must lie in 0 to LastRow.
  if (field.tubePresent) wallRow[field.wallRowLow] = wallRow[field.wallRowHigh] = true;
  const std::array<bool, GridRows> noWalls{};
  for (int i = 0; i <= LastColumn; ++i) {
    const bool inTube = i >= TubeFirstColumn && i <= TubeLastColumn;
    const bool borderColumn = i == 0 || i == LastColumn;
    const auto& here = p[i];
    std::array<double, GridRows> l;
    if (i == 0) {
      for (int j = 0; j <= LastRow; ++j) l[j] = p[1][j] - here[j];
    } else if (i == LastColumn) {
      for (int j = 0; j <= LastRow; ++j) l[j] = p[LastColumn - 1][j] - here[j];
    } else {
      for (int j = 0; j <= LastRow; ++j) l[j] = p[i + 1][j] + (p[i - 1][j] - 2.0 * here[j]);
    }
    // From here l is overwritten in place, which works because each row reads only its own l entry
    // and pressures.
    l[0] = here[1] + (l[0] - here[0]);
    const auto& walls = inTube ? wallRow : noWalls;
    // With walls at rows 11 and 13, row 12 skips both differences and keeps its column part.
    for (int j = 1; j < LastRow; ++j) {
      const double withLower = (l[j] + here[j - 1]) - here[j];
      const double afterLower = walls[j - 1] ? l[j] : withLower;
      const double withUpper = here[j + 1] + (afterLower - here[j]);
      l[j] = walls[j + 1] ? afterLower : withUpper;
    }
    l[LastRow] = (l[LastRow] + here[LastRow - 1]) - here[LastRow];

    auto& a = field.accel[i];
    for (int j = 0; j <= LastRow; ++j) {
      const double plain = (l[j] * deltaT) / divisor;
      // A cell that is an edge for several reasons still gets the gain once.
      const bool edge = borderColumn || j == 0 || j == LastRow || walls[j];
      a[j] = edge ? (plain * 3.001) / 3.0 : plain;
    }
  }

  // Sweeps 2 and 3.
  const double borderStep = deltaT * 2.0;
  for (int i = 0; i <= LastColumn; ++i) {
    const bool borderColumn = i == 0 || i == LastColumn;
    for (int j = 0; j <= LastRow; ++j) {
      const bool border = borderColumn || j == 0 || j == LastRow;
      // Border cells discard their old rate; tube walls accumulate like inner cells.
      field.rate[i][j] =
          border ? field.accel[i][j] * borderStep : (field.accel[i][j] * deltaT) + field.rate[i][j];
    }
  }
  // Pressure changes last because sweep 1 reads neighbouring columns' old values through p.
  for (int i = 0; i <= LastColumn; ++i)
    for (int j = 0; j <= LastRow; ++j)
      field.pressure[i][j] = (field.rate[i][j] * deltaT) + (field.pressure[i][j] * 0.99);
}

SquareColours ToSquareColours(const DoubleField& field) {
  // The floor avoids dividing by zero in a still field and keeps weak ones dim.
  double scale = 0.2;
  for (const auto& column : field.pressure)
    for (const double v : column) scale = std::max(scale, std::fabs(v));
  SquareColours colours;
  for (int j = 0; j < GridRows - 1; ++j) {
    for (int i = 0; i < GridColumns - 1; ++i) {
      const double v = field.pressure[i][j];
      // n stays within 80 to 255, one byte: v = -0.1 at scale 0.2 gives 87 + 80 = 167, hence
      // 0x50A700.
      const auto n = static_cast<std::uint32_t>(std::fabs(v) * 175 / scale) + 80;
      colours[j * (GridColumns - 1) + i] = 0x500000 + (v < 0 ? n << 8 : n);
    }
  }
  return colours;
}

void YardstickFillSquares(std::vector<std::uint32_t>& pixels, const SquareColours& colours) {
  std::fill_n(pixels.data(), pixels.size(), ColourWhite);
  for (int j = 0; j < GridRows - 1; ++j) {
    for (int i = 0; i < GridColumns - 1; ++i) {
      const std::uint32_t colour = colours[j * (GridColumns - 1) + i];
      // Neighbouring squares share a pixel line, where the later one shows; the last column starts
      // at 792 and ends flush with the 801-pixel width.
      std::uint32_t* corner = pixels.data() + std::size_t(8 * j) * PictureWidth + 8 * i;
      for (int row = 0; row < 9; ++row) std::fill_n(corner + row * PictureWidth, 9, colour);
    }
  }
}
