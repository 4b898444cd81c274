// The render plan of the largest board (21 x 39) on the 1080 x 2520 screen it is made for, as a
// window of that size draws it: its cost, its batches, and the overdraw factor, the pixels its
// clears and quads write over the screen's pixels (the rasteriser's share of a frame), with the
// share of them written with blending.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_session.h"
#include "engine/render_plan.h"

namespace {

void BM_OverdrawLargestBoard(benchmark::State& state) {
  auto session = quorila::bench::LargestBoardSession();
  if (!session) {
    state.SkipWithError("no font installed");
    return;
  }
  const quorila::Game& g = session->game();
  if (g.w != 21 || g.h != 39) {
    state.SkipWithError("the board is not 21 x 39");
    return;
  }
  engine::Player& player = session->player();
  const engine::DrawList& list = player.drawList();
  engine::DrawAssets assets(player.pictures());
  const engine::Letterbox box = engine::FitLetterbox(1080, 2520, 1080, 2520);
  engine::RenderPlan plan;
  engine::PlanFrame(list, box, 1080, 2520, assets, {}, plan);  // pictures prepared here, once
  assets.glyphs.EndFrame();
  for (auto _ : state) {
    engine::PlanFrame(list, box, 1080, 2520, assets, {}, plan);
    assets.glyphs.EndFrame();
    benchmark::DoNotOptimize(plan.quads.data());
  }
  size_t opaque = 0;
  for (const engine::PlanBatch& b : plan.batches) opaque += b.opaque ? b.count : 0;
  state.counters["overdraw"] = plan.shadedPixels / (1080.0 * 2520.0);
  state.counters["blended"] = plan.blendedPixels / (1080.0 * 2520.0);
  state.counters["quads"] = static_cast<double>(plan.quads.size());
  state.counters["opaque_quads"] = static_cast<double>(opaque);
  state.counters["batches"] = static_cast<double>(plan.batches.size());
  state.counters["culled"] = static_cast<double>(plan.culled);
}
BENCHMARK(BM_OverdrawLargestBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
