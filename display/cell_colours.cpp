#include "display/cell_colours.h"

#include <algorithm>
#include <cmath>

#include "core/extended.h"

namespace {

inline constexpr Colour OrdinaryBlue = Colour{ColourBase} << 16;

}  // namespace

// m = |p| * 175 / scale, truncated; |p| <= FrameMax <= scale keeps it in 0 .. 175,
// so the channel 80 + m never needs clamping. Negative pressure lights green,
// everything else (zero too) red, both over a blue of 80.
//
// The quotient is first taken in double, as |p| times the double nearest
// 175 / scale: that twin lies closer than QuotientTwinError of itself to the extended
// quotient, so when it is at least that far from either neighbouring integer both
// truncate alike. A zero twin is so decided too, as its error bound is 0.
// Otherwise the extended quotient is rounded in the current mode and stepped down
// when that went up (a plain conversion would switch the x87 rounding mode).
Colour OrdinaryCellColour(double p, ColourScale scale) {
  const double magnitude = std::fabs(p);
  const double twin = std::min(magnitude * scale.stepsPerUnit, LargestQuotient);
  auto m = static_cast<std::int64_t>(twin);
  const double error = twin * QuotientTwinError;
  const bool decided = twin - double(m) >= error && double(m + 1) - twin >= error;
  if (!decided) {
    const Extended scaled = Extended(magnitude) * Extended{ColourSpan} / Extended(scale.scale);
    m = RoundToInteger(scaled);
    if (Extended(m) > scaled) --m;
  }
  const auto n = static_cast<Colour>((m + ColourBase) & 0xFF);
  return OrdinaryBlue + (p < 0 ? n << 8 : n);
}

double LargestMagnitudeScalar(const double* values, int source0, int source1) {
  double largest = 0;
  for (int k = 0; k < GridCells; ++k) {
    // A source cell counts as 0, which never beats the running maximum.
    if (k != source0 && k != source1) largest = std::max(largest, std::fabs(values[k]));
  }
  return largest;
}

void ColourCellsScalar(const double* values, ColourScale scale, Colour* colours) {
  for (int j = 0; j < DrawnRows; ++j) {
    for (int i = 0; i < DrawnColumns; ++i)
      colours[j * DrawnColumns + i] = OrdinaryCellColour(values[i * GridRows + j], scale);
  }
}
