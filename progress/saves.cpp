// Saved progress: the best result of every level, the sound, symbols and vibration settings, in
// the key-value store, mirrored in saved_levels, game_sound, game_symbols and game_vibration.
#include <algorithm>
#include <cstdint>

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
        // The game never writes a score below 0 or a time before 1970: such a value was put
        // there by something else and counts as none.
        int score = std::max(store.GetInt(key + "s", 0), 0);
        // A time stamp only belongs to a score that counts: after a reset it stays behind.
        int time = score > 0 ? std::max(store.GetInt(key + "t", 0), 0) : 0;
        saved_levels[a][b].push_back({score, time});
      }
    }
  }
}

void Game::SavesSettings() {
  engine::KeyValueStore& store = player().store();
  // A volume the settings cannot show (another program's, or a damaged file's) is taken as none,
  // and the default written over it, as on a first run.
  const int32_t sound = store.GetInt("ss", -1);
  if (sound < 0 || sound > 5) {
    game_sound = 2;
    store.SetInt("ss", 2);
  } else {
    game_sound = sound;
  }
  // Off until chosen, and off for anything but the 1 it is stored as; nothing is written for a
  // setting never touched.
  game_symbols = store.GetInt("sy", 0) == 1 ? 1 : 0;
  SymbolsShow();
  // On until turned off (stored as 0), and likewise written only once chosen.
  game_vibration = store.GetInt("vb", 1) == 0 ? 0 : 1;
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

}  // namespace quorila
