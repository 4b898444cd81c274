// Level completion: play stops, the level-complete screen shows the result, and a new best is
// saved with the moment it was set.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "board/next_level.h"
#include "board/screen_fade.h"
#include "engine/player.h"
#include "game/game.h"
#include "game/text.h"
#include "menus/fixed_place.h"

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

  MenuCreatePlaced(*MenuItem("mLevelComplete/Scores/Val"),
                   {.way = 0, .values = Values(game_scoresTotal)});
  MenuCreatePlaced(*MenuItem("mLevelComplete/Time/Val"),
                   {.way = 0, .values = Values(txtTime->text.get())});
  MenuCreatePlaced(*MenuItem("mLevelComplete/Steps/Val"),
                   {.way = 0, .values = Values(game_stepsTotal)});

  const auto pack = static_cast<size_t>(game_pack - 1);
  const auto colorIndex = static_cast<size_t>(game_colorsTotal - 2);
  const auto levelIndex = static_cast<size_t>(game_level - 1);
  const bool hasNext = NextLevel(*this).has_value();

  // Without a next level the other two buttons move up a row, each into the place of the one
  // above it.
  engine::Object& next = *MenuItem("mLevelComplete/Next");
  engine::Object& replay = *MenuItem("mLevelComplete/Replay");
  engine::Object& menu = *MenuItem("mLevelComplete/Menu");
  next.SetActive(hasNext);
  if (hasNext) MenuCreatePlaced(next);
  MenuCreatePlaced(replay, {.place = hasNext ? 0 : 1});
  MenuCreatePlaced(menu, {.place = hasNext ? 0 : 1});

  // The store decides, not this game's view of it: another game on the same store (a second
  // window, a second tab) may have set a better best since this one read it, and then that stays
  // and is what this game shows from now on.
  const int previous = saved_levels[pack][colorIndex][levelIndex][0];
  bool newBest = false;
  if (game_scoresTotal > 0) {
    const int32_t now = TimeStamp(player().clock().UtcNow());
    const std::string key = LevelKey(static_cast<int>(pack), static_cast<int>(colorIndex),
                                     static_cast<int>(levelIndex));
    // One write for both: a kill between two would leave a best dated 1970.
    const std::string scoreKey = key + "s", timeKey = key + "t";
    const engine::KeyValueStore::Entry best[] = {{scoreKey, game_scoresTotal}, {timeKey, now}};
    newBest = player().store().SetIntsIfAbove(best);
    SavesLevel(pack, colorIndex, levelIndex);
  }
  BestLine(previous, saved_levels[pack][colorIndex][levelIndex][0], newBest);

  MenuSelect("mLevelComplete");
  // The state has changed already; only the screen's drawing comes in.
  if (auto* fade = MenuItem("mLevelComplete")->Get<ScreenFade>()) fade->Restart();
  undoTurns.clear();
  hintShown.reset();
  FeedbackWin();
}

void Game::BestLine(int previous, int best, bool newBest) {
  engine::Object* first = MenuItem("mLevelComplete/Best");
  engine::Object* under = MenuItem("mLevelComplete/BestBefore");
  if (!first || !under) return;
  // The ways the scene words them: a new best or the best that stands; the best it beat or a
  // first win.
  constexpr int kNewBest = 0, kBestStands = 1, kPrevious = 0, kFirstWin = 1;
  first->SetActive(newBest || best > 0);
  under->SetActive(newBest);
  if (newBest)
    MenuCreatePlaced(*first, {.way = kNewBest});
  else if (best > 0)
    MenuCreatePlaced(*first, {.way = kBestStands, .values = Values(best)});
  if (newBest && previous > 0)
    MenuCreatePlaced(*under, {.way = kPrevious, .values = Values(previous)});
  else if (newBest)
    MenuCreatePlaced(*under, {.way = kFirstWin});
}

void ScreenFade::Restart() {
  // A fade cut short leaves its looks part-way; they are put back before they are taken.
  if (running_) Apply(1);
  faded_.clear();
  std::vector<engine::Object*> stack{&object()};
  while (!stack.empty()) {
    engine::Object* o = stack.back();
    stack.pop_back();
    if (auto* img = o->Get<engine::Image>()) faded_.push_back({&img->color, img->color->a});
    if (auto* label = o->Get<engine::Label>()) faded_.push_back({&label->color, label->color->a});
    for (size_t i = 0; i < o->childCount(); ++i) stack.push_back(&o->child(i));
  }
  time_ = 0;
  running_ = true;
  Apply(0);
}

void ScreenFade::Update() {
  if (!running_) return;
  time_ += player().deltaTime();
  const float t = std::min(time_ / kDuration, 1.0f);
  Apply(t * t * (3 - 2 * t));
  if (t >= 1) running_ = false;
}

void ScreenFade::Apply(float k) {
  for (const Faded& f : faded_) {
    engine::Color c = *f.color;
    c.a = f.alpha * k;
    *f.color = c;
  }
}

}  // namespace quorila
