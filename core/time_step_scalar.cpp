// The time step one cell at a time, and the same cell computations for the runs of
// cells that the vector form hands back.

#include <array>
#include <cmath>

#include "core/time_step_sweeps.h"

namespace {

using Column = std::array<Real6, GridRows>;

// The running Laplacian is a Real6 narrowed after each partial sum; it is held here
// as the double that holds that Real6 exactly, which is what every later use reads.
//
// Its partial sums add Real6 values, and most of them are exact in double (TwoSum
// leaves no error). An exact sum is what the extended sum would have been too, so
// it can be narrowed without the trip through the x87 unit; the others take it.
bool SumIsExact(double a, double b, double sum) {
  const double bPart = sum - a;
  return (a - (sum - bPart)) + (b - bPart) == 0.0;
}

// outer + (a + b), as one partial sum of the Laplacian.
double NarrowedSum(double outer, double a, double b) {
  const double inner = a + b;
  const double sum = outer + inner;
  if (SumIsExact(a, b, inner) && SumIsExact(outer, inner, sum)) return NarrowExactDouble(sum);
  return NarrowToReal6(Extended(outer) + (Extended(a) + Extended(b)));
}

double NarrowedDifference(double a, double b) {
  const double difference = a - b;
  if (SumIsExact(a, -b, difference)) return NarrowExactDouble(difference);
  return NarrowToReal6(Extended(a) - Extended(b));
}

enum class ColumnKind { LeftBorder, Inner, RightBorder };

// A column of pressures widened once, as sweep 1 reads every pressure five times.
using ColumnValues = std::array<double, GridRows>;

void Widen(const Column& column, ColumnValues& values) {
  for (int j = 0; j <= LastRow; ++j) values[j] = Real6Value(column[j]);
}

// Sweep 1 for rows [firstRow, endRow) of one column. The column part takes the
// differences to the left and right neighbours, a neighbour beyond the edge counting
// as equal to the cell; the row part does the same upward and downward, and a row
// neighbour that is a wall cell drops out like a mirror edge. The column direction
// never looks at walls.
template <ColumnKind kind>
void AccelerateRows(const double* left, const double* here, const double* right, Column& accel,
                    const TubeWalls& walls, const StepConstants& k, int firstRow, int endRow) {
  const bool borderColumn = kind != ColumnKind::Inner;
  for (int j = firstRow; j < endRow; ++j) {
    const double p = here[j];
    double laplacian;
    if constexpr (kind == ColumnKind::LeftBorder)
      laplacian = NarrowedDifference(right[j], p);
    else if constexpr (kind == ColumnKind::RightBorder)
      laplacian = NarrowedDifference(left[j], p);
    else
      laplacian = NarrowedSum(right[j], left[j], -2.0 * p);

    bool edge = borderColumn;
    if (j == 0) {
      laplacian = NarrowedSum(here[1], laplacian, -p);
      edge = true;
    } else if (j == LastRow) {
      laplacian = NarrowedSum(-p, laplacian, here[LastRow - 1]);
      edge = true;
    } else {
      if (!walls.RowHoldsWall(j - 1)) laplacian = NarrowedSum(-p, laplacian, here[j - 1]);
      if (!walls.RowHoldsWall(j + 1)) laplacian = NarrowedSum(here[j + 1], laplacian, -p);
      edge = edge || walls.RowHoldsWall(j);
    }

    const double twin = (laplacian * k.deltaT) / k.divisor;
    double a;
    if (!NarrowApproximation(twin, std::fabs(twin) * TwinError, a))
      a = NarrowToReal6((Extended(laplacian) * Extended(k.deltaT)) / Extended(k.divisor));
    accel[j] = PackReal6Value(a);
    if (edge) accel[j] = StoreReal6((Extended(a) * EdgeGainFactor) / EdgeGainDivisor);
  }
}

// The walls a column sees: only the columns of the tube have any.
TubeWalls ColumnWalls(const StepInput& step, int column) {
  const bool inTube = column >= TubeFirstColumn && column <= TubeLastColumn;
  return inTube ? step.walls : TubeWalls{false, 0, 0};
}

// Sweep 2 for one cell: a border cell carries no rate over from the last step, so
// the ring relaxes toward its neighbours instead of oscillating.
double NarrowedRate(double a, double r, bool border, const StepConstants& k) {
  double narrowed;
  if (border) {
    const double borderStep = k.deltaT * 2.0;
    const double twin = a * borderStep;
    if (!NarrowApproximation(twin, std::fabs(twin) * TwinError, narrowed))
      narrowed = NarrowToReal6(Extended(a) * Extended(borderStep));
  } else {
    const double step = a * k.deltaT;
    const double twin = step + r;
    if (!NarrowApproximation(twin, (std::fabs(step) + std::fabs(twin)) * TwinError, narrowed))
      narrowed = NarrowToReal6((Extended(a) * Extended(k.deltaT)) + Extended(r));
  }
  return narrowed;
}

// Sweep 3 for one cell: every cell alike, the damping included.
double NarrowedPressure(double r, double p, const StepConstants& k) {
  const double keptTwin = static_cast<double>(PressureKept);
  const double moved = r * k.deltaT;
  const double kept = p * keptTwin;
  const double twin = moved + kept;
  double narrowed;
  if (!NarrowApproximation(twin, (std::fabs(moved) + std::fabs(kept) + std::fabs(twin)) * TwinError,
                           narrowed))
    narrowed = NarrowToReal6((Extended(r) * Extended(k.deltaT)) + (Extended(p) * PressureKept));
  return narrowed;
}

bool IsBorderCell(int i, int j) { return i == 0 || i == LastColumn || j == 0 || j == LastRow; }

}  // namespace

