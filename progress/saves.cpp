// Saved progress: the best result of every level, the sound, symbols and vibration settings, in
// the key-value store, mirrored in saved_levels, game_sound, game_symbols and game_vibration.
#include "engine/player.h"
#include "game/game.h"

namespace quorila {

std::string LevelKey(int packIndex, int colorIndex, int levelIndex) {
  return "p" + std::to_string(packIndex) + "c" + std::to_string(colorIndex) + "l" +
         std::to_string(levelIndex);
}

void Game::SavesLevels() {
  engine::KeyValueStore& store = player().store();
  saved_levels.clear();
  for (size_t a = 0; a < levels.size(); ++a) {
    saved_levels.emplace_back();
    for (size_t b = 0; b < levels[a].size(); ++b) {
      saved_levels[a].emplace_back();
      for (size_t c = 0; c < levels[a][b].size(); ++c) {
        std::string key = LevelKey(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c));
        int score = 0, time = 0;
        if (store.HasKey(key + "s")) score = store.GetInt(key + "s");
        // A time stamp only belongs to a score that counts: after a reset it stays behind.
        if (score > 0 && store.HasKey(key + "t")) time = store.GetInt(key + "t");
        saved_levels[a][b].push_back({score, time});
      }
    }
  }
}

void Game::SavesSettings() {
  engine::KeyValueStore& store = player().store();
  if (!store.HasKey("ss")) {
    game_sound = 2;
    store.SetInt("ss", 2);
  } else {
    game_sound = store.GetInt("ss");
  }
  // Off until chosen; nothing is written for a setting never touched.
  game_symbols = store.GetInt("sy", 0) > 0 ? 1 : 0;
  SymbolsShow();
  // On until turned off, and likewise written only once chosen.
  game_vibration = store.GetInt("vb", 1) > 0 ? 1 : 0;
}

void Game::SavesLevelsClear() {
  engine::KeyValueStore& store = player().store();
  for (size_t a = 0; a < levels.size(); ++a)
    for (size_t b = 0; b < levels[a].size(); ++b)
      for (size_t c = 0; c < levels[a][b].size(); ++c)
        if (saved_levels[a][b][c][0] > 0)
          store.SetInt(
              LevelKey(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)) + "s", 0);
}

bool Game::CheckProgress() const {
  for (const auto& pack : saved_levels)
    for (const auto& colors : pack)
      for (const auto& level : colors)
        if (level[0] > 0) return true;
  return false;
}

void Game::MenuReset() {
  SavesLevelsClear();
  SavesLevels();
  MenuSettings();
}

int Game::SavesGet(const std::string& name) {
  return player().store().GetInt(name, 0);
}

void Game::SavesSet(const std::string& name, int val) {
  player().store().SetInt(name, val);
}

}  // namespace quorila
