#include "core/time_step.h"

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

// The column part of the Laplacian: the differences to the left and right
// neighbours, a neighbour beyond the edge counting as equal to the cell.
Extended ColumnPart(const Column* left, const Column& here, const Column* right, int j) {
  const Extended p = LoadReal6(here[j]);
  if (left == nullptr) return LoadReal6((*right)[j]) - p;
  if (right == nullptr) return LoadReal6((*left)[j]) - p;
  return LoadReal6((*right)[j]) + (LoadReal6((*left)[j]) - 2.0L * p);
}

// Sweep 1 for one column: the running Laplacian L is a Real6, narrowed after each
// partial sum; a row neighbour that is a wall cell drops out like a mirror edge.
void AccelerateColumn(const Column* left, const Column& here, const Column* right,
                      Column& accel, int i, const TubeWalls& walls, Extended deltaT,
                      Extended divisor) {
  const bool columnInTube = i >= TubeFirstColumn && i <= TubeLastColumn && walls.present;
  const bool borderColumn = left == nullptr || right == nullptr;
  for (int j = 0; j <= LastRow; ++j) {
    const Extended p = LoadReal6(here[j]);
    Real6 laplacian = StoreReal6(ColumnPart(left, here, right, j));
    if (j == 0) {
      laplacian = StoreReal6(LoadReal6(here[1]) + (LoadReal6(laplacian) - p));
    } else if (j == LastRow) {
      laplacian = StoreReal6((LoadReal6(laplacian) + LoadReal6(here[LastRow - 1])) - p);
    } else {
      if (!(columnInTube && walls.RowHoldsWall(j - 1)))
        laplacian = StoreReal6((LoadReal6(laplacian) + LoadReal6(here[j - 1])) - p);
      if (!(columnInTube && walls.RowHoldsWall(j + 1)))
        laplacian = StoreReal6(LoadReal6(here[j + 1]) + (LoadReal6(laplacian) - p));
    }
    accel[j] = StoreReal6((LoadReal6(laplacian) * deltaT) / divisor);

    const bool edge = borderColumn || j == 0 || j == LastRow ||
                      (columnInTube && walls.RowHoldsWall(j));
    if (edge) accel[j] = StoreReal6((LoadReal6(accel[j]) * EdgeGainFactor) / EdgeGainDivisor);
  }
}

}  // namespace

void AdvanceField(Simulation& simulation) {
  const TubeWalls walls = CurrentTubeWalls(simulation);
  FieldGrid& accel = simulation.grids[AccelGrid];
  FieldGrid& rate = simulation.grids[RateGrid];
  FieldGrid& pressure = simulation.grids[PressureGrid];
  const Extended deltaT = LoadReal6(simulation.state.DeltaT);
  const Extended divisor = LoadReal6(simulation.state.LaplaceDivisor);

  for (int i = 0; i <= LastColumn; ++i) {
    const Column* left = i > 0 ? &pressure[i - 1] : nullptr;
    const Column* right = i < LastColumn ? &pressure[i + 1] : nullptr;
    AccelerateColumn(left, pressure[i], right, accel[i], i, walls, deltaT, divisor);
  }

  // Sweep 2: a border cell carries no rate over from the last step, so the ring
  // relaxes toward its neighbours instead of oscillating.
  const Extended borderStep = deltaT * 2.0L;
  for (int i = 0; i <= LastColumn; ++i) {
    const bool borderColumn = i == 0 || i == LastColumn;
    for (int j = 0; j <= LastRow; ++j) {
      const Extended a = LoadReal6(accel[i][j]);
      if (borderColumn || j == 0 || j == LastRow)
        rate[i][j] = StoreReal6(a * borderStep);
      else
        rate[i][j] = StoreReal6((a * deltaT) + LoadReal6(rate[i][j]));
    }
  }

  // Sweep 3: every cell alike, the damping included.
  for (int i = 0; i <= LastColumn; ++i) {
    for (int j = 0; j <= LastRow; ++j) {
      pressure[i][j] = StoreReal6((LoadReal6(rate[i][j]) * deltaT) +
                                  (LoadReal6(pressure[i][j]) * PressureKept));
    }
  }
}
