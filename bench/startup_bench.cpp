// Start-up: the scene built, the catalogue made, the store loaded, every menu laid out, and the
// first intro frame run; and the whole way from the font file to the first frame planned for a
// backend, which is what a page or a window waits for before it shows anything.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/session.h"
#include "bench_session.h"
#include "engine/font.h"
#include "engine/letterbox.h"
#include "engine/prepared_pictures.h"
#include "engine/render_plan.h"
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

namespace quorila::bench {

// A game as a page or a window holds it once it has shown its first frame.
struct Shown {
  std::unique_ptr<Session> session;
  std::unique_ptr<engine::DrawAssets> assets;
  engine::RenderPlan plan;
};

// The game's frame planned on its whole screen, as a backend would: every picture and glyph
// in it painted and prepared. Only the upload to a GPU is left out.
void Plan(Shown& shown) {
  engine::Player& player = shown.session->player();
  const int w = player.screenWidth(), h = player.screenHeight();
  engine::PlanFrame(player.drawList(), engine::FitLetterbox(w, h, w, h), w, h, *shown.assets, {},
                    shown.plan);
}

// The font read as the page reads it, the game started as the page and the window start it
// (a picture is painted after the frame that first asks for it), and its first frame run and
// planned. Not inlined, so that callgrind counts it as one call (bench/instructions.sh).
[[gnu::noinline]] void StartToFirstFrame(const std::string& fontPath, Shown& shown) {
  SessionConfig config;
  config.seed = 1;
  config.fonts = std::make_shared<const engine::FontSet>(engine::LoadFonts(fontPath, nullptr));
  config.store = engine::MakeMemoryStore();
  shown.session = std::make_unique<Session>(std::move(config));
  shown.session->UseRecordingJava();
  shown.session->Start();
  engine::Player& player = shown.session->player();
  player.pictures().DeferPainting();
  shown.assets = std::make_unique<engine::DrawAssets>(player.pictures());
  shown.session->Frames(1);
  Plan(shown);
}

// The frame after: what the first one asked for (the intro's logo) painted, then planned.
[[gnu::noinline]] void SecondFrame(Shown& shown) {
  shown.session->player().pictures().PaintWanted();
  shown.session->Frames(1);
  Plan(shown);
}

namespace {

void BM_StartAndTheFirstTwoFrames(benchmark::State& state) {
  auto fonts = processFonts.Get("", nullptr);
  if (!fonts) {
    state.SkipWithError("no font installed");
    return;
  }
  const std::string path = fonts->regular->path();
  for (auto _ : state) {
    Shown shown;
    StartToFirstFrame(path, shown);
    SecondFrame(shown);
    benchmark::DoNotOptimize(shown.plan.quads.data());
  }
}
BENCHMARK(BM_StartAndTheFirstTwoFrames)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace quorila::bench
