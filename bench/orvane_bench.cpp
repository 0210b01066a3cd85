// orvane-bench: the per-pass routines on a moving field, each beside the plain
// yardstick of the same work, in one binary so that they run side by side.

#include <benchmark/benchmark.h>
// mpfr.h declares its intmax_t conversions only when <cstdint> comes first.
#include <cstdint>
// clang-format off
#include <mpfr.h>
// clang-format on

#include <iterator>

#include "bench/moving_field.h"
#include "bench/yardsticks.h"
#include "core/fpu_mode.h"
#include "core/sine.h"
#include "core/source_drive.h"
#include "core/time_step.h"
#include "core/time_step_paths.h"
#include "display/axis_profile.h"
#include "display/field_map.h"
#include "run/pass.h"

namespace {

// A field stepped but not driven decays by 0.99 a step; putting it back every so
// often keeps it moving (and the double yardstick out of subnormal numbers). The
// restore is not timed.
constexpr benchmark::IterationCount RestoreInterval = 64;

template <typename Restore>
void RestoreNow(benchmark::State& state, Restore restore) {
  state.PauseTiming();
  restore();
  state.ResumeTiming();
}

// The field state a benchmark runs on, from its argument, named in its label.
FieldState FieldStateOf(benchmark::State& state) {
  const FieldState field = FieldStates[state.range(0)];
  state.SetLabel(FieldStateName(field));
  return field;
}

void AdvanceFieldBy(benchmark::State& state, CodePath path) {
  MovingField scene(FieldStateOf(state));
  benchmark::IterationCount done = 0;
  for (auto _ : state) {
    AdvanceFieldOn(scene.simulation, path);
    if (++done % RestoreInterval == 0) RestoreNow(state, [&] { scene.Restore(); });
  }
}

// The program's own choice, the widest form the processor runs.
void BM_AdvanceField(benchmark::State& state) { AdvanceFieldBy(state, FastestCodePath()); }

// The pairs form, which every processor runs.
void BM_AdvanceFieldPairs(benchmark::State& state) { AdvanceFieldBy(state, CodePath::Pairs); }

// The AVX2 form, for processors with AVX2 but not AVX-512.
void BM_AdvanceFieldAvx2(benchmark::State& state) { AdvanceFieldBy(state, CodePath::Avx2); }

void BM_DriveSource(benchmark::State& state) {
  MovingField scene;
  for (auto _ : state) DriveSource(scene.simulation);
}

void DrawFieldMapBy(benchmark::State& state, CodePath path) {
  MovingField scene;
  for (auto _ : state) {
    DrawFieldMapOn(scene.simulation, scene.canvas, path);
    benchmark::DoNotOptimize(scene.picture.Data());
  }
}

// The program's own choice, the widest form the processor runs.
void BM_DrawFieldMap(benchmark::State& state) { DrawFieldMapBy(state, FastestCodePath()); }

// The pairs form, which every processor runs.
void BM_DrawFieldMapPairs(benchmark::State& state) { DrawFieldMapBy(state, CodePath::Pairs); }

// The AVX2 form, for processors with AVX2 but not AVX-512.
void BM_DrawFieldMapAvx2(benchmark::State& state) { DrawFieldMapBy(state, CodePath::Avx2); }

void BM_DrawAxisProfile(benchmark::State& state) {
  MovingField scene;
  DrawFieldMap(scene.simulation, scene.canvas);
  for (auto _ : state) {
    DrawAxisProfile(scene.simulation, scene.canvas, scene.simulation.state.SourceRow);
    benchmark::DoNotOptimize(scene.picture.Data());
  }
}

// The whole pass without the event pump; the source keeps the field moving.
void BM_Pass(benchmark::State& state) {
  MovingField scene(FieldStateOf(state));
  for (auto _ : state) {
    RunPass(scene.simulation, scene.canvas);
    benchmark::DoNotOptimize(scene.picture.Data());
  }
}

// The phases of a long run in the start setting, one pass apart.
constexpr double LongRunPhase = 39269.90625;
constexpr double StartPhaseStep = 0.0392699;

void BM_CorrectlyRoundedSine(benchmark::State& state) {
  double phase = LongRunPhase;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CorrectlyRoundedSine(phase));
    phase += StartPhaseStep;
  }
}

