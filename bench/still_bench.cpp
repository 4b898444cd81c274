// A still screen in the window: the game's frame runs (its clock counts), and the window asks
// whether there is anything new to show, as it does 60 times a second. On the largest board
// (21 x 39, the 1080 x 2520 screen it is made for), on the paused board and on the main menu;
// beside the floor of reading every cell of the board once.
#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>

#include "bench_session.h"

namespace {

std::unique_ptr<quorila::Session> MainMenu() {
  auto session = quorila::bench::StartedSession(1080, 2520);
  if (!session) return nullptr;
  session->Frames(1, 4.6f);  // past the intro
  session->Frames(30);
  return session;
}

std::unique_ptr<quorila::Session> LargestBoard() {
  return quorila::bench::LargestBoardSession();
}

// What the window does each refresh, less the drawing: true when there is something new.
__attribute__((noinline)) bool StillWindowFrame(engine::Player& player, uint64_t& shown) {
  player.Frame(1.0f / 60);
  uint64_t version = player.drawListVersion();
  if (version == shown) return false;
  benchmark::DoNotOptimize(player.drawList().commands.data());
  shown = version;
  return true;
}

void Still(benchmark::State& state, quorila::Session* session) {
  if (!session) {
    state.SkipWithError("no font installed");
    return;
  }
  uint64_t shown = session->player().drawListVersion();
  long changed = 0;
  for (auto _ : state) changed += StillWindowFrame(session->player(), shown);
  // The status bar's clock moves once a second.
  state.counters["changed_share"] =
      static_cast<double>(changed) / static_cast<double>(state.iterations());
}

void BM_StillFrameLargestBoard(benchmark::State& state) {
  auto session = LargestBoard();
  if (session && (session->game().w != 21 || session->game().h != 39)) {
    state.SkipWithError("the board is not 21 x 39");
    return;
  }
  Still(state, session.get());
}
BENCHMARK(BM_StillFrameLargestBoard)->Unit(benchmark::kMicrosecond);

void BM_StillFramePaused(benchmark::State& state) {
  auto session = LargestBoard();
  if (session) {
    session->game().MenuPause();
    session->Frames(120);
  }
  Still(state, session.get());
}
BENCHMARK(BM_StillFramePaused)->Unit(benchmark::kMicrosecond);

void BM_StillFrameMainMenuWindow(benchmark::State& state) {
  auto session = MainMenu();
  Still(state, session.get());
}
BENCHMARK(BM_StillFrameMainMenuWindow)->Unit(benchmark::kMicrosecond);

// The floor: every cell's colour read once.
__attribute__((noinline)) long ReadEveryCell(const quorila::Game& g) {
  return std::accumulate(g.cellsCols.begin(), g.cellsCols.end(), 0L);
}

void BM_ReadEveryCell(benchmark::State& state) {
  auto session = LargestBoard();
  if (!session) {
    state.SkipWithError("no font installed");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(ReadEveryCell(session->game()));
}
BENCHMARK(BM_ReadEveryCell);

}  // namespace
