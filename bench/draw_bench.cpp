// Drawing one frame into the offscreen surface with SDL's software renderer, as a screenshot
// does: the main menu, and the largest board (21 x 39, 819 cells) on a 1080 x 1920 screen and on
// the 1080 x 2520 screen it is made for. The renderer is made once and kept, as the window keeps
// its own, so the textures and glyph atlases are ready and what is measured is the frame itself.
// Reported with the process's peak memory and the glyph atlas's size. Also: what a still frame
// costs the window (the game's frame, and the draw list found unchanged), and a whole
// screenshot from nothing prepared to the PNG.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench_session.h"
#include "platform/sdl/offscreen.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kTallHeight = 2520;

// The process's peak resident memory in MiB, from the kernel's own count.
double PeakMemoryMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return 0;
}

std::unique_ptr<quorila::Session> MainMenu(int height = kHeight) {
  auto session = quorila::bench::StartedSession(kWidth, height);
  if (!session) return nullptr;
  session->Frames(1, 4.6f);  // past the intro
  session->Frames(30);
  return session;
}

// The catalogue gives pack 9 only 28 rows on a screen of this shape; its entry is widened to the
// 39 rows of the tallest screens, so the largest board is drawn at the common phone size.
std::unique_ptr<quorila::Session> LargestBoard(int height = kHeight) {
  auto session = MainMenu(height);
  if (!session) return nullptr;
  quorila::Game& g = session->game();
  g.packs[8] = {21, 39};
  g.game_pack = 9;
  g.game_colorsTotal = 8;
  g.game_level = 1;
  g.MenuSelect("");
  g.state = quorila::StateCreate;
  session->Frames(2);
  session->Frames(60);  // every cell has grown in
  return session;
}

void Draw(benchmark::State& state, quorila::Session* session, const char* what) {
  if (!session) {
    state.SkipWithError("no font installed");
    return;
  }
  engine::Player& player = session->player();
  engine::DrawList list = player.BuildDrawList();
  quorila::sdl::OffscreenRenderer renderer(player.screenWidth(), player.screenHeight(),
                                           player.pictures());
  if (!renderer.ok()) {
    state.SkipWithError(renderer.error().c_str());
    return;
  }
  renderer.Draw(list);  // textures and glyphs are prepared here, once
  for (auto _ : state) {
    renderer.Draw(list);
    benchmark::ClobberMemory();
  }
  state.counters["quads"] = static_cast<double>(renderer.stats().quads);
  state.counters["triangle_batches"] = static_cast<double>(renderer.stats().geometryCalls);
  state.counters["blits"] = static_cast<double>(renderer.stats().blits);
  state.counters["sized_copies"] = static_cast<double>(renderer.stats().sizedCopies);
  state.counters["atlas_KiB"] = static_cast<double>(renderer.stats().atlasBytes) / 1024;
  state.counters["peak_MiB"] = PeakMemoryMiB();
  state.SetLabel(what);
}

void BM_DrawMainMenu(benchmark::State& state) {
  auto session = MainMenu();
  Draw(state, session.get(), "main menu, 1080 x 1920");
}
BENCHMARK(BM_DrawMainMenu)->Unit(benchmark::kMillisecond)->Repetitions(7);

void BM_DrawLargestBoard(benchmark::State& state) {
  auto session = LargestBoard();
  if (session && (session->game().w != 21 || session->game().h != 39)) {
    state.SkipWithError("the board is not 21 x 39");
    return;
  }
  Draw(state, session.get(), "21 x 39 board, 1080 x 1920");
}
BENCHMARK(BM_DrawLargestBoard)->Unit(benchmark::kMillisecond)->Repetitions(7);

void BM_DrawLargestBoardTall(benchmark::State& state) {
  auto session = LargestBoard(kTallHeight);
  if (session && (session->game().w != 21 || session->game().h != 39)) {
    state.SkipWithError("the board is not 21 x 39");
    return;
  }
  Draw(state, session.get(), "21 x 39 board, 1080 x 2520");
}
BENCHMARK(BM_DrawLargestBoardTall)->Unit(benchmark::kMillisecond)->Repetitions(7);

// A still main menu in the window: the game's frame runs, the window finds the draw list's
// version unchanged, and nothing is built or drawn.
void BM_StillFrameMainMenu(benchmark::State& state) {
  auto session = MainMenu();
  if (!session) {
    state.SkipWithError("no font installed");
    return;
  }
  engine::Player& player = session->player();
  uint64_t shown = player.drawListVersion();
  long unchanged = 0;
  for (auto _ : state) {
    player.Frame(1.0f / 60);
    uint64_t version = player.drawListVersion();
    if (version == shown)
      ++unchanged;
    else
      shown = version;
  }
  state.counters["unchanged_share"] =
      static_cast<double>(unchanged) / static_cast<double>(state.iterations());
  state.SetLabel("main menu, 1080 x 1920; 16.7 ms a frame at 60 Hz");
}
BENCHMARK(BM_StillFrameMainMenu)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// A headless screenshot of the main menu from nothing prepared: painting, preparing, drawing and
// writing the PNG, with everything given back after.
void BM_ScreenshotMainMenu(benchmark::State& state) {
  auto session = MainMenu();
  if (!session) {
    state.SkipWithError("no font installed");
    return;
  }
  std::string path = "/tmp/quorila-bench-screenshot.png", error;
  for (auto _ : state) {
    if (!quorila::sdl::SaveScreenshot(session->player(), path, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  std::remove(path.c_str());
  state.counters["peak_MiB"] = PeakMemoryMiB();
}
BENCHMARK(BM_ScreenshotMainMenu)->Unit(benchmark::kMillisecond)->Repetitions(3);

// What the window adds before drawing: turning the scene into a draw list.
void BM_BuildDrawListLargestBoard(benchmark::State& state) {
  auto session = LargestBoard();
  if (!session) {
    state.SkipWithError("no font installed");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(session->player().BuildDrawList());
  state.counters["peak_MiB"] = PeakMemoryMiB();
}
BENCHMARK(BM_BuildDrawListLargestBoard)->Unit(benchmark::kMillisecond)->Repetitions(7);

}  // namespace