void AccelerateCells(const StepInput& step, int column, const double* left, const double* here,
                     const double* right, int firstRow, int endRow) {
  Column& accel = (*step.accel)[column];
  const TubeWalls walls = ColumnWalls(step, column);
  if (column == 0)
    AccelerateRows<ColumnKind::LeftBorder>(left, here, right, accel, walls, step.k, firstRow,
                                           endRow);
  else if (column == LastColumn)
    AccelerateRows<ColumnKind::RightBorder>(left, here, right, accel, walls, step.k, firstRow,
                                            endRow);
  else
    AccelerateRows<ColumnKind::Inner>(left, here, right, accel, walls, step.k, firstRow, endRow);
}

void AdvanceRateCells(const StepInput& step, int firstCell, int endCell) {
  for (int cell = firstCell; cell < endCell; ++cell) {
    const int i = cell / GridRows;
    const int j = cell % GridRows;
    Real6& rate = (*step.rate)[i][j];
    rate = PackReal6Value(NarrowedRate(Real6Value((*step.accel)[i][j]), Real6Value(rate),
                                       IsBorderCell(i, j), step.k));
  }
}

void AdvancePressureCells(const StepInput& step, int firstCell, int endCell) {
  for (int cell = firstCell; cell < endCell; ++cell) {
    const int i = cell / GridRows;
    const int j = cell % GridRows;
    Real6& pressure = (*step.pressure)[i][j];
    pressure = PackReal6Value(
        NarrowedPressure(Real6Value((*step.rate)[i][j]), Real6Value(pressure), step.k));
  }
}

void AdvanceFieldScalar(const StepInput& step) {
  const FieldGrid& pressure = *step.pressure;

  // Sweep 1, column by column and within a column row by row: when a store fails,
  // the cells before it in this order keep their new accelerations.
  std::array<ColumnValues, 3> window;  // columns i - 1, i, i + 1, used in rotation
  Widen(pressure[0], window[0]);
  for (int i = 0; i <= LastColumn; ++i) {
    if (i < LastColumn) Widen(pressure[i + 1], window[(i + 1) % 3]);
    const double* left = i > 0 ? window[(i - 1) % 3].data() : nullptr;
    const double* right = i < LastColumn ? window[(i + 1) % 3].data() : nullptr;
    AccelerateCells(step, i, left, window[i % 3].data(), right, 0, GridRows);
  }

  // Sweeps 2 and 3, each over the whole grid before the next begins.
  AdvanceRateCells(step, 0, GridCells);
  AdvancePressureCells(step, 0, GridCells);
}
