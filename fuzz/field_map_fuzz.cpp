// Gives a pressure grid drawn from the input to every form of the field map's
// per-cell work and aborts where one parts from the cell-by-cell rule: another
// largest magnitude key, or another colour of any drawn cell. The input:
//   bytes 0-7    the seed of the cells
//   byte 8       their kind (awkward_cells::CellKinds), or every cell of its own
//   bytes 9-14   the display scale's bytes, kept positive and at least the least
//                scale of the map, 0.2
//   bytes 15-18  the two source cells' places, two bytes each: -1 (none) to the
//                grid's last cell
//   then         cells written over the drawn grid, eight bytes each: the cell's
//                place in two bytes, then its six bytes

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/fpu_mode.h"
#include "display/cell_colours.h"
#include "display/field_map.h"
#include "lanes/code_path.h"
#include "tests/support/awkward_cells.h"
#include "tests/support/cell_colour_forms.h"

namespace {

constexpr std::size_t HeaderBytes = 19;
constexpr std::size_t WriteBytes = 8;

[[noreturn]] void Part(const char* form, const char* what, int cell) {
  std::fprintf(stderr, "field map fuzz: the %s form parts from the rule in %s at cell %d\n", form,
               what, cell);
  std::abort();
}

int TwoBytes(const std::uint8_t* at) { return at[0] | at[1] << 8; }

// A place in the grid, or -1: the source cells may lie outside it.
int SourcePlace(const std::uint8_t* at) { return TwoBytes(at) % (GridCells + 1) - 1; }

// The display never sinks below its least scale, and a scale is never negative.
Real6 DisplayScaleOf(const std::uint8_t* at) {
  Real6 scale;
  std::memcpy(scale.bytes.data(), at, scale.bytes.size());
  scale.bytes[5] &= 0x7F;
  return LoadReal6(scale) < LoadReal6(ScaleFloor) ? ScaleFloor : scale;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetExtendedPrecisionMode();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < HeaderBytes) return 0;
  std::uint64_t seed = 0;
  std::memcpy(&seed, data, sizeof seed);
  awkward_cells::Random random(seed);
  const std::size_t kind = data[8] % (std::size(awkward_cells::CellKinds) + 1);
  const Real6 scale = DisplayScaleOf(data + 9);
  const int source0 = SourcePlace(data + 15);
  const int source1 = SourcePlace(data + 17);

  // Sized to the grid alone, so that the sanitizer sees any read beyond it.
  std::vector<Real6> cells(GridCells);
  for (Real6& cell : cells) {
    cell = kind < std::size(awkward_cells::CellKinds)
               ? awkward_cells::CellKinds[kind].make(random, scale)
               : awkward_cells::MixedCell(random, scale);
  }
  for (std::size_t at = HeaderBytes; at + WriteBytes <= size; at += WriteBytes)
    std::memcpy(cells[TwoBytes(data + at) % GridCells].bytes.data(), data + at + 2, sizeof(Real6));

  const double scaleValue = Real6Value(scale);
  const ColourScale colourScale{scaleValue, ColourSpan / scaleValue};
  const std::vector<double> values = ValuesOf(cells);
  const double largest = LargestMagnitudeScalar(values.data(), source0, source1);
  std::vector<Colour> expected(DrawnCells);
  ColourCellsScalar(values.data(), colourScale, expected.data());
  for (const CellColourForm& form : CellColourForms) {
    if (!CodePathAvailable(form.path)) continue;
    if (form.largestMagnitude(values.data(), source0, source1) != largest)
      Part(form.name, "the largest magnitude", -1);
    // A filling unlike any colour shows a cell that the form leaves unwritten.
    std::vector<Colour> colours(DrawnCells, 0xAA000000);
    form.colourCells(values.data(), colourScale, colours.data());
    for (int k = 0; k < DrawnCells; ++k) {
      if (colours[k] != expected[k]) Part(form.name, "the colour of drawn cell", k);
    }
  }
  return 0;
}