// MPFR's own sine at the result's 64 bits, which allocates its working storage on
// every call: what the sine above would cost if it simply called it.
void BM_MpfrSin(benchmark::State& state) {
  mpfr_t argument, sine;
  mpfr_init2(argument, 53);
  mpfr_init2(sine, 64);
  double phase = LongRunPhase;
  for (auto _ : state) {
    mpfr_set_d(argument, phase, MPFR_RNDN);
    mpfr_sin(sine, argument, MPFR_RNDN);
    benchmark::DoNotOptimize(sine);
    phase += StartPhaseStep;
  }
  mpfr_clears(argument, sine, static_cast<mpfr_ptr>(nullptr));
}

void BM_YardstickDoubleStep(benchmark::State& state) {
  const MovingField scene(FieldStateOf(state));
  const DoubleField start = ToDoubleField(scene.simulation);
  DoubleField field = start;
  benchmark::IterationCount done = 0;
  for (auto _ : state) {
    YardstickDoubleStep(field);
    benchmark::DoNotOptimize(&field);
    if (++done % RestoreInterval == 0) RestoreNow(state, [&] { field = start; });
  }
}

void BM_YardstickVectorDoubleStep(benchmark::State& state) {
  const MovingField scene(FieldStateOf(state));
  const DoubleField start = ToDoubleField(scene.simulation);
  DoubleField field = start;
  benchmark::IterationCount done = 0;
  for (auto _ : state) {
    YardstickVectorDoubleStep(field);
    benchmark::DoNotOptimize(&field);
    if (++done % RestoreInterval == 0) RestoreNow(state, [&] { field = start; });
  }
}

void BM_YardstickFillSquares(benchmark::State& state) {
  const MovingField scene;
  const SquareColours colours = ToSquareColours(ToDoubleField(scene.simulation));
  std::vector<std::uint32_t> pixels(std::size_t(PictureWidth) * PictureHeight);
  for (auto _ : state) {
    YardstickFillSquares(pixels, colours);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
}

void BM_YardstickPass(benchmark::State& state) {
  const MovingField scene(FieldStateOf(state));
  const DoubleField start = ToDoubleField(scene.simulation);
  const SquareColours colours = ToSquareColours(start);
  DoubleField field = start;
  std::vector<std::uint32_t> pixels(std::size_t(PictureWidth) * PictureHeight);
  benchmark::IterationCount done = 0;
  for (auto _ : state) {
    YardstickDoubleStep(field);
    YardstickFillSquares(pixels, colours);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
    if (++done % RestoreInterval == 0) RestoreNow(state, [&] { field = start; });
  }
}

// Argument 0, 1, 2: the field states, in the order of FieldStates.
constexpr int LastFieldState = std::size(FieldStates) - 1;

BENCHMARK(BM_AdvanceField)->DenseRange(0, LastFieldState);
BENCHMARK(BM_AdvanceFieldPairs)->DenseRange(0, LastFieldState);
BENCHMARK(BM_AdvanceFieldAvx2)->DenseRange(0, LastFieldState);
BENCHMARK(BM_DriveSource);
BENCHMARK(BM_DrawFieldMap);
BENCHMARK(BM_DrawFieldMapPairs);
BENCHMARK(BM_DrawFieldMapAvx2);
BENCHMARK(BM_DrawAxisProfile);
BENCHMARK(BM_Pass)->DenseRange(0, LastFieldState);
BENCHMARK(BM_CorrectlyRoundedSine);
BENCHMARK(BM_MpfrSin);
BENCHMARK(BM_YardstickDoubleStep)->DenseRange(0, LastFieldState);
BENCHMARK(BM_YardstickVectorDoubleStep)->DenseRange(0, LastFieldState);
BENCHMARK(BM_YardstickFillSquares);
BENCHMARK(BM_YardstickPass)->DenseRange(0, LastFieldState);

}  // namespace

int main(int argc, char** argv) {
  SetExtendedPrecisionMode();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
