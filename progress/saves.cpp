// Saved progress: the best result of every level, the sound, symbols and vibration settings, in
// the key-value store, mirrored in saved_levels, game_sound, game_symbols and game_vibration.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/player.h"
#include "game/game.h"
#include "game/languages.h"

namespace quorila {

namespace {

// A level key with one letter after it, built where it is used: the save path reads two keys
// for every level of every pack, and strings put together piece by piece cost more than the
// reads themselves.
class KeyBuffer {
 public:
  KeyBuffer(int packIndex, int colorIndex, int levelIndex) {
    char* p = text_;
    *p++ = 'p';
    p = std::to_chars(p, End(), packIndex).ptr;
    *p++ = 'c';
    p = std::to_chars(p, End(), colorIndex).ptr;
    *p++ = 'l';
    p = std::to_chars(p, End(), levelIndex).ptr;
    size_ = static_cast<size_t>(p - text_);
  }
  std::string_view Key() const { return {text_, size_}; }
  std::string_view With(char suffix) {
    text_[size_] = suffix;
    return {text_, size_ + 1};
  }

 private:
  // Three ints of up to 11 characters each, three letters and the suffix.
  char* End() { return text_ + sizeof text_ - 1; }
  char text_[3 * 11 + 4];
  size_t size_ = 0;
};

}  // namespace

std::string LevelKey(int packIndex, int colorIndex, int levelIndex) {
  return std::string(KeyBuffer(packIndex, colorIndex, levelIndex).Key());
}

namespace {

// One level's best and its time stamp as the store holds them.
void ReadBest(engine::KeyValueStore& store, KeyBuffer key, IntList& saved) {
  // The game never writes a score below 0 or a time before 1970: such a value was put there by
  // something else and counts as none.
  const int score = std::max(store.GetInt(key.With('s'), 0), 0);
  // A time stamp only belongs to a score that counts: after a reset it stays behind.
  const int time = score > 0 ? std::max(store.GetInt(key.With('t'), 0), 0) : 0;
  saved.assign({score, time});
}

}  // namespace

void Game::SavesLevels() {
  engine::KeyValueStore& store = player().store();
  // Refilled in place: the lists already have their shape unless the catalogue changed.
  saved_levels.resize(levels.size());
  for (size_t a = 0; a < levels.size(); ++a) {
    saved_levels[a].resize(levels[a].size());
    for (size_t b = 0; b < levels[a].size(); ++b) {
      IntList2& saved = saved_levels[a][b];
      saved.resize(levels[a][b].size());
      for (size_t c = 0; c < levels[a][b].size(); ++c)
        ReadBest(store, {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)}, saved[c]);
    }
  }
}

void Game::SavesLevel(size_t pack, size_t colorIndex, size_t levelIndex) {
  ReadBest(player().store(),
           {static_cast<int>(pack), static_cast<int>(colorIndex), static_cast<int>(levelIndex)},
           saved_levels[pack][colorIndex][levelIndex]);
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
  // Automatic until chosen, and for a language the game does not ship.
  const int language = store.GetInt("la", 0);
  game_language = LanguageOfSetting(language) ? language : 0;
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
              KeyBuffer(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)).With('s'),
              0);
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
