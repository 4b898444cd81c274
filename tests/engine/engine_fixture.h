// A bare player with no scene: for the engine's own tests.
#pragma once

#include <memory>

#include "engine/clock.h"
#include "engine/player.h"
#include "engine/store.h"

namespace engine::testing {

inline std::unique_ptr<Player> MakeBarePlayer(int w = 1080, int h = 1920) {
  PlayerServices s;
  s.random = std::make_unique<Pcg32Random>(7);
  s.store = MakeMemoryStore();
  s.clock = std::make_unique<FixedClock>(0, 0);
  s.urls = std::make_unique<RecordingUrlOpener>();
  s.fonts = std::make_shared<FontSet>();
  return std::make_unique<Player>(w, h, "test", std::move(s));
}

}  // namespace engine::testing
