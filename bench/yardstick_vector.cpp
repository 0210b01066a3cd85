// The double yardstick of the time step spelled for the vectoriser: the formulas of
// YardstickDoubleStep, in the same order with the same walls and constants, over
// plain runs of doubles that the compiler may take a vector at a time. Which rows
// take which part is given as masks of the doubles' own width, so that every choice
// is a select lane by lane; the row part reads the column part from a run of its
// own, and the edge gain's division is taken only for the rows that take it. This file is built
// with -O3 for the widest vectors of the machine that builds the benchmarks (CMakeLists.txt), which
// also runs them.

#include <cstdint>

#include "bench/yardsticks.h"
#include "core/walls.h"

namespace {

constexpr int LastColumn = GridColumns - 1;
constexpr int LastRow = GridRows - 1;

// A choice for each row, as the vectoriser selects by it: 0 or -1.
using RowMask = std::int64_t[GridRows];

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

// Sweep 1's row part for the inner rows 1 to 49: each row takes the difference to
// the row below unless that is a wall, then to the row above unless that is one.
void RowPart(const double* __restrict here, const double* __restrict l,
             const std::int64_t* __restrict wall, double* __restrict withRows) {
  for (int j = 1; j < LastRow; ++j) {
    const double withLower = (l[j] + here[j - 1]) - here[j];
    const double afterLower = wall[j - 1] != 0 ? l[j] : withLower;
    const double withUpper = here[j + 1] + (afterLower - here[j]);
    withRows[j] = wall[j + 1] != 0 ? afterLower : withUpper;
  }
}

// The acceleration of rows 0 to 50 from their Laplacians.
void Accelerations(const double* __restrict withRows, double deltaT, double divisor,
                   double* __restrict a) {
  for (int j = 0; j <= LastRow; ++j) a[j] = (withRows[j] * deltaT) / divisor;
}

// The edge gain of one acceleration.
double Gained(double plain) { return (plain * 3.001) / 3.0; }

}  // namespace

void YardstickVectorDoubleStep(DoubleField& field) {
  const DoubleGrid& p = field.pressure;
  const double deltaT = field.deltaT;
  const double divisor = field.laplaceDivisor;
  RowMask wallRow = {};
  if (field.tubePresent) wallRow[field.wallRowLow] = wallRow[field.wallRowHigh] = -1;
  const RowMask noWalls = {};
  // The rows of an inner column that take the edge gain: the first and the last, and
  // in the tube its walls, each once.
  int edgeRows[4] = {0, LastRow};
  int tubeEdgeRows = 2;
  if (field.tubePresent) {
    for (const int wall : {field.wallRowLow, field.wallRowHigh}) {
      bool listed = false;
      for (int k = 0; k < tubeEdgeRows; ++k) listed = listed || edgeRows[k] == wall;
      if (!listed) edgeRows[tubeEdgeRows++] = wall;
    }
  }
  for (int i = 0; i <= LastColumn; ++i) {
    const bool inTube = i >= TubeFirstColumn && i <= TubeLastColumn;
    const double* __restrict here = p[i].data();
    double l[GridRows];
    ColumnPart(p, i, l);
    double withRows[GridRows];
    withRows[0] = here[1] + (l[0] - here[0]);
    RowPart(here, l, inTube ? wallRow : noWalls, withRows);
    withRows[LastRow] = (l[LastRow] + here[LastRow - 1]) - here[LastRow];
    double* __restrict a = field.accel[i].data();
    Accelerations(withRows, deltaT, divisor, a);
    // The edge gain, divisions and all, only for the rows that take it: every row of
    // a border column, the first and last rows of the others and the tube's walls.
    if (i == 0 || i == LastColumn) {
      for (int j = 0; j <= LastRow; ++j) a[j] = Gained(a[j]);
    } else {
      for (int k = 0; k < (inTube ? tubeEdgeRows : 2); ++k) a[edgeRows[k]] = Gained(a[edgeRows[k]]);
    }
  }

  // The border cells of sweep 2: every row of a border column, the first and last
  // rows of the others.
  RowMask everyRow, endRows = {};
  endRows[0] = endRows[LastRow] = -1;
  for (int j = 0; j <= LastRow; ++j) everyRow[j] = -1;
  const double borderStep = deltaT * 2.0;
  for (int i = 0; i <= LastColumn; ++i) {
    const std::int64_t* __restrict border = i == 0 || i == LastColumn ? everyRow : endRows;
    const double* __restrict a = field.accel[i].data();
    double* __restrict r = field.rate[i].data();
    for (int j = 0; j <= LastRow; ++j) {
      const double onBorder = a[j] * borderStep;
      const double inside = (a[j] * deltaT) + r[j];
      r[j] = border[j] != 0 ? onBorder : inside;
    }
  }
  double* __restrict pressure = field.pressure[0].data();
  const double* __restrict rate = field.rate[0].data();
  for (int k = 0; k < GridCells; ++k) pressure[k] = (rate[k] * deltaT) + (pressure[k] * 0.99);
}
