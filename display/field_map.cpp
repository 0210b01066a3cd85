#include "display/field_map.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "core/walls.h"

namespace {

inline constexpr int DrawnColumns = GridColumns - 1;
inline constexpr int DrawnRows = GridRows - 1;
inline constexpr Colour OrdinaryBlue = Colour{ColourBase} << 16;

// The two neighbouring source cells of one row. Their values are the drive's own
// oscillation, not the field's response, so they neither scale nor colour the map.
struct SourceCells {
  int row;
  int firstColumn;

  bool Holds(int i, int j) const { return j == row && (i == firstColumn || i == firstColumn + 1); }
};

// The largest magnitude over every cell, walls and the undrawn last column and row
// included, scanned row by row. A source cell counts as 0, which can never beat the
// running maximum, so it is passed over. Real6 magnitudes order as their exponent
// byte followed by their fraction, so the scan compares integers.
Extended ScanFrameMax(const FieldGrid& pressure, SourceCells source) {
  std::uint64_t largestKey = 0;
  Real6 largest = Real6Zero;
  for (int j = 0; j < GridRows; ++j) {
    for (int i = 0; i < GridColumns; ++i) {
      if (source.Holds(i, j)) continue;
      const Real6 cell = pressure[i][j];
      const std::uint64_t key =
          Real6Exponent(cell) == 0
              ? 0
              : (std::uint64_t(Real6Exponent(cell)) << 40) | Real6Fraction(cell);
      if (key > largestKey) {
        largestKey = key;
        largest = cell;
      }
    }
  }
  return std::fabs(LoadReal6(largest));
}

// m = |p| * 175 / scale, truncated; |p| <= FrameMax <= scale keeps it in 0 .. 175,
// so the channel 80 + m never needs clamping. Negative pressure lights green,
// everything else (zero too) red, both over a blue of 80.
//
// The quotient is first taken in double, as |p| times the double nearest
// 175 / scale: that twin lies within 2^-51 of itself of the extended quotient, so
// when it is farther than that from an integer both truncate alike. Otherwise the
// extended quotient is rounded in the current mode and stepped down when that went
// up (a plain conversion would switch the x87 rounding mode).
Colour OrdinaryCellColour(double p, double displayScale, double stepsPerUnit) {
  const double magnitude = std::fabs(p);
  const double twin = magnitude * stepsPerUnit;
  auto m = static_cast<std::int64_t>(twin);
  const double error = twin * 0x1p-51;
  const bool decided = magnitude == 0 || (twin - double(m) > error && double(m + 1) - twin > error);
  if (!decided) {
    const Extended scaled = Extended(magnitude) * Extended{ColourSpan} / Extended(displayScale);
    m = RoundToInteger(scaled);
    if (Extended(m) > scaled) --m;
  }
  const auto n = static_cast<Colour>((m + ColourBase) & 0xFF);
  return OrdinaryBlue + (p < 0 ? n << 8 : n);
}

}  // namespace

void ClearImage(Canvas& canvas) {
  canvas.SetBrushColour(ColourWhite);
  canvas.Rectangle(0, 0, canvas.Width(), canvas.Height());
}

void DrawFieldMap(Simulation& simulation, Canvas& canvas) {
  RunState& state = simulation.state;
  const FieldGrid& pressure = simulation.grids[PressureGrid];
  const SourceCells source{state.SourceRow, state.SourceColumn};

  Real6 frameMax = StoreReal6(ScanFrameMax(pressure, source));
  if (LoadReal6(frameMax) < LoadReal6(ScaleFloor)) frameMax = ScaleFloor;

  // A running mean of the frame maxima while the count grows, then a step of 1/96
  // of the gap per frame; the count used is the one before its increment. Nothing
  // is written to the run state until the new scale has been stored successfully.
  const Extended oldScale = LoadReal6(state.DisplayScale);
  Real6 displayScale =
      StoreReal6(oldScale + (LoadReal6(frameMax) - oldScale) / Extended(state.ScaleCount));
  state.FrameMax = frameMax;
  if (state.ScaleCount < ScaleCountLimit) ++state.ScaleCount;
  // A louder frame lifts the scale at once, so no drawn cell exceeds full colour.
  if (LoadReal6(frameMax) > LoadReal6(displayScale)) displayScale = frameMax;
  state.DisplayScale = displayScale;

  // All colours first, then all squares: the same squares in the same order, but
  // the arithmetic is not stalled by the pixel stores between the cells.
  std::array<Colour, DrawnColumns * DrawnRows> colours;
  const double scale = Real6Value(displayScale);
  const double stepsPerUnit = ColourSpan / scale;
  const TubeWalls walls = CurrentTubeWalls(simulation);
  for (int j = 0; j < DrawnRows; ++j) {
    for (int i = 0; i < DrawnColumns; ++i) {
      const bool black = walls.At(i, j) || source.Holds(i, j);
      colours[j * DrawnColumns + i] =
          black ? ColourBlack : OrdinaryCellColour(Real6Value(pressure[i][j]), scale, stepsPerUnit);
    }
  }

  ClearImage(canvas);
  for (int j = 0; j < DrawnRows; ++j) {
    for (int i = 0; i < DrawnColumns; ++i) {
      const Colour colour = colours[j * DrawnColumns + i];
      canvas.SetBrushColour(colour);
      canvas.SetPenColour(colour);
      // Nine pixels wide at a pitch of eight: each square's last line is covered
      // by its right and lower neighbours, and the last column and row keep theirs,
      // which reach the picture's far edges.
      const int x = CellPitch * i;
      const int y = CellPitch * j;
      canvas.Rectangle(x, y, x + CellPitch + 1, y + CellPitch + 1);
    }
  }
}
