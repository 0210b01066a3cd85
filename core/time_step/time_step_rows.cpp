// Which rows of a column take which part of sweep 1: the one statement of these
// rules, from which the cell-by-cell code reads them and the forms build their lane
// masks.

#include "core/time_step/column_choice.h"
#include "core/time_step/time_step_sweeps.h"

namespace {

ColumnRows RowsOf(bool borderColumn, const TubeWalls& walls) {
  ColumnRows rows{};
  for (int j = 0; j < GridRows; ++j) {
    rows.lower[j] = j > 0 && !walls.RowHoldsWall(j - 1);
    rows.upper[j] = j < LastRow && !walls.RowHoldsWall(j + 1);
    rows.edge[j] = borderColumn || j == 0 || j == LastRow || walls.RowHoldsWall(j);
  }
  return rows;
}

}  // namespace

StepRows RowsOfStep(const TubeWalls& walls) {
  const TubeWalls none{false, 0, 0};
  return {RowsOf(true, none), RowsOf(false, none), RowsOf(false, walls)};
}

const ColumnRows& RowsOfColumn(const StepInput& step, int i) {
  return column_choice::OfColumn(i, step.rows.border, step.rows.open, step.rows.tube);
}
