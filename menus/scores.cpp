// The best results: up to nine completed levels, best score first, each with the local date of
// the result, the level it was set on and its points. Rebuilt from the saved results on every
// visit.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/clock.h"
#include "engine/player.h"
#include "game/game.h"
#include "game/text.h"
#include "menus/fixed_place.h"

namespace quorila {

namespace {

constexpr int kRows = 9;

}  // namespace

void Game::MenuScores() {
  engine::Object& items = *MenuItem("mScores/ScoresItems");
  for (size_t i = 0; i < items.childCount(); ++i) player().Destroy(items.child(i));

  const engine::Clock& clock = player().clock();
  const auto nowUtc = static_cast<int64_t>(clock.UtcNow());
  // Local time now, in the clock's whole seconds; every result is shown at the device's current
  // offset, also one saved under another.
  const int64_t localNow = nowUtc + clock.LocalOffsetSeconds();

  using Result = std::pair<int, int>;  // score, then time stamp for equal scores
  Result above{0, 0};
  int rows = 0;
  for (int i = 0; i < kRows; ++i) {
    Result kept{0, 0};
    int ka = 0, kb = 0, kc = 0;
    for (size_t a = 0; a < levels.size(); ++a)
      for (size_t b = 0; b < levels[a].size(); ++b)
        for (size_t c = 0; c < levels[a][b].size(); ++c) {
          const IntList& saved = saved_levels[a][b][c];
          Result r{saved[0], saved[1]};
          // Strictly below the row above, so a result equal to a listed one is never repeated.
          if (r > kept && (i == 0 || r < above)) {
            kept = r;
            ka = static_cast<int>(a);
            kb = static_cast<int>(b);
            kc = static_cast<int>(c);
          }
        }
    if (kept.first == 0) break;
    above = kept;
    rows = i + 1;

    const std::string n = std::to_string(i);
    const int64_t when = localNow + (static_cast<int64_t>(kept.second) - nowUtc);
    MenuCreatePlaced(MenuRow("mScores", "Date", n), {.way = 0, .values = Values(when), .down = i});
    MenuCreatePlaced(
        MenuRow("mScores", "Level", n),
        {.way = 0, .values = Values(packs[ka][0], packs[ka][1], kb + 2, kc + 1), .down = i});
    MenuCreatePlaced(MenuRow("mScores", "Scores", n),
                     {.way = 0, .values = Values(kept.first), .down = i});
  }

  ScoresStatistics(rows);
  MenuSelect("mScores");
}

void Game::ScoresStatistics(int rows) {
  engine::Object* line = MenuItem("mScores/Statistics");
  if (!line) return;
  int won = 0, all = 0;
  int64_t points = 0;
  for (const auto& pack : saved_levels)
    for (const auto& colors : pack)
      for (const auto& level : colors) {
        ++all;
        if (level[0] > 0) {
          ++won;
          points += level[0];
        }
      }
  // Where the next row would stand, below the list; a full list reaches the foot of the screen,
  // so then the line goes in the narrow gap between the title and the first row.
  MenuCreatePlaced(*line, {.way = 0,
                           .values = Values(won, all, points),
                           .down = rows < kRows ? rows : 0,
                           .place = rows < kRows ? 0 : 1});
}

}  // namespace quorila
