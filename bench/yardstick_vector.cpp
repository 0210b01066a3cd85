// The double yardstick of the time step spelled for the vectoriser: the formulas of
// YardstickDoubleStep, in the same order with the same walls and constants, over
// plain runs of doubles that the compiler may take a vector at a time. This file is
// built with -O3 for the widest vectors of the machine that builds the benchmarks
// (CMakeLists.txt), which also runs them.

#include "bench/yardsticks.h"
#include "core/walls.h"

namespace {

constexpr int LastColumn = GridColumns - 1;
constexpr int LastRow = GridRows - 1;

// Sweep 1's column part for rows 0 to 50 of column i.
void ColumnPart(const DoubleGrid& p, int i, double* __restrict l) {
  const double* __restrict here = p[i].data();
  if (i == 0 || i == LastColumn) {
    const double* __restrict other = p[i == 0 ? 1 : LastColumn - 1].data();
    for (int j = 0; j <= LastRow; ++j) l[j] = other[j] - here[j];
  } else {
    const double* __restrict right = p[i + 1].data();
    const double* __restrict left = p[i - 1].data();
    for (int j = 0; j <= LastRow; ++j) l[j] = right[j] + (left[j] - 2.0 * here[j]);
  }
}

}  // namespace

void YardstickVectorDoubleStep(DoubleField& field) {
  const DoubleGrid& p = field.pressure;
  const double deltaT = field.deltaT;
  const double divisor = field.laplaceDivisor;
  bool wallRow[GridRows] = {};
  if (field.tubePresent) wallRow[field.wallRowLow] = wallRow[field.wallRowHigh] = true;
  const bool noWalls[GridRows] = {};
  for (int i = 0; i <= LastColumn; ++i) {
    const bool inTube = i >= TubeFirstColumn && i <= TubeLastColumn;
    const bool borderColumn = i == 0 || i == LastColumn;
    const double* __restrict here = p[i].data();
    const bool* walls = inTube ? wallRow : noWalls;
    double l[GridRows];
    ColumnPart(p, i, l);
    double withRows[GridRows];
    withRows[0] = here[1] + (l[0] - here[0]);
    for (int j = 1; j < LastRow; ++j) {
      const double withLower = (l[j] + here[j - 1]) - here[j];
      const double afterLower = walls[j - 1] ? l[j] : withLower;
      const double withUpper = here[j + 1] + (afterLower - here[j]);
      withRows[j] = walls[j + 1] ? afterLower : withUpper;
    }
    withRows[LastRow] = (l[LastRow] + here[LastRow - 1]) - here[LastRow];
    double* __restrict a = field.accel[i].data();
    for (int j = 0; j <= LastRow; ++j) {
      const double plain = (withRows[j] * deltaT) / divisor;
      const bool edge = borderColumn || j == 0 || j == LastRow || walls[j];
      a[j] = edge ? (plain * 3.001) / 3.0 : plain;
    }
  }

  const double borderStep = deltaT * 2.0;
  for (int i = 0; i <= LastColumn; ++i) {
    const bool borderColumn = i == 0 || i == LastColumn;
    const double* __restrict a = field.accel[i].data();
    double* __restrict r = field.rate[i].data();
    for (int j = 0; j <= LastRow; ++j) {
      const bool border = borderColumn || j == 0 || j == LastRow;
      r[j] = border ? a[j] * borderStep : (a[j] * deltaT) + r[j];
    }
  }
  double* __restrict pressure = field.pressure[0].data();
  const double* __restrict rate = field.rate[0].data();
  for (int k = 0; k < GridCells; ++k) pressure[k] = (rate[k] * deltaT) + (pressure[k] * 0.99);
}
