// A started game for the benchmarks: the real scene on a chosen screen, an in-memory store and
// the recording stand-ins for the Java classes.
#pragma once

#include <memory>

#include "app/fonts.h"
#include "app/session.h"
#include "engine/random.h"
#include "engine/store.h"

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

}  // namespace quorila::bench
