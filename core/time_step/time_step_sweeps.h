#pragma once
// The time step as its two forms share it: the step's inputs, its constants, and the
// cell-by-cell computation of any run of cells. The portable form decides most cells
// two at a time and the AVX2 form four at a time; each hands every pair or block it
// cannot decide, in order, to these cell-by-cell routines, so that both forms store
// the same bits in the same order.
//
// This header is also read by the file compiled for AVX2. It declares functions and
// plain data only: an inline function used there could be emitted with AVX2
// instructions and then picked by the linker for the scalar form too.

#include <cstdint>

#include "core/extended.h"
#include "core/grids.h"
#include "core/walls.h"

// DeltaT and LaplaceDivisor as the doubles that hold their Real6 values exactly, and
// the factors of sweep 1's twins (below), taken once per step.
struct StepConstants {
  double deltaT;
  double divisor;
  double acceleration;  // DeltaT / LaplaceDivisor rounded to double
  double edgeGain;      // the extended 3.001 / 3.0 rounded to double
};

// What one step works on; the grids must exist. The accelerations and the rates are
// the values the grids hold for the step (HeldValues), in memory order. A failing
// store sets `reach` to its grid and cell before the failure leaves the step.
struct StepInput {
  double* accel;
  double* rate;
  FieldGrid* pressure;
  TubeWalls walls;
  StepConstants k;
  StepReach* reach;
};

inline constexpr int LastColumn = GridColumns - 1;
inline constexpr int LastRow = GridRows - 1;

// Border and wall cells get their acceleration multiplied by 3.001 and then divided
// by 3.0: a net gain of 1.000333..., with 3.001 at extended precision.
// Not inline: the AVX2 file gets its own copies, so it defines no shared symbol.
constexpr Extended EdgeGainFactor = ExtendedNearest3001;
constexpr Extended EdgeGainDivisor = 3.0;
// Share of its pressure that a cell keeps from one step to the next.
constexpr Extended PressureKept = ExtendedNearest099;

// Each product, quotient and sum is first taken in double, its twin, and the
// narrowing decided from that where it can be (NarrowApproximation); the few it
// cannot decide are computed again in extended precision. A double operation errs
// by at most 2^-53 of its result and an extended one by 2^-64, and the constants
// 3.001 and 0.99 differ from their doubles by less than 2^-53 of themselves, so four
// times 2^-53 of the magnitudes each formula produces bounds the distance between
// the twin and the extended result.
//
// Sweep 1's twins take one multiplication each, by the factors of StepConstants, in
// place of the division: against the extended (L x DeltaT) / LaplaceDivisor and
// (A x 3.001) / 3.0, such a twin errs by the rounding of its factor and of its
// product, 2^-53 each, and the extended result by two roundings of 2^-64 (the
// gain's factor by one more): less than 2^-51 of the result in all, within
// TwinError.
inline constexpr double TwinError = 0x1p-50;

// Sweep 1's partial sums stay inside the Real6 range wherever the pressures they add
// are all zero or between these two magnitudes: such pressures are multiples of
// 2^-127, and so are their exact sums and the Real6 roundings of those, so no such
// sum lies below 2^-127 unless it is zero, nor anywhere near the top of the range.
// There the narrowing of an exact sum is the rounding of its bits alone.
inline constexpr double SafeSmallest = 0x1p-88;
inline constexpr double SafeLargest = 0x1p100;

// The cell-by-cell routines below are where every failing store of a step happens:
// the forms hand them each block that holds one.
//
// Sweep 1 for rows [firstRow, endRow) of one column, stored in row order. left, here
// and right point at row 0 of the widened pressures of columns column - 1, column
// and column + 1; a border column never reads the neighbour it lacks.
void AccelerateCells(const StepInput& step, int column, const double* left, const double* here,
                     const double* right, int firstRow, int endRow);

// Sweeps 2 and 3 for the cells [firstCell, endCell) in memory order (cell 51 i + j
// is column i, row j), each stored before the next is computed.
void AdvanceRateCells(const StepInput& step, int firstCell, int endCell);
void AdvancePressureCells(const StepInput& step, int firstCell, int endCell);

// The whole step, two cells at a time in the 128-bit lanes that every x86-64 and
// AArch64 processor has.
void AdvanceFieldPairs(const StepInput& step);

// The whole step, four cells at a time; only for a processor with AVX2.
void AdvanceFieldAvx2(const StepInput& step);
