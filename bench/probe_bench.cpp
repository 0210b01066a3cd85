// What the probes cost: the whole pass as BM_Pass times it, with the sampling the
// window's logic adds after every pass, for no probe and for four, side by side;
// and one redraw of the probes' graph over each choice of shown passes.

#include <benchmark/benchmark.h>

#include "bench/moving_field.h"
#include "canvas/probe_graph.h"
#include "run/pass.h"
#include "window/probe_chart.h"
#include "window/probes.h"

namespace {

// Four probes: the source, the tube's mouth and end, and the open field.
constexpr ProbeCell FourProbes[] = {{13, 12}, {15, 12}, {45, 12}, {70, 30}};

void PlaceProbes(Probes& probes, int count) {
  for (int k = 0; k < count; ++k) probes.Add(FourProbes[k]);
}

// Argument: how many probes, 0 or 4. The start setting keeps moving on its own.
void BM_PassWithProbes(benchmark::State& state) {
  MovingField scene(FieldState::StartSetting);
  Probes probes;
  ProbeChart chart;
  PlaceProbes(probes, static_cast<int>(state.range(0)));
  const Grids& grids = scene.simulation.grids;
  std::int64_t pass = 0;
  for (auto _ : state) {
    RunPass(scene.simulation, scene.canvas);
    probes.Sample(grids[PressureGrid], ++pass);
    chart.Sampled(probes);
    benchmark::DoNotOptimize(scene.picture.Data());
  }
}

// Argument: the shown passes. Four probes with a full record of the start setting.
void BM_ProbeGraphRedraw(benchmark::State& state) {
  MovingField scene(FieldState::StartSetting);
  Probes probes;
  ProbeChart chart;
  PlaceProbes(probes, 4);
  const Grids& grids = scene.simulation.grids;
  for (std::int64_t pass = 1; pass <= ShownPassChoices.back(); ++pass) {
    RunPass(scene.simulation, scene.canvas);
    probes.Sample(grids[PressureGrid], pass);
    chart.Sampled(probes);
  }
  chart.Show(static_cast<int>(state.range(0)), probes);
  Picture graph(ProbeGraphWidth, ProbeGraphHeight);
  Canvas canvas(graph);
  for (auto _ : state) {
    chart.Draw(canvas, probes);
    benchmark::DoNotOptimize(graph.Data());
  }
}

}  // namespace

BENCHMARK(BM_PassWithProbes)->Arg(0)->Arg(4);
BENCHMARK(BM_ProbeGraphRedraw)->Arg(200)->Arg(1000)->Arg(5000);
