#include "display/axis_profile.h"

#include <stdexcept>
#include <string>

#include "display/field_map.h"

void DrawAxisProfile(const Simulation& simulation, Canvas& canvas, std::int16_t row) {
  if (!simulation.controls.ProfileChecked()) return;
  if (row < 0 || row >= GridRows) {
    throw std::out_of_range("The profile row " + std::to_string(row) +
                            " lies outside the grid rows 0 to " + std::to_string(GridRows - 1));
  }

  const RunState& state = simulation.state;
  const FieldGrid& pressure = simulation.grids[PressureGrid];
  const Extended scale = LoadReal6(state.DisplayScale);
  const int y0 = CellPitch * row + CellPitch / 2;

  canvas.SetPenColour(ColourWhite);
  canvas.MoveTo(ProfileBaseLineEnd, y0);
  canvas.LineTo(0, y0);

  // The polyline goes on from the base line's left end through the middle of each
  // drawn column of the row. The source columns carry the drive, not the field, so
  // one segment bridges them; the undrawn last column gets no point.
  for (int i = 0; i < GridColumns - 1; ++i) {
    if (i == state.SourceColumn || i == state.SourceColumn + 1) continue;
    // Rounded to nearest, a half to the even neighbour: the default rounding mode.
    const auto deflection = static_cast<int>(
        RoundToInteger(LoadReal6(pressure[i][row]) * Extended{ProfileSpan} / scale));
    canvas.LineTo(CellPitch * i + CellPitch / 2, y0 - deflection);
  }
}
