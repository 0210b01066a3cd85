#pragma once
// The time step as its forms share it: the step's inputs and constants, the rules of
// which cells take which part of sweep 1, the safe range of sweep 1's sums, and the
// cell-by-cell computation of any run of cells. The vector forms, one kernel
// (time_step_kernel.h) compiled at every width, decide most cells a block at a time;
// each hands every block it cannot decide, in order, to the cell-by-cell routines, so
// that every form stores the same bits in the same order. A change of the scheme
// starts here and in time_step_cells.cpp; the lanes follow the rules given here.
// The vector forms' files read this header too: it declares functions and constant
// data only (lanes/lanes.h says why).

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

inline constexpr int LastColumn = GridColumns - 1;
inline constexpr int LastRow = GridRows - 1;

// Which parts of sweep 1 each row of a column takes. Its row part adds the difference
// to the neighbour below (row j - 1) and then to the one above (row j + 1); a
// neighbour beyond the edge drops out like a mirror, and so does a neighbour that is
// a wall cell. Border and wall cells get the edge gain. The column part never looks
// at walls: every cell takes the differences to its left and right neighbours, but
// for the neighbour a border column lacks.
struct ColumnRows {
  bool lower[GridRows];
  bool upper[GridRows];
  bool edge[GridRows];
};

// The rows of the three kinds of column in one step: the two border columns, the
// columns outside the tube and those of the tube (the same as outside when there
// is no tube).
struct StepRows {
  ColumnRows border;
  ColumnRows open;
  ColumnRows tube;
};
StepRows RowsOfStep(const TubeWalls& walls);

enum class ColumnKind { LeftBorder, Inner, RightBorder };

// What one step works on; the grids must exist. The accelerations and the rates are
// the values the grids hold for the step (HeldValues), in memory order. When a store
// fails, `reach` holds its grid and cell as the failure leaves the step; after a step
// that stored everything it holds no meaning.
struct StepInput {
  double* accel;
  double* rate;
  FieldGrid* pressure;
  // The pressures' values, which the step reads and stores each of as it stores the
  // cell.
  PressureValues* pressureValues;
  StepRows rows;
  StepConstants k;
  StepReach* reach;
};

// The rows of column i.
const ColumnRows& RowsOfColumn(const StepInput& step, int i);

// Border and wall cells get their acceleration multiplied by 3.001 and then divided
// by 3.0: a net gain of 1.000333..., with 3.001 at extended precision.
constexpr Extended EdgeGainFactor = ExtendedNearest3001;
constexpr Extended EdgeGainDivisor = 3.0;
// Share of its pressure that a cell keeps from one step to the next.
constexpr Extended PressureKept = ExtendedNearest099;

// Each product, quotient and sum is first taken in double, its twin, and the
// narrowing decided from that where it can be (NarrowWithin in time_step_cells.cpp,
// and lane by lane in time_step_lanes.h); the few it cannot decide are computed
// again in extended precision. A double operation errs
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
// Sweeps 2 and 3 bound their twins by the parts they add, which that bound allows
// to be half as wide. The rate's twin errs by one double rounding of its product
// and one of its sum, and the extended rate by 2^-64 of each: within 2^-53 of
// (|product| + |twin|), and a little more. The pressure's twin errs by those and by
// its kept share, whose constant adds up to 2^-53 of the kept part: within 2^-53 of
// (|moved| + 2 |kept| + |twin|) and a little more, at most 1.5 times 2^-53 of
// (|moved| + |kept| + |twin|) since |kept| <= |moved| + |twin| (and a little more).
// A border cell's rate is one product, within 2^-53 of it and a little more. All
// lie inside half of UpdateTwinError of the magnitudes, which is at least 2^-51 of
// the twin, as NarrowWithin needs for the ends' own roundings.
inline constexpr double UpdateTwinError = 0x1p-51;

// Sweep 1's values stay far inside the Real6 range in a column whose pressures, and
// its neighbours', are all zero or between these two magnitudes. Such pressures are
// multiples of 2^-127 (the last place of a 40-bit significand at 2^-88), and so are
// their exact sums and the Real6 roundings of those, so a partial sum of the
// Laplacian is 0 or at least 2^-127; and it adds four differences of pressures below
// 2^100, so it stays below 2^104. The narrowing of an exact sum is then the rounding
// of its bits alone. The acceleration's twin, about 18 L, and the edge gain's, about
// 1.0003 times that, with both ends of their error bands within 2^-50 of them, lie
// between 2^-127 and 2^109 when L is not 0, far inside [2^-127, 2^126): only the two
// ends need comparing. When L is 0 it is +0, and so are the twins and both ends: the
// same +0 that an exact zero gives. No pressure's value is -0 (a zero cell's value is
// +0, and so is the narrowing of an exact zero), and each partial sum adds a
// pressure or an earlier partial sum, while a sum is -0 only when both its parts are.
inline constexpr double SafeSmallest = 0x1p-88;
inline constexpr double SafeLargest = 0x1p100;
// Whether a column's values need the range tests (Checked) or stay in the safe
// range (Safe).
enum class SumRange { Checked, Safe };

// The cell-by-cell routines below are where every failing store of a step happens:
// the forms hand them each block that holds one.
//
// Sweep 1 for rows [firstRow, endRow) of one column, stored in row order. left, here
// and right point at row 0 of the pressures' values of columns column - 1, column
// and column + 1; a border column never reads the neighbour it lacks.
void AccelerateCells(const StepInput& step, int column, const double* left, const double* here,
                     const double* right, int firstRow, int endRow);

// Sweeps 2 and 3 for the cells [firstCell, endCell) in memory order (cell 51 i + j
// is column i, row j), each stored before the next is computed.
void AdvanceRateCells(const StepInput& step, int firstCell, int endCell);
void AdvancePressureCells(const StepInput& step, int firstCell, int endCell);

// The whole step by the vector forms: two cells at a time in the 128-bit vectors of
// every processor (the pairs form), four in AVX2's, eight in AVX-512's. The last two
// only for a processor that has the extension.
void AdvanceFieldPairs(const StepInput& step);
void AdvanceFieldAvx2(const StepInput& step);
void AdvanceFieldAvx512(const StepInput& step);
