// Level completion: play stops, the level-complete screen shows the result, and a new best is
// saved with the moment it was set.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "board/next_level.h"
#include "engine/player.h"
#include "game/game.h"
#include "game/palette.h"

namespace quorila {

namespace {

// Seconds since 1970 as the store's signed 32-bit value. Past 2038 the largest value is kept
// rather than a wrapped negative one, which would sort the result before every other.
int32_t TimeStamp(double utc) {
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  if (std::isnan(utc)) return 0;
  double t = std::trunc(utc);
  if (t >= kMax) return std::numeric_limits<int32_t>::max();
  if (t <= kMin) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(t);
}

}  // namespace

std::optional<PackLevel> NextLevel(const Game& g) {
  const IntList3& pack = g.levels[static_cast<size_t>(g.game_pack - 1)];
  const IntList2& sameCount = pack[static_cast<size_t>(g.game_colorsTotal - 2)];
  if (static_cast<size_t>(g.game_level) < sameCount.size())
    return PackLevel{g.game_colorsTotal, g.game_level + 1};
  if (static_cast<size_t>(g.game_colorsTotal - 1) < pack.size())
    return PackLevel{g.game_colorsTotal + 1, 1};
  return std::nullopt;
}

void Game::LevelOk() {
  state = StateIdle;
  StateScores(true);

  MenuCreateText("mLevelComplete/Scores/Val", 0.56f, 0.69f, 0.047f,
                 std::to_string(game_scoresTotal), AlignLeft, kKeep);
  MenuCreateText("mLevelComplete/Time/Val", 0.56f, 0.61f, 0.047f, txtTime->text, AlignLeft, kKeep);
  MenuCreateText("mLevelComplete/Steps/Val", 0.56f, 0.53f, 0.047f, std::to_string(game_stepsTotal),
                 AlignLeft, kKeep);

  const auto pack = static_cast<size_t>(game_pack - 1);
  const auto colorIndex = static_cast<size_t>(game_colorsTotal - 2);
  const auto levelIndex = static_cast<size_t>(game_level - 1);
  const bool hasNext = NextLevel(*this).has_value();

  // Without a next level the other two buttons move up a row.
  MenuItem("mLevelComplete/Next")->SetActive(hasNext);
  if (hasNext) MenuCreateButton("mLevelComplete/Next", 0.5f, 0.35f, 0.06f, "", AlignKeep, kKeep);
  MenuCreateButton("mLevelComplete/Replay", 0.5f, hasNext ? 0.25f : 0.35f, 0.06f, "", AlignKeep,
                   kKeep);
  MenuCreateButton("mLevelComplete/Menu", 0.5f, hasNext ? 0.15f : 0.25f, 0.06f, "", AlignKeep,
                   kKeep);

  IntList& saved = saved_levels[pack][colorIndex][levelIndex];
  if (game_scoresTotal > saved[0]) {
    const int32_t now = TimeStamp(player().clock().UtcNow());
    saved[0] = game_scoresTotal;
    saved[1] = now;
    const std::string key = LevelKey(static_cast<int>(pack), static_cast<int>(colorIndex),
                                     static_cast<int>(levelIndex));
    // One write for both: a kill between two would leave a best dated 1970.
    const std::string scoreKey = key + "s", timeKey = key + "t";
    const engine::KeyValueStore::Entry best[] = {{scoreKey, game_scoresTotal}, {timeKey, now}};
    player().store().SetInts(best);
  }

  MenuSelect("mLevelComplete");
}

}  // namespace quorila
