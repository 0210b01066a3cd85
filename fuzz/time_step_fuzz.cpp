// Steps three grids drawn from the input with every form of the time step and with
// the literal cell-by-cell reference, and aborts when they part: a different failure,
// or any byte of any grid. The input is a short program:
//   byte 0      the tube (width 0 to 3, or no tube with the rows still 10 and 14)
//   byte 1      how each grid's cells are drawn (two bits per grid), and whether the
//               grids are compared after every step or only at the end
//   bytes 2-9   the seed of the cells
//   then        operations: 's' a step, 'w' GRID I J and six bytes a cell written
//               through the brackets, anything else is skipped
// Writes land between steps, so a form's values kept from one step to the next meet
// cells it has not seen; the grids drawn from raw bytes hold zeros with stray bytes,
// negative zeros and the largest values, so failing steps are common.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>

#include "core/fpu_mode.h"
#include "core/time_step_paths.h"
#include "core/walls.h"
#include "tests/support/owned_simulation.h"
#include "tests/support/reference_step.h"

namespace {

// Steps are the work: a handful keep an input to milliseconds under the sanitizers.
constexpr int MostSteps = 6;
constexpr std::array<GridIndex, 3> AllGrids{AccelGrid, RateGrid, PressureGrid};

// A cell's bytes in one of four styles: any bytes; any bytes with an exponent below
// 2^86, so that steps run further before they fail; ordinary values; one huge value.
Real6 DrawCell(std::mt19937_64& random, int style) {
  const auto byte = [&random] { return static_cast<std::uint8_t>(random()); };
  Real6 cell{{byte(), byte(), byte(), byte(), byte(), byte()}};
  switch (style) {
    case 0: break;
    case 1: cell.bytes[0] = static_cast<std::uint8_t>(random() % (129 + 86)); break;
    case 2: cell = StoreReal6(std::uniform_real_distribution<double>(-1.0, 1.0)(random)); break;
    default: cell = StoreReal6(1.7e38); break;
  }
  // An eighth of the cells are zeros with stray bytes, another eighth negative zeros.
  if (style == 3) return cell;
  switch (random() % 8) {
    case 0: cell.bytes[0] = 0; break;
    case 1: cell = Real6{{0, 0, 0, 0, 0, 0x80}}; break;
    default: break;
  }
  return cell;
}

[[noreturn]] void Part(const char* what) {
  std::fprintf(stderr, "time step fuzz: %s\n", what);
  std::abort();
}

// The forms of the step, stepped beside the reference where the processor has them.
constexpr std::array<CodePath, 3> Forms{CodePath::Avx512, CodePath::Avx2, CodePath::Pairs};

class StepFuzz {
 public:
  StepFuzz(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  void Run() {
    if (size_ < 10) return;
    const int tube = data_[0] % 5 - 1;
    const int styles = data_[1];
    compareEveryStep_ = (styles & 0x40) != 0;
    std::uint64_t seed = 0;
    std::memcpy(&seed, data_ + 2, sizeof seed);
    std::mt19937_64 random(seed);
    for (OwnedSimulation& s : steppers_) {
      s.controls.tubeWidthSelection = tube < 0 ? 0 : tube;
      SetWallRows(s.simulation.state, tube);
    }
    for (const GridIndex grid : AllGrids) {
      const int style = styles >> (2 * grid) & 3;
      for (auto& column : reference().grids[grid])
        for (Real6& cell : column) cell = DrawCell(random, style);
      for (int form = 0; form < int(Forms.size()); ++form)
        Of(form).grids[grid] = reference().grids[grid];
    }

    int steps = 0;
    for (std::size_t at = 10; at < size_ && steps < MostSteps;) {
      const std::uint8_t operation = data_[at++];
      if (operation == 's') {
        Step();
        ++steps;
        if (compareEveryStep_) Compare();
      } else if (operation == 'w' && at + 9 <= size_) {
        const auto grid = static_cast<GridIndex>(data_[at] % 3);
        const int i = data_[at + 1] % GridColumns;
        const int j = data_[at + 2] % GridRows;
        Real6 value;
        std::memcpy(value.bytes.data(), data_ + at + 3, value.bytes.size());
        for (OwnedSimulation& s : steppers_) s.simulation.grids[grid][i][j] = value;
        at += 9;
      }
    }
    Compare();
  }

 private:
  Simulation& reference() { return steppers_[0].simulation; }
  Simulation& Of(int form) { return steppers_[1 + form].simulation; }

  void Step() {
    const bool failed = Fails([this] { ReferenceAdvanceField(reference(), VisitOrder::Forward); });
    for (int form = 0; form < int(Forms.size()); ++form) {
      if (!CodePathAvailable(Forms[form])) continue;
      if (Fails([&] { AdvanceFieldOn(Of(form), Forms[form]); }) != failed)
        Part(failed ? "a form stepped where the reference failed"
                    : "a form failed where the reference stepped");
    }
  }

  template <typename Work>
  static bool Fails(Work work) {
    try {
      work();
    } catch (const FloatingPointOverflow&) {
      return true;
    }
    return false;
  }

  // Every byte of every grid of every form against the reference's, read through the
  // brackets as anything but the step reads them.
  void Compare() {
    const Grids& expected = std::as_const(reference().grids);
    for (int form = 0; form < int(Forms.size()); ++form) {
      if (!CodePathAvailable(Forms[form])) continue;
      const Grids& grids = std::as_const(Of(form).grids);
      for (const GridIndex grid : AllGrids)
        for (int i = 0; i < GridColumns; ++i)
          for (int j = 0; j < GridRows; ++j) {
            if (grids[grid][i][j] == expected[grid][i][j]) continue;
            std::fprintf(stderr, "grid %d, cell (%d, %d): ", grid, i, j);
            Part(form == 0 ? "the AVX2 form parts from the reference"
                           : "the pairs form parts from the reference");
          }
    }
  }

  const std::uint8_t* data_;
  std::size_t size_;
  bool compareEveryStep_ = false;
  // The reference, the AVX2 form, the pairs form.
  std::array<OwnedSimulation, 1 + Forms.size()> steppers_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetExtendedPrecisionMode();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StepFuzz(data, size).Run();
  return 0;
}
