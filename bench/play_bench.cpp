// The worst turn: a release on the largest board (21 x 39, eight colours) that finishes a
// colour and sets off a chain reaction through every colour but one, ending the level. Bands of
// colour nest round the middle row; each recolouring joins the two halves of the next colour out.
// For comparison, a turn on the same board that finishes nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_session.h"
#include "cells/cell.h"
#include "engine/random.h"

namespace {

using quorila::Game;

// 1080 x 2520 gives the tallest boards: pack 9 is 21 x 39.
std::unique_ptr<quorila::Session> StartBigBoard() {
  // Every draw is its lower bound, so each finished colour's cells all take the lowest colour
  // still in play: the next band out.
  auto session =
      quorila::bench::StartedSession(1080, 2520, std::make_unique<engine::ScriptedRandom>());
  if (!session) return nullptr;
  session->Frames(1, 4.6f);
  Game& g = session->game();
  g.MenuSelect("");
  g.game_pack = 9;
  g.game_colorsTotal = 8;
  g.game_level = 1;
  g.state = quorila::StateCreate;
  session->Frames(2);
  return session;
}

// Colour 1 in the three middle rows, then colours 2 to 7 in bands of three rows on both sides
// (two rows for 7), colour 8 in the outermost rows. With `split`, the middle row is colour 8 and
// colour 1 lies in two groups: nothing is finished.
std::vector<int> Bands(const Game& g, bool split) {
  std::vector<int> cols(static_cast<size_t>(g.w * g.h), 0);
  const int mid = g.h / 2;
  for (int r = 0; r < g.h; ++r) {
    int d = r > mid ? r - mid : mid - r;
    int c = d <= 1 ? 1 : (d + 1) / 3 + 1;
    if (c > 7 || r == 0 || r == g.h - 1) c = 8;
    if (split && r == mid) c = 8;
    for (int k = 0; k < g.w; ++k) {
      int ci = r * g.w + k;
      if (ci >= g.w || ci % 2 == 1) cols[static_cast<size_t>(ci)] = c;
    }
  }
  return cols;
}

void Reset(Game& g, const std::vector<int>& cols) {
  g.cellsCols = cols;
  for (size_t i = 0; i < cols.size(); ++i)
    if (cols[i] > 0) g.cells[i]->ActionColorSet(cols[i]);
  g.game_colors = 0;
  g.game_scoresTotal = 0;
  g.game_steps = 3;
  g.game_time = 20;
  g.state = quorila::StatePlay;
  g.MenuSelect("");
}

void Resolve(benchmark::State& state, bool split) {
  auto session = StartBigBoard();
  if (!session) {
    state.SkipWithError("no font installed");
    return;
  }
  Game& g = session->game();
  if (g.w != 21 || g.h != 39) {
    state.SkipWithError("not the 21 x 39 board");
    return;
  }
  const std::vector<int> cols = Bands(g, split);
  for (auto _ : state) {
    state.PauseTiming();
    Reset(g, cols);
    state.ResumeTiming();
    g.CellsColors(0);
    benchmark::DoNotOptimize(g.game_scores);
  }
  if (!split && g.game_colors != 8) state.SkipWithError("the chain did not end the level");
  if (split && g.game_colors != 0) state.SkipWithError("something finished");
}

void BM_WorstTurnChainToTheLastColour(benchmark::State& state) {
  Resolve(state, false);
}
BENCHMARK(BM_WorstTurnChainToTheLastColour)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_TurnFinishingNothing(benchmark::State& state) {
  Resolve(state, true);
}
BENCHMARK(BM_TurnFinishingNothing)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
