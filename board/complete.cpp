// Level completion: play stops, the level-complete screen shows the result, and a new best is
// saved with the moment it was set.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/player.h"
#include "game/game.h"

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

void Game::LevelOk() {
  state = StateIdle;
  StateScores(true);

  const engine::Color keep{0, 0, 0, 0};
  MenuCreateText("mLevelComplete/Scores/Val", 0.56f, 0.69f, 0.047f,
                 std::to_string(game_scoresTotal), 1, keep);
  MenuCreateText("mLevelComplete/Time/Val", 0.56f, 0.61f, 0.047f, txtTime->text, 1, keep);
  MenuCreateText("mLevelComplete/Steps/Val", 0.56f, 0.53f, 0.047f, std::to_string(game_stepsTotal),
                 1, keep);

  const auto pack = static_cast<size_t>(game_pack - 1);
  const auto colorIndex = static_cast<size_t>(game_colorsTotal - 2);
  const auto levelIndex = static_cast<size_t>(game_level - 1);
  const bool hasNext = static_cast<size_t>(game_level) < levels[pack][colorIndex].size() ||
                       static_cast<size_t>(game_colorsTotal - 1) < levels[pack].size();

  // Without a next level the other two buttons move up a row.
  MenuItem("mLevelComplete/Next")->SetActive(hasNext);
  if (hasNext) MenuCreateButton("mLevelComplete/Next", 0.5f, 0.35f, 0.06f, "", 0, keep);
  MenuCreateButton("mLevelComplete/Replay", 0.5f, hasNext ? 0.25f : 0.35f, 0.06f, "", 0, keep);
  MenuCreateButton("mLevelComplete/Menu", 0.5f, hasNext ? 0.15f : 0.25f, 0.06f, "", 0, keep);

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
