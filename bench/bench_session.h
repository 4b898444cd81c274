// A started game for the benchmarks: the real scene on a chosen screen, an in-memory store and
// the recording stand-ins for the Java classes.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "app/fonts.h"
#include "app/session.h"
#include "engine/random.h"
#include "engine/store.h"
#include "game/game.h"

namespace quorila::bench {

// The benchmark process's fonts: loaded by the first session, shared by all the others.
inline FontCache processFonts;

// Null when no font is installed. `random` replaces the generator seeded with 1.
inline std::unique_ptr<Session> StartedSession(int width, int height,
                                               std::unique_ptr<engine::Random> random = nullptr) {
  auto fonts = processFonts.Get("", nullptr);
  if (!fonts) return nullptr;
  SessionConfig config;
  config.screenWidth = width;
  config.screenHeight = height;
  config.seed = 1;
  config.random = std::move(random);
  config.fonts = fonts;
  config.store = engine::MakeMemoryStore();
  auto session = std::make_unique<Session>(std::move(config));
  session->UseRecordingJava();
  session->Start();
  return session;
}

// The largest board (pack 9, 8 colours, level 1: 21 x 39) on the 1080 x 2520 screen it is made
// for, every cell grown in. Null when no font is installed.
inline std::unique_ptr<Session> LargestBoardSession() {
  auto session = StartedSession(1080, 2520);
  if (!session) return nullptr;
  session->Frames(1, 4.6f);  // past the intro
  session->Frames(30);
  Game& g = session->game();
  g.MenuSelect("");
  g.game_pack = 9;
  g.game_colorsTotal = 8;
  g.game_level = 1;
  g.state = StateCreate;
  session->Frames(2);
  session->Frames(120);
  return session;
}

// Boards from pack 9's up to the largest a screen could fit, for a cost per cell.
inline void BoardSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h"})
      ->Args({21, 39})
      ->Args({29, 55})
      ->Args({39, 73})
      ->Args({49, 93})
      ->Args({59, 111});
}

}  // namespace quorila::bench
