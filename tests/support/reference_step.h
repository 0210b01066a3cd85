#pragma once
// A slow, literal time step written cell by cell from the scheme's rules, asking
// IsWall for every neighbour, for checking the program's step bit for bit. The
// visiting order of the cells can be reversed: the outcome must not depend on it.
// `sweep`, when given, is set to each sweep's number (1 to 3) as it begins, so that
// after a failure it names the sweep whose store failed.

#include "core/simulation.h"
#include "core/walls.h"

enum class VisitOrder { Forward, Reverse };

inline void ReferenceAdvanceField(Simulation& s, VisitOrder order, int* sweep = nullptr) {
  auto begin = [sweep](int number) {
    if (sweep) *sweep = number;
  };
  auto visit = [order](auto&& cell) {
    if (order == VisitOrder::Forward) {
      for (int i = 0; i <= 100; ++i)
        for (int j = 0; j <= 50; ++j) cell(i, j);
    } else {
      for (int i = 100; i >= 0; --i)
        for (int j = 50; j >= 0; --j) cell(i, j);
    }
  };
  FieldGrid& A = s.grids[AccelGrid];
  FieldGrid& R = s.grids[RateGrid];
  FieldGrid& Pg = s.grids[PressureGrid];
  auto P = [&](int i, int j) { return LoadReal6(Pg[i][j]); };
  auto wall = [&](int i, int j) {
    return IsWall(s, static_cast<std::int16_t>(i), static_cast<std::int16_t>(j));
  };
  auto border = [](int i, int j) { return i == 0 || i == 100 || j == 0 || j == 50; };
  const Extended dt = LoadReal6(s.state.DeltaT);
  const Extended divisor = LoadReal6(s.state.LaplaceDivisor);

  begin(1);
  visit([&](int i, int j) {
    Real6 L;
    if (i == 0)
      L = StoreReal6(P(1, j) - P(0, j));
    else if (i == 100)
      L = StoreReal6(P(99, j) - P(100, j));
    else
      L = StoreReal6(P(i + 1, j) + (P(i - 1, j) - 2.0 * P(i, j)));
    if (j == 0) {
      L = StoreReal6(P(i, 1) + (LoadReal6(L) - P(i, 0)));
    } else if (j == 50) {
      L = StoreReal6((LoadReal6(L) + P(i, 49)) - P(i, 50));
    } else {
      if (!wall(i, j - 1)) L = StoreReal6((LoadReal6(L) + P(i, j - 1)) - P(i, j));
      if (!wall(i, j + 1)) L = StoreReal6(P(i, j + 1) + (LoadReal6(L) - P(i, j)));
    }
    A[i][j] = StoreReal6((LoadReal6(L) * dt) / divisor);
    if (wall(i, j) || border(i, j))
      A[i][j] = StoreReal6((LoadReal6(A[i][j]) * ExtendedNearest3001) / 3.0);
  });
  begin(2);
  visit([&](int i, int j) {
    if (border(i, j))
      R[i][j] = StoreReal6(LoadReal6(A[i][j]) * (dt * 2.0));
    else
      R[i][j] = StoreReal6((LoadReal6(A[i][j]) * dt) + LoadReal6(R[i][j]));
  });
  begin(3);
  visit([&](int i, int j) {
    Pg[i][j] = StoreReal6((LoadReal6(R[i][j]) * dt) + (P(i, j) * ExtendedNearest099));
  });
}
