#include "core/time_step.h"

#include <cmath>

#include "core/walls.h"

namespace {

using Column = std::array<Real6, GridRows>;

constexpr int LastColumn = GridColumns - 1;
constexpr int LastRow = GridRows - 1;

// Border and wall cells get their acceleration multiplied by 3.001 and then divided
// by 3.0: a net gain of 1.000333..., with 3.001 at extended precision.
constexpr Extended EdgeGainFactor = 3.001L;
constexpr Extended EdgeGainDivisor = 3.0L;
// Share of its pressure that a cell keeps from one step to the next.
constexpr Extended PressureKept = 0.99L;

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

struct StepConstants {
  double deltaT;   // Real6 values, so exact as doubles
  double divisor;
};

// Each product, quotient and sum is first taken in double, its twin, and the
// narrowing decided from that where it can be (NarrowApproximation); the few it
// cannot decide are computed again in extended precision. A double operation errs
// by at most 2^-53 of its result and an extended one by 2^-64, and the constants
// 3.001 and 0.99 differ from their doubles by less than 2^-53 of themselves, so four
// times 2^-53 of the magnitudes each formula produces bounds the distance between
// the twin and the extended result.
constexpr double TwinError = 0x1p-50;

// A column of pressures widened once, as sweep 1 reads every pressure five times.
using ColumnValues = std::array<double, GridRows>;

void Widen(const Column& column, ColumnValues& values) {
  for (int j = 0; j <= LastRow; ++j) values[j] = Real6Value(column[j]);
}

// Sweep 1 for one column. The column part takes the differences to the left and
// right neighbours, a neighbour beyond the edge counting as equal to the cell; the
// row part does the same upward and downward, and a row neighbour that is a wall
// cell drops out like a mirror edge. The column direction never looks at walls.
template <ColumnKind kind>
void AccelerateColumn(const ColumnValues& left, const ColumnValues& here,
                      const ColumnValues& right, Column& accel, const TubeWalls& walls,
                      const StepConstants& k) {
  const bool borderColumn = kind != ColumnKind::Inner;
  for (int j = 0; j <= LastRow; ++j) {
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

}  // namespace

void AdvanceField(Simulation& simulation) {
  const TubeWalls walls = CurrentTubeWalls(simulation);
  const TubeWalls noWalls{false, 0, 0};
  FieldGrid& accel = simulation.grids[AccelGrid];
  FieldGrid& rate = simulation.grids[RateGrid];
  FieldGrid& pressure = simulation.grids[PressureGrid];
  const StepConstants k{Real6Value(simulation.state.DeltaT),
                        Real6Value(simulation.state.LaplaceDivisor)};

  // Sweep 1, column by column and within a column row by row: when a store fails,
  // the cells before it in this order keep their new accelerations.
  std::array<ColumnValues, 3> window;  // columns i - 1, i, i + 1, used in rotation
  Widen(pressure[0], window[0]);
  Widen(pressure[1], window[1]);
  AccelerateColumn<ColumnKind::LeftBorder>(window[0], window[0], window[1], accel[0], noWalls, k);
  for (int i = 1; i < LastColumn; ++i) {
    const ColumnValues& left = window[(i - 1) % 3];
    const ColumnValues& here = window[i % 3];
    ColumnValues& right = window[(i + 1) % 3];
    Widen(pressure[i + 1], right);
    const bool inTube = i >= TubeFirstColumn && i <= TubeLastColumn;
    AccelerateColumn<ColumnKind::Inner>(left, here, right, accel[i], inTube ? walls : noWalls, k);
  }
  AccelerateColumn<ColumnKind::RightBorder>(window[(LastColumn - 1) % 3], window[LastColumn % 3],
                                            window[LastColumn % 3], accel[LastColumn], noWalls, k);

  // Sweep 2: a border cell carries no rate over from the last step, so the ring
  // relaxes toward its neighbours instead of oscillating.
  const double borderStep = k.deltaT * 2.0;
  for (int i = 0; i <= LastColumn; ++i) {
    const bool borderColumn = i == 0 || i == LastColumn;
    for (int j = 0; j <= LastRow; ++j) {
      const double a = Real6Value(accel[i][j]);
      double narrowed;
      if (borderColumn || j == 0 || j == LastRow) {
        const double twin = a * borderStep;
        if (!NarrowApproximation(twin, std::fabs(twin) * TwinError, narrowed))
          narrowed = NarrowToReal6(Extended(a) * Extended(borderStep));
      } else {
        const double r = Real6Value(rate[i][j]);
        const double step = a * k.deltaT;
        const double twin = step + r;
        if (!NarrowApproximation(twin, (std::fabs(step) + std::fabs(twin)) * TwinError, narrowed))
          narrowed = NarrowToReal6((Extended(a) * Extended(k.deltaT)) + Extended(r));
      }
      rate[i][j] = PackReal6Value(narrowed);
    }
  }

  // Sweep 3: every cell alike, the damping included.
  const double keptTwin = static_cast<double>(PressureKept);
  for (int i = 0; i <= LastColumn; ++i) {
    for (int j = 0; j <= LastRow; ++j) {
      const double r = Real6Value(rate[i][j]);
      const double p = Real6Value(pressure[i][j]);
      const double moved = r * k.deltaT;
      const double kept = p * keptTwin;
      const double twin = moved + kept;
      double narrowed;
      if (!NarrowApproximation(twin, (std::fabs(moved) + std::fabs(kept) + std::fabs(twin)) * TwinError,
                               narrowed))
        narrowed = NarrowToReal6((Extended(r) * Extended(k.deltaT)) + (Extended(p) * PressureKept));
      pressure[i][j] = PackReal6Value(narrowed);
    }
  }
}
