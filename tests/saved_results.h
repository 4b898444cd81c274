// Saved results written into a fresh store before the game starts, so that the start-up load
// sees them as it would after earlier runs.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/store.h"
#include "fixture.h"

namespace quorila::testing {

// A best result, with pack, colour count and level numbered as the menus show them.
struct SavedResult {
  int pack, colors, level;
  int score;
  int time = static_cast<int>(kTestNow) - 86400;
};

// Written out by hand rather than through the game's own key function, so that a test of the
// format does not lean on the code it checks.
inline std::string KeyOf(int pack, int colors, int level) {
  return "p" + std::to_string(pack - 1) + "c" + std::to_string(colors - 2) + "l" +
         std::to_string(level - 1);
}

inline std::unique_ptr<engine::KeyValueStore> StoreWith(const std::vector<SavedResult>& results,
                                                        std::optional<int> sound = {}) {
  auto store = engine::MakeMemoryStore();
  for (const SavedResult& r : results) {
    store->SetInt(KeyOf(r.pack, r.colors, r.level) + "s", r.score);
    store->SetInt(KeyOf(r.pack, r.colors, r.level) + "t", r.time);
  }
  if (sound) store->SetInt("ss", *sound);
  return store;
}

}  // namespace quorila::testing
