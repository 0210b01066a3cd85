#pragma once
// How both forms choose sweep 1's code for a column: by its kind (a border column
// lacks one neighbour) and by whether its values and its neighbours' stay in the
// safe range, so that the range tests can be left out.
//
// Every function here is static, so each form's file keeps a copy of its own: the
// AVX2 form's copy never reaches code meant for any x86-64.

#include <type_traits>

#include "core/time_step/time_step_sweeps.h"

namespace column_choice {

template <ColumnKind kind>
using Kind = std::integral_constant<ColumnKind, kind>;
template <SumRange range>
using Range = std::integral_constant<SumRange, range>;

// Whether column i's sums stay in the safe range: its pressures and those of the
// neighbours it reads.
static inline bool SumsStaySafe(const bool* safeColumn, int i) {
  return safeColumn[i] && (i == 0 || safeColumn[i - 1]) && (i == LastColumn || safeColumn[i + 1]);
}

// Calls accelerate(Kind<...>{}, Range<...>{}) with column i's kind and range.
template <typename Accelerate>
static inline void AccelerateColumnAs(int i, bool safeSums, Accelerate accelerate) {
  const auto inRange = [&](auto kind) {
    if (safeSums)
      accelerate(kind, Range<SumRange::Safe>{});
    else
      accelerate(kind, Range<SumRange::Checked>{});
  };
  if (i == 0)
    inRange(Kind<ColumnKind::LeftBorder>{});
  else if (i == LastColumn)
    inRange(Kind<ColumnKind::RightBorder>{});
  else
    inRange(Kind<ColumnKind::Inner>{});
}

}  // namespace column_choice
