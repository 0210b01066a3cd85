#pragma once
// How the step chooses its code for a column, the one place of that choice: by its
// kind (a border column lacks one neighbour), by its rows (those of a border, of the
// open field, of the tube) and, for the lanes' sweep 1, by whether its values and its
// neighbours' stay in the safe range, so that the range tests can be left out. Read
// by the vector forms too, so it stands in an unnamed namespace (lanes/lanes.h).

#include <type_traits>

#include "core/time_step/time_step_sweeps.h"

namespace column_choice {
namespace {

template <ColumnKind kind>
using Kind = std::integral_constant<ColumnKind, kind>;
template <SumRange range>
using Range = std::integral_constant<SumRange, range>;

// Of the three things a step keeps for the kinds of rows, column i's.
template <typename Rows>
inline const Rows& OfColumn(int i, const Rows& border, const Rows& open, const Rows& tube) {
  if (i == 0 || i == LastColumn) return border;
  return i >= TubeFirstColumn && i <= TubeLastColumn ? tube : open;
}

// Calls take(Kind<...>{}) with column i's kind.
template <typename Take>
inline void WithKindOf(int i, Take take) {
  if (i == 0)
    take(Kind<ColumnKind::LeftBorder>{});
  else if (i == LastColumn)
    take(Kind<ColumnKind::RightBorder>{});
  else
    take(Kind<ColumnKind::Inner>{});
}

// Whether column i's sums stay in the safe range: its pressures and those of the
// neighbours it reads.
inline bool SumsStaySafe(const bool* safeColumn, int i) {
  return safeColumn[i] && (i == 0 || safeColumn[i - 1]) && (i == LastColumn || safeColumn[i + 1]);
}

// Calls accelerate(Kind<...>{}, Range<...>{}) with column i's kind and range.
template <typename Accelerate>
inline void AccelerateColumnAs(int i, bool safeSums, Accelerate accelerate) {
  WithKindOf(i, [&](auto kind) {
    if (safeSums)
      accelerate(kind, Range<SumRange::Safe>{});
    else
      accelerate(kind, Range<SumRange::Checked>{});
  });
}

}  // namespace
}  // namespace column_choice
