#pragma once
// The two per-cell halves of the field map, the largest magnitude of a frame and the
// colour of every drawn cell, in forms that give the same results bit for bit: the
// scalar one, cell by cell, which is the rule, and the vector forms, one kernel
// (cell_colours_kernel.h) compiled at every width: two cells at a time in the
// 128-bit vectors of every processor (the pairs form), four in AVX2's, eight in
// AVX-512's. Each reads the pressures' values (PressureValues, in the grid's memory
// order) in an order of its own, which the results do not depend on. The vector
// forms' files read this header too: it declares functions and constant data only
// (lanes/lanes.h says why).

#include <cstdint>

#include "canvas/picture.h"
#include "core/grids.h"
#include "core/real6.h"

inline constexpr int DrawnColumns = GridColumns - 1;
inline constexpr int DrawnRows = GridRows - 1;

// Colours are kept row after row, in the order in which the squares are painted:
// drawn cell (i, j) at j * DrawnColumns + i. The canvas then reads each row of
// squares from one stretch of memory.
inline constexpr int DrawnCells = DrawnColumns * DrawnRows;

// An ordinary cell's red or green channel is ColourBase plus its magnitude as a
// whole number of ColourSpan steps of the scale.
inline constexpr int ColourSpan = 175;
inline constexpr int ColourBase = 80;

// The colour scale of one frame: the display scale, and the double nearest
// 175 / scale.
struct ColourScale {
  double scale;
  double stepsPerUnit;
};

// A cell that is not a wall or a source never exceeds the scale, so its quotient is
// at most 175 and one rounding above; the clamp only keeps a source cell, which may
// hold anything, within reach of a conversion to an integer. 255.5 is no integer, so
// a clamped quotient is decided at once.
inline constexpr double LargestQuotient = 255.5;
// A bound, relative to the twin and never reached, on how far the double twin of a
// colour quotient lies from the quotient taken in extended precision: the twin and
// the double nearest 175 / scale that it is taken with are one rounding each, the
// extended quotient two roundings to 64 bits, which together stay well within 2^-51.
inline constexpr double QuotientTwinError = 0x1p-51;

// The largest magnitude over the GridCells values of a grid, the cells at the
// indices source0 and source1 (-1 for none) counting as 0.
double LargestMagnitudeScalar(const double* values, int source0, int source1);
double LargestMagnitudePairs(const double* values, int source0, int source1);
double LargestMagnitudeAvx2(const double* values, int source0, int source1);
double LargestMagnitudeAvx512(const double* values, int source0, int source1);

// The ordinary colour of every drawn cell for a frame whose cells outside the source
// are all within the scale. Walls and source cells get a colour too, to be painted
// over in black by the caller.
void ColourCellsScalar(const double* values, ColourScale scale, Colour* colours);
void ColourCellsPairs(const double* values, ColourScale scale, Colour* colours);
void ColourCellsAvx2(const double* values, ColourScale scale, Colour* colours);
void ColourCellsAvx512(const double* values, ColourScale scale, Colour* colours);

// The ordinary colour of a cell holding p, the scalar rule that every form follows.
Colour OrdinaryCellColour(double p, ColourScale scale);
