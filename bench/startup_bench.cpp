// Start-up: the scene built, the catalogue made, the store loaded, every menu laid out, and the
// first intro frame run.
#include <benchmark/benchmark.h>

#include "app/session.h"
#include "bench_session.h"
#include "engine/store.h"

namespace {

void BM_StartUpToFirstIntroFrame(benchmark::State& state) {
  auto fonts = quorila::bench::processFonts.Get("", nullptr);
  if (!fonts) {
    state.SkipWithError("no font installed");
    return;
  }
  for (auto _ : state) {
    quorila::SessionConfig config;
    config.seed = 1;
    config.fonts = fonts;
    config.store = engine::MakeMemoryStore();
    quorila::Session session(std::move(config));
    session.UseRecordingJava();
    session.Start();
    session.Frames(1);
    benchmark::DoNotOptimize(session.game().scrMenu);
  }
}
BENCHMARK(BM_StartUpToFirstIntroFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
