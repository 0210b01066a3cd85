#pragma once
// What the same work costs done the plain way, to measure the exact routines
// against: the time step in double with no narrowing anywhere, and the squares of
// the field map stored with std::fill_n, one row of nine pixels at a time.

#include <array>
#include <cstdint>
#include <vector>

#include "core/simulation.h"

using DoubleGrid = std::array<std::array<double, GridRows>, GridColumns>;

struct DoubleField {
  DoubleGrid accel;
  DoubleGrid rate;
  DoubleGrid pressure;
  double deltaT;
  double laplaceDivisor;
  bool tubePresent;
  int wallRowLow;
  int wallRowHigh;
};

// The simulation's grids, constants and walls, each value widened to double.
DoubleField ToDoubleField(const Simulation& simulation);

// The three sweeps of the time step, the same formulas in the same order, the
// same walls and constants, all in double.
void YardstickDoubleStep(DoubleField& field);
// The same, compiled to vectorise: -O3 and the widest vectors the machine has.
void YardstickVectorDoubleStep(DoubleField& field);

// The 100 x 50 drawn cells' colours, row by row, as the field map would pick them.
using SquareColours = std::array<std::uint32_t, (GridColumns - 1) * (GridRows - 1)>;
SquareColours ToSquareColours(const DoubleField& field);

// A clear of the 801 x 401 buffer to white, then every 9 x 9 square at a pitch of 8.
void YardstickFillSquares(std::vector<std::uint32_t>& pixels, const SquareColours& colours);
