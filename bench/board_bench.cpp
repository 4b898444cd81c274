// The board's heaviest work on the largest board, 21 x 39 (pack 9 on a screen no wider than
// 0.43 of its height): classifying a full board, finding a hint, and starting a level, every
// attempt of the generator included. Level start runs inside one frame, so it is measured against
// the frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench_session.h"
#include "board/reference_generator.h"

namespace {

constexpr int kPack = 9;

// A started game with the board of pack 9 laid out and coloured for one level.
std::unique_ptr<quorila::Session> TallBoard(int colors, int level) {
  auto session = quorila::bench::StartedSession(800, 1920);
  if (!session) return nullptr;
  quorila::Game& g = session->game();
  g.game_pack = kPack;
  g.game_colorsTotal = colors;
  g.game_level = level;
  g.state = quorila::StateCreate;
  session->Frames(2);
  return session;
}

bool Ready(benchmark::State& state, const std::unique_ptr<quorila::Session>& session) {
  if (!session) {
    state.SkipWithError("no font installed");
    return false;
  }
  if (session->game().w != 21 || session->game().h != 39) {
    state.SkipWithError("the board is not 21 x 39");
    return false;
  }
  return true;
}

int Levels(const quorila::Game& g, int colors) {
  return static_cast<int>(g.levels[kPack - 1][colors - 2].size());
}

// Arguments: colour count, level. The first level grows large clusters; the last one single
// cells or pairs, which leaves the most groups to find.
void BM_CheckGroups(benchmark::State& state) {
  auto session = TallBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!Ready(state, session)) return;
  quorila::Game& g = session->game();
  for (auto _ : state) benchmark::DoNotOptimize(g.CheckGroups());
}
BENCHMARK(BM_CheckGroups)
    ->ArgNames({"colors", "level"})
    ->Args({2, 1})
    ->Args({2, 3})
    ->Args({5, 1})
    ->Args({5, 4})
    ->Args({8, 1})
    ->Args({8, 4})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A hint on the largest board: every turnable cell, every sixth. It answers within the frame
// in which it is asked, so the whole search must fit in a frame's 16.7 ms.
void BM_FindHint(benchmark::State& state) {
  auto session = TallBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!Ready(state, session)) return;
  quorila::Game& g = session->game();
  for (auto _ : state) benchmark::DoNotOptimize(g.FindHint());
}
BENCHMARK(BM_FindHint)
    ->ArgNames({"colors", "level"})
    ->Args({2, 1})
    ->Args({5, 1})
    ->Args({5, 4})
    ->Args({8, 1})
    ->Args({8, 4})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Level start for one level: the parameters, the cleared status bar and the generator with its
// ten retries. Every iteration draws a fresh board.
void BM_GameInit(benchmark::State& state) {
  auto session = TallBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!Ready(state, session)) return;
  quorila::Game& g = session->game();
  if (state.range(1) > Levels(g, static_cast<int>(state.range(0)))) {
    state.SkipWithError("no such level");
    return;
  }
  for (auto _ : state) g.GameInit();
}
void EveryLevelOfPack9(benchmark::internal::Benchmark* b) {
  b->ArgNames({"colors", "level"});
  for (int colors = 2; colors <= 8; ++colors)
    for (int level = 1; level <= (colors == 2 ? 3 : 4); ++level) b->Args({colors, level});
}
BENCHMARK(BM_GameInit)
    ->Apply(EveryLevelOfPack9)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Level start of pack 9's hardest level (8 colours, level 4) on boards from pack 9's up to the
// largest a screen could fit, for the cost per cell: bench/instructions.sh counts each size.
void BM_GameInitBySize(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  auto session = quorila::bench::StartedSession(800, 1920);
  if (!session) {
    state.SkipWithError("no font installed");
    return;
  }
  quorila::Game& g = session->game();
  g.packs[kPack - 1] = {w, h};
  g.game_pack = kPack;
  g.game_colorsTotal = 8;
  g.game_level = 4;
  g.state = quorila::StateCreate;
  session->Frames(2);
  if (g.w != w || g.h != h) {
    state.SkipWithError("not the board asked for");
    return;
  }
  for (auto _ : state) g.GameInit();
  state.counters["cells"] = static_cast<double>(w * h);
}
BENCHMARK(BM_GameInitBySize)->Apply(quorila::bench::BoardSizes)->Unit(benchmark::kMicrosecond);

// Every level of pack 9 in turn, each timed on its own: the counters give the slowest level's
// median start and which level it was (colours × 10 + level).
void BM_GameInitWorstLevel(benchmark::State& state) {
  auto session = TallBoard(2, 1);
  if (!Ready(state, session)) return;
  quorila::Game& g = session->game();
  struct Sampled {
    int colors, level;
    std::vector<double> us;
  };
  std::vector<Sampled> levels;
  for (int colors = 2; colors <= 8; ++colors)
    for (int level = 1; level <= Levels(g, colors); ++level) levels.push_back({colors, level, {}});
  for (auto _ : state) {
    for (Sampled& l : levels) {
      g.game_colorsTotal = l.colors;
      g.game_level = l.level;
      auto t0 = std::chrono::steady_clock::now();
      g.GameInit();
      auto t1 = std::chrono::steady_clock::now();
      l.us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
  }
  double worst = 0;
  int which = 0;
  for (Sampled& l : levels) {
    std::nth_element(l.us.begin(), l.us.begin() + l.us.size() / 2, l.us.end());
    double median = l.us[l.us.size() / 2];
    if (median > worst) {
      worst = median;
      which = l.colors * 10 + l.level;
    }
  }
  state.counters["worst_median_us"] = worst;
  state.counters["worst_level"] = which;
}
BENCHMARK(BM_GameInitWorstLevel)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// For scale: the generator written the plain way (fresh free-cell lists, a full group search
// per candidate colour), on the same board and levels.
void BM_PlainCreateColors(benchmark::State& state) {
  auto session = TallBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!Ready(state, session)) return;
  quorila::Game& g = session->game();
  engine::Pcg32Random random(7);
  quorila::testing::ReferenceGenerator plain{g, random};
  for (auto _ : state) benchmark::DoNotOptimize(plain.CreateColors(10));
}
BENCHMARK(BM_PlainCreateColors)
    ->ArgNames({"colors", "level"})
    ->Args({2, 1})
    ->Args({2, 3})
    ->Args({8, 4})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
