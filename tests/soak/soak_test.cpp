#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "canvas/canvas.h"
#include "canvas/picture.h"
#include "core/controls.h"
#include "core/simulation.h"
#include "core/source_drive.h"
#include "run/pass.h"
#include "tests/support/reference_sine.h"

namespace {

constexpr long long SoakPasses = 1'000'000;
constexpr long long SourceCheckInterval = 100'000;
constexpr long long BaselinePass = 1'000;

// A Real6 taken apart straight from its bytes: the value is
// (-1)^negative * significand * 2^scale, the implicit leading bit in the significand.
struct Real6Parts {
  bool negative;
  std::uint64_t significand;
  int scale;
};

Real6Parts Parts(const Real6& value) {
  std::uint64_t field = 0;
  for (int byte = 5; byte >= 1; --byte) field = (field << 8) | value.bytes[byte];
  return {(field >> 39) != 0, (std::uint64_t{1} << 39) | (field & ((std::uint64_t{1} << 39) - 1)),
          value.bytes[0] - 129 - 39};
}

constexpr std::uint64_t NotInUnits = ~std::uint64_t{0};

// A positive Real6 as a whole number of units of 2^unitScale, or NotInUnits when it
// is not one (zero, negative, finer than the unit, or too large for 64 bits).
std::uint64_t InUnits(const Real6& value, int unitScale) {
  const Real6Parts parts = Parts(value);
  const int shift = parts.scale - unitScale;
  if (value.bytes[0] == 0 || parts.negative || shift < 0 || shift > 64 - 40) return NotInUnits;
  return parts.significand << shift;
}

// The store's rounding on a whole number of units: the 40 leading bits are kept
// and the first dropped bit is added to them.
std::uint64_t RoundedTo40Bits(std::uint64_t units) {
  const int dropped = std::bit_width(units) - 40;
  if (dropped <= 0) return units;
  const std::uint64_t kept = (units >> dropped) + ((units >> (dropped - 1)) & 1);
  return kept << dropped;
}

// VmRSS of this process in kB, read without allocating, so the reading itself
// cannot move the figure it reads.
long ResidentKilobytes() {
  char text[8192] = {};
  const int file = open("/proc/self/status", O_RDONLY);
  if (file < 0) return -1;
  const ssize_t length = read(file, text, sizeof text - 1);
  close(file);
  if (length <= 0) return -1;
  const char* line = std::strstr(text, "VmRSS:");
  return line == nullptr ? -1 : std::strtol(line + std::strlen("VmRSS:"), nullptr, 10);
}

// A million passes in the start setting, as a run left alone for a long while: the
// phase grows to some 39,270 radians without ever being reduced, StepCount wraps
// fifteen times, and nothing may fail, drift or grow.
TEST(Soak, AMillionPassesInTheStartSettingStayExactAndFlat) {
  ControlValues controls;
  Simulation simulation(controls);
  AllocateGrids(simulation.grids);
  Picture picture;
  Canvas canvas(picture);
  // The source is checked on a copy of the run state driven once, so that the run
  // itself does nothing but passes. Its grids are allocated and written, and the
  // memory reading made once, and the reference sine taken once at the size of the
  // last phase (its working storage and constants stay with MPFR), before the first
  // reading that counts: their first touch would move the figure too.
  Simulation probe(controls);
  AllocateGrids(probe.grids);
  ClearField(probe);
  ResidentKilobytes();
  ReferenceSine(39270.0);

  StartOfRunReset(simulation, canvas);
  std::uint64_t phaseUnits = 0;
  int unitScale = 0;
  long baselineKilobytes = -1;
  const auto start = std::chrono::steady_clock::now();

  for (long long pass = 1; pass <= SoakPasses; ++pass) {
    RunPass(simulation, canvas);
    const RunState& state = simulation.state;

    ASSERT_EQ(state.StepCount, static_cast<std::int16_t>(static_cast<std::uint16_t>(pass)))
        << "pass " << pass;
    // The phase never falls below the step, so the step's last bit is fine enough a
    // unit for the exact sum; at 39,270 the sum still fits in 61 bits.
    if (pass == 1) unitScale = Parts(state.PhaseStep).scale;
    ASSERT_NE(InUnits(state.PhaseStep, unitScale), NotInUnits) << "pass " << pass;
    phaseUnits = RoundedTo40Bits(phaseUnits + InUnits(state.PhaseStep, unitScale));
    ASSERT_EQ(InUnits(state.Phase, unitScale), phaseUnits) << "pass " << pass;

    if (pass % SourceCheckInterval == 0) {
      probe.state = state;
      DriveSource(probe);
      const Real6 sine = StoreReal6(ExtendedFromBits(ReferenceSine(Real6Value(probe.state.Phase))));
      ASSERT_EQ(probe.grids[PressureGrid][state.SourceColumn][state.SourceRow], sine)
          << "pass " << pass;
    }
    if (pass == BaselinePass) baselineKilobytes = ResidentKilobytes();
  }

  const long finalKilobytes = ResidentKilobytes();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double phase = Real6Value(simulation.state.Phase);
  std::printf("soak: %lld passes in %.1f s, Phase %.6f, StepCount %d, VmRSS %ld kB -> %ld kB\n",
              SoakPasses, seconds, phase, simulation.state.StepCount, baselineKilobytes,
              finalKilobytes);

  EXPECT_NEAR(phase, 39270.0, 1.0);
  ASSERT_GT(baselineKilobytes, 0);
  const long pageKilobytes = sysconf(_SC_PAGESIZE) / 1024;
  EXPECT_LE(finalKilobytes - baselineKilobytes, 2 * pageKilobytes);
}

}  // namespace
