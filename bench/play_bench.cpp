// The worst turn: a release on the largest board (21 x 39, eight colours) that finishes a
// colour and sets off a chain reaction through every colour but one, ending the level. Bands of
// colour nest round the middle row; each recolouring joins the two halves of the next colour out.
// For comparison, a turn on the same board that finishes nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_session.h"
#include "board/effects.h"
#include "cells/cell.h"
#include "engine/random.h"

namespace {

using quorila::Game;

// 1080 x 2520 gives the tallest boards: pack 9 is 21 x 39. A size given replaces pack 9's, to
// show how the cost grows with the board.
std::unique_ptr<quorila::Session> StartBigBoard(int w = 0, int h = 0) {
  // Every draw is its lower bound, so each finished colour's cells all take the lowest colour
  // still in play: the next band out.
  auto session =
      quorila::bench::StartedSession(1080, 2520, std::make_unique<engine::ScriptedRandom>());
  if (!session) return nullptr;
  session->Frames(1, 4.6f);
  Game& g = session->game();
  g.MenuSelect("");
  if (w > 0) g.packs[8] = {w, h};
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
  // The last turn's glows are long over by the next turn.
  if (auto* fx = g.player().Find("Effects")->Get<quorila::BoardEffects>()) fx->Clear();
}

void Resolve(benchmark::State& state, bool split, int w = 21, int h = 39) {
  auto session = w == 21 && h == 39 ? StartBigBoard() : StartBigBoard(w, h);
  if (!session) {
    state.SkipWithError("no font installed");
    return;
  }
  Game& g = session->game();
  if (g.w != w || g.h != h) {
    state.SkipWithError("not the board asked for");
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

// The same chain on boards from pack 9's up to the largest a screen could fit (59 x 111), for
// the cost per cell: bench/instructions.sh counts each size under callgrind.
void BM_WorstTurnBySize(benchmark::State& state) {
  Resolve(state, false, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  state.counters["cells"] = static_cast<double>(state.range(0) * state.range(1));
}
BENCHMARK(BM_WorstTurnBySize)->Apply(quorila::bench::BoardSizes)->Unit(benchmark::kMicrosecond);

void BM_TurnFinishingNothing(benchmark::State& state) {
  Resolve(state, true);
}
BENCHMARK(BM_TurnFinishingNothing)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
