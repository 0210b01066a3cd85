#include "display/axis_profile.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "display/field_map.h"

// The quotient is first taken in double. There p * 100 is exact (40 bits times 7),
// so the twin errs from the exact quotient by one double rounding, at most 2^-53 of
// itself, and the extended quotient by one of 2^-64. A twin farther than
// DeflectionTwinError of itself from every half-way point therefore rounds as the
// extended quotient does; the others, and quotients too large for the fast test,
// take the extended quotient, rounded to nearest with a half to the even neighbour
// (the default rounding mode).
int ProfileDeflection(double pressure, Real6 scale) {
  constexpr double DeflectionTwinError = 0x1p-50;
  constexpr double LargestTwin = 0x1p30;
  const double twin = pressure * ProfileSpan / Real6Value(scale);
  const double nearest = std::nearbyint(twin);
  if (std::fabs(twin) < LargestTwin &&
      std::fabs(twin - nearest) + std::fabs(twin) * DeflectionTwinError < 0.5)
    return static_cast<int>(nearest);
  return static_cast<int>(
      RoundToInteger(Extended(pressure) * Extended{ProfileSpan} / LoadReal6(scale)));
}

void DrawAxisProfile(const Simulation& simulation, Canvas& canvas, std::int16_t row) {
  if (!simulation.controls.ProfileChecked()) return;
  if (row < 0 || row >= GridRows) {
    throw std::out_of_range("The profile row " + std::to_string(row) +
                            " lies outside the grid rows 0 to " + std::to_string(GridRows - 1));
  }

  const RunState& state = simulation.state;
  const double* pressures = simulation.grids.PressureValuesNow();
  const int y0 = CellPitch * row + CellPitch / 2;

  canvas.SetPenColour(ColourWhite);
  canvas.MoveTo(ProfileBaseLineEnd, y0);
  canvas.LineTo(0, y0);

  // The polyline goes on from the base line's left end through the middle of each
  // drawn column of the row. The source columns carry the drive, not the field, so
  // one segment bridges them; the undrawn last column gets no point.
  for (int i = 0; i < GridColumns - 1; ++i) {
    if (i == state.SourceColumn || i == state.SourceColumn + 1) continue;
    canvas.LineTo(CellPitch * i + CellPitch / 2,
                  y0 - ProfileDeflection(pressures[i * GridRows + row], state.DisplayScale));
  }
}
