// The time step's cell computations one cell at a time, for the runs of cells that
// the forms working on several cells at once hand back.

#include <bit>
#include <cmath>
#include <cstdint>

#include "core/time_step/column_choice.h"
#include "core/time_step/time_step_sweeps.h"

namespace {

// The few results that their double twins cannot decide are computed again in
// extended precision. Each such computation stands out of line, so that the loops
// around the common case keep their registers.

[[gnu::noinline, gnu::cold]] double ExtendedSum(double outer, double a, double b) {
  return NarrowToReal6(Extended(outer) + (Extended(a) + Extended(b)));
}

[[gnu::noinline, gnu::cold]] double ExtendedDifference(double a, double b) {
  return NarrowToReal6(Extended(a) - Extended(b));
}

[[gnu::noinline, gnu::cold]] double ExtendedAcceleration(double laplacian, const StepConstants& k) {
  return NarrowToReal6((Extended(laplacian) * Extended(k.deltaT)) / Extended(k.divisor));
}

[[gnu::noinline, gnu::cold]] double ExtendedEdgeGain(double a) {
  return NarrowToReal6((Extended(a) * EdgeGainFactor) / EdgeGainDivisor);
}

[[gnu::noinline, gnu::cold]] double ExtendedBorderRate(double a, double borderStep) {
  return NarrowToReal6(Extended(a) * Extended(borderStep));
}

[[gnu::noinline, gnu::cold]] double ExtendedRate(double a, double r, const StepConstants& k) {
  return NarrowToReal6((Extended(a) * Extended(k.deltaT)) + Extended(r));
}

[[gnu::noinline, gnu::cold]] double ExtendedPressure(double r, double p, const StepConstants& k) {
  return NarrowToReal6((Extended(r) * Extended(k.deltaT)) + (Extended(p) * PressureKept));
}

std::uint64_t RoundedRawBits(double x) { return Real6RoundedBits(std::bit_cast<std::uint64_t>(x)); }

// The narrowing of an extended result X known only through its twin s, with |X - s|
// at most half of `error`, when that is enough to decide it: the two ends s - error
// and s + error, which lie beyond X even after their own rounding since error is at
// least 2^-51 of s, round to the same Real6, and that Real6 is far from either end
// of the range. The rounding is monotone, so X rounds to it as well. An exact zero
// (s and error both 0) is decided.
bool NarrowWithin(double s, double error, double& narrowed) {
  using namespace real6_detail;
  const auto rounded = RoundedRawBits;
  const double low = s - error;
  const double high = s + error;
  const std::uint64_t bits = rounded(high);
  const std::uint64_t magnitude = bits & ~DoubleSignBit;
  narrowed = std::bit_cast<double>(bits);
  // One branch for the common case, the conditions taken together.
  const bool decided = (rounded(low) == bits) &
                       (magnitude - DecidableLowBits < DecidableHighBits - DecidableLowBits);
  if (decided) return true;
  narrowed = 0.0;
  return low == 0.0 && high == 0.0;
}

// The running Laplacian is a Real6 narrowed after each partial sum; it is held here
// as the double that holds that Real6 exactly, which is what every later use reads.
//
// Its partial sums add Real6 values, and most of them are exact in double (TwoSum
// leaves no error). An exact sum is what the extended sum would have been too, so
// it can be narrowed without the trip through the x87 unit; the others take it.
double SumError(double a, double b, double sum) {
  const double bPart = sum - a;
  return (a - (sum - bPart)) + (b - bPart);
}
bool SumIsExact(double a, double b, double sum) { return SumError(a, b, sum) == 0.0; }

// outer + (a + b), as one partial sum of the Laplacian; both sums exact is one test.
double NarrowedSum(double outer, double a, double b) {
  const double inner = a + b;
  const double sum = outer + inner;
  // Both errors are taken before the one branch.
  const bool innerExact = SumError(a, b, inner) == 0.0;
  const bool outerExact = SumError(outer, inner, sum) == 0.0;
  if (innerExact & outerExact) return NarrowExactDouble(sum);
  return ExtendedSum(outer, a, b);
}

double NarrowedDifference(double a, double b) {
  const double difference = a - b;
  if (SumIsExact(a, -b, difference)) return NarrowExactDouble(difference);
  return ExtendedDifference(a, b);
}

// Sweep 1's product and edge gain, from their one-multiplication twins.
double NarrowedAcceleration(double laplacian, const StepConstants& k) {
  const double twin = laplacian * k.acceleration;
  double a;
  if (!NarrowWithin(twin, std::fabs(twin) * TwinError, a)) a = ExtendedAcceleration(laplacian, k);
  return a;
}

double NarrowedEdgeGain(double a, const StepConstants& k) {
  const double twin = a * k.edgeGain;
  double gained;
  if (!NarrowWithin(twin, std::fabs(twin) * TwinError, gained)) gained = ExtendedEdgeGain(a);
  return gained;
}

// Sweep 1 for row j of one column. The column part takes the differences to the left
// and right neighbours, a neighbour beyond the edge counting as equal to the cell;
// the row part and the edge gain go by the column's rows.
template <ColumnKind kind>
void AccelerateRow(const double* left, const double* here, const double* right, double* accel,
                   const ColumnRows& rows, const StepConstants& k, int j) {
  const double p = here[j];
  double laplacian;
  if constexpr (kind == ColumnKind::LeftBorder)
    laplacian = NarrowedDifference(right[j], p);
  else if constexpr (kind == ColumnKind::RightBorder)
    laplacian = NarrowedDifference(left[j], p);
  else
    laplacian = NarrowedSum(right[j], left[j], -2.0 * p);
  if (rows.lower[j]) laplacian = NarrowedSum(-p, laplacian, here[j - 1]);
  if (rows.upper[j]) laplacian = NarrowedSum(here[j + 1], laplacian, -p);

  // The edge gain takes A as stored: a failing gain leaves it there.
  accel[j] = NarrowedAcceleration(laplacian, k);
  if (rows.edge[j]) accel[j] = NarrowedEdgeGain(accel[j], k);
}

// Sweep 2 for one cell: a border cell carries no rate over from the last step, so
// the ring relaxes toward its neighbours instead of oscillating.
double NarrowedRate(double a, double r, bool border, const StepConstants& k) {
  double narrowed;
  if (border) {
    const double borderStep = k.deltaT * 2.0;
    const double twin = a * borderStep;
    if (!NarrowWithin(twin, std::fabs(twin) * UpdateTwinError, narrowed))
      narrowed = ExtendedBorderRate(a, borderStep);
  } else {
    const double step = a * k.deltaT;
    const double twin = step + r;
    if (!NarrowWithin(twin, (std::fabs(step) + std::fabs(twin)) * UpdateTwinError, narrowed))
      narrowed = ExtendedRate(a, r, k);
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
  if (!NarrowWithin(twin, (std::fabs(moved) + std::fabs(kept) + std::fabs(twin)) * UpdateTwinError,
                    narrowed))
    narrowed = ExtendedPressure(r, p, k);
  return narrowed;
}

bool IsBorderCell(int i, int j) { return i == 0 || i == LastColumn || j == 0 || j == LastRow; }

// Runs advance(cell) for the cells [firstCell, endCell) of `grid` in memory order.
// Each cell is noted in the step's reach before it is advanced, so a failing store
// leaves its own cell there with no handler on the way out: in WebAssembly every
// call made inside a handler's reach goes out through JavaScript and back.
template <typename Advance>
void AdvanceCells(const StepInput& step, GridIndex grid, int firstCell, int endCell,
                  Advance advance) {
  for (int cell = firstCell; cell < endCell; ++cell) {
    *step.reach = {grid, cell};
    advance(cell);
  }
}

}  // namespace

void AccelerateCells(const StepInput& step, int column, const double* left, const double* here,
                     const double* right, int firstRow, int endRow) {
  double* accel = step.accel + column * GridRows;
  const ColumnRows& rows = RowsOfColumn(step, column);
  const int first = column * GridRows;
  const auto accelerate = [&](auto row) {
    AdvanceCells(step, AccelGrid, first + firstRow, first + endRow, [&](int cell) {
      AccelerateRow<decltype(row)::value>(left, here, right, accel, rows, step.k, cell - first);
    });
  };
  column_choice::WithKindOf(column, accelerate);
}

void AdvanceRateCells(const StepInput& step, int firstCell, int endCell) {
  AdvanceCells(step, RateGrid, firstCell, endCell, [&](int cell) {
    const bool border = IsBorderCell(cell / GridRows, cell % GridRows);
    step.rate[cell] = NarrowedRate(step.accel[cell], step.rate[cell], border, step.k);
  });
}

void AdvancePressureCells(const StepInput& step, int firstCell, int endCell) {
  AdvanceCells(step, PressureGrid, firstCell, endCell, [&](int cell) {
    Real6& pressure = (*step.pressure)[cell / GridRows][cell % GridRows];
    pressure = PackReal6Value(NarrowedPressure(step.rate[cell], Real6Value(pressure), step.k));
    *ValueAt(*step.pressureValues, cell) = Real6Value(pressure);
  });
}
