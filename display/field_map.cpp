#include "display/field_map.h"

#include <array>

#include "core/walls.h"
#include "display/cell_colours.h"

namespace {

// The two neighbouring source cells of one row. Their values are the drive's own
// oscillation, not the field's response, so they neither scale nor colour the map.
struct SourceCells {
  int row;
  int firstColumn;

  // The place of source cell 0 or 1 in the grid's cell order, or -1 when it lies
  // outside the grid.
  int GridIndex(int which) const {
    const int column = firstColumn + which;
    const bool inside = row >= 0 && row < GridRows && column >= 0 && column < GridColumns;
    return inside ? column * GridRows + row : -1;
  }
};

// The per-cell work by one form.
struct PerCellForm {
  double (*largestMagnitude)(const double* values, int source0, int source1);
  void (*colourCells)(const double* values, ColourScale scale, Colour* colours);
};

PerCellForm PerCellFormOf(CodePath path) {
  switch (path) {
    case CodePath::Avx2: return {LargestMagnitudeAvx2, ColourCellsAvx2};
    case CodePath::Avx512: return {LargestMagnitudeAvx512, ColourCellsAvx512};
    case CodePath::Pairs: break;
  }
  return {LargestMagnitudePairs, ColourCellsPairs};
}

// The largest magnitude over every cell, walls and the undrawn last column and row
// included, the source cells left out. It is the magnitude of a cell's value, so
// its Real6 is exact.
Real6 FrameMaximum(const double* pressures, SourceCells source, CodePath path) {
  const int source0 = source.GridIndex(0);
  const int source1 = source.GridIndex(1);
  return PackReal6Value(PerCellFormOf(path).largestMagnitude(pressures, source0, source1));
}

// Wall cells and the source cells are drawn black whatever they hold.
void BlackenWallsAndSource(const TubeWalls& walls, SourceCells source,
                           std::array<Colour, DrawnCells>& colours) {
  for (const int row : {walls.rowLow, walls.rowHigh}) {
    if (!walls.present || row < 0 || row >= DrawnRows) continue;
    for (int i = TubeFirstColumn; i <= TubeLastColumn; ++i)
      colours[row * DrawnColumns + i] = ColourBlack;
  }
  for (int which = 0; which < 2; ++which) {
    const int column = source.firstColumn + which;
    if (source.row >= 0 && source.row < DrawnRows && column >= 0 && column < DrawnColumns)
      colours[source.row * DrawnColumns + column] = ColourBlack;
  }
}

}  // namespace

void ClearImage(Canvas& canvas) {
  canvas.SetBrushColour(ColourWhite);
  canvas.Rectangle(0, 0, canvas.Width(), canvas.Height());
}

void DrawFieldMapOn(Simulation& simulation, Canvas& canvas, CodePath path) {
  RequireCodePath(path, "field map");
  RunState& state = simulation.state;
  const double* pressures = simulation.grids.PressureValuesNow();
  const SourceCells source{state.SourceRow, state.SourceColumn};

  Real6 frameMax = FrameMaximum(pressures, source, path);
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

  // All colours first, then all squares in one call, which stores each pixel once.
  std::array<Colour, DrawnCells> colours;
  const double scale = Real6Value(displayScale);
  const ColourScale colourScale{scale, ColourSpan / scale};
  PerCellFormOf(path).colourCells(pressures, colourScale, colours.data());
  BlackenWallsAndSource(CurrentTubeWalls(simulation), source, colours);

  ClearImage(canvas);
  // Nine pixels wide at a pitch of eight: each square's last line is covered by its
  // right and lower neighbours, and the last column and row keep theirs, which reach
  // the picture's far edges. The squares are painted row after row, each with the
  // brush and then the pen set to its colour, and leave both at the last one's.
  canvas.SolidSquaresOn({0, 0, CellPitch, CellPitch + 1, DrawnColumns, DrawnRows}, colours, path);
}

void DrawFieldMap(Simulation& simulation, Canvas& canvas) {
  DrawFieldMapOn(simulation, canvas, ChosenCodePath());
}
