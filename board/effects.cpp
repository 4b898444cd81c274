// The moments the board gives back: a glow and a buzz as a colour leaves, a wave, a sound and a
// longer buzz when the level is won.
#include "board/effects.h"

#include <algorithm>
#include <cmath>

#include "cells/cell.h"
#include "engine/player.h"
#include "game/game.h"

namespace quorila {

namespace {

BoardEffects* Effects(Game& g) {
  engine::Object* o = g.player().Find("Effects");
  return o ? o->Get<BoardEffects>() : nullptr;
}

engine::Color Lighter(engine::Color c) {
  return {c.r + (1 - c.r) * 0.55f, c.g + (1 - c.g) * 0.55f, c.b + (1 - c.b) * 0.55f, 1};
}

}  // namespace

void BoardEffects::Glow(engine::Vec3 at, engine::Color tint, float seconds, float delay) {
  // In front of the cells, behind the key cursor; shown from the next update on.
  live_.push_back({{at.x, at.y, -1.5f}, tint, 0, seconds, delay});
}

void BoardEffects::Wave(std::span<const engine::Vec3> places) {
  // Each glow waits its distance from the middle, made a time once the farthest is known.
  const size_t from = live_.size();
  float far = 0;
  for (engine::Vec3 p : places) {
    const float distance = std::sqrt(p.x * p.x + p.y * p.y);
    far = std::max(far, distance);
    Glow(p, {1, 1, 1, 1}, kFlashSeconds, distance);
  }
  for (size_t i = from; i < live_.size(); ++i)
    live_[i].delay = far > 0 ? live_[i].delay / far * kWaveSeconds : 0;
}

void BoardEffects::Clear() {
  live_.clear();
  if (auto* glows = object().Get<engine::SpriteSet>()) glows->sprites.edit().clear();
}

void BoardEffects::Update() {
  // The last frame of every glow shows nothing, so with none left nothing is shown.
  auto* glows = object().Get<engine::SpriteSet>();
  if (live_.empty() || !glows) return;
  const float dt = player().deltaTime();
  std::vector<engine::SpriteSet::Sprite>& shown = glows->sprites.edit();
  shown.clear();
  for (Live& l : live_) {
    l.time += dt;
    const float k = std::clamp((l.time - l.delay) / l.seconds, 0.0f, 1.0f);
    // Up quickly, then out slowly, growing a little as it goes.
    const float rise = std::min(k / 0.15f, 1.0f);
    engine::Color c = l.tint;
    c.a = l.time < l.delay ? 0 : 0.85f * rise * (1 - k) * (1 - k);
    if (c.a > 0) shown.push_back({l.at, c, 1 + 0.3f * k});
  }
  std::erase_if(live_, [](const Live& l) { return l.time >= l.delay + l.seconds; });
}

void Game::FeedbackLeaving(const IntList& leaving, bool first) {
  if (BoardEffects* fx = Effects(*this))
    for (int ci : leaving) {
      const auto i = static_cast<size_t>(ci);
      // In the colour the cell shows as it leaves.
      const auto* sprite = cells[i]->object().Get<engine::SpriteRenderer>();
      fx->Glow(cells[i]->pos, Lighter(sprite ? sprite->color.get() : engine::Color{1, 1, 1, 1}),
               BoardEffects::kLeaveSeconds);
    }
  if (first) Buzz(25, 0.5f);
}

void Game::FeedbackWin() {
  if (BoardEffects* fx = Effects(*this)) {
    std::vector<engine::Vec3> places;
    places.reserve(cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
      if (cellsCols[i] > 0) places.push_back(cells[i]->pos);
    fx->Wave(places);
  }
  SoundWin();
  Buzz(70, 1.0f);
}

void Game::Buzz(int ms, float strength) {
  if (game_vibration > 0 && player().haptics().CanVibrate())
    player().haptics().Vibrate(ms, strength);
}

}  // namespace quorila
