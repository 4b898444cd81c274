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
  engine::Object* o = nullptr;
  if (!idle_.empty()) {
    o = idle_.back();
    idle_.pop_back();
  } else {
    o = &object().AddChild("Glow");
    auto& sprite = o->Add<engine::SpriteRenderer>();
    sprite.picture = "hex_glow";
    sprite.size = {2.0f / 0.866f, 2.0f};
  }
  // In front of the cells, behind the key cursor.
  o->SetPosition({at.x, at.y, -1.5f});
  auto* sprite = o->Get<engine::SpriteRenderer>();
  sprite->color = {tint.r, tint.g, tint.b, 0};
  sprite->scale = 1;
  o->SetActive(true);
  live_.push_back({o, tint, 0, seconds, delay});
}

void BoardEffects::Clear() {
  for (Live& l : live_) {
    l.object->SetActive(false);
    idle_.push_back(l.object);
  }
  live_.clear();
}

void BoardEffects::Update() {
  const float dt = player().deltaTime();
  for (Live& l : live_) {
    l.time += dt;
    const float k = std::clamp((l.time - l.delay) / l.seconds, 0.0f, 1.0f);
    auto* sprite = l.object->Get<engine::SpriteRenderer>();
    // Up quickly, then out slowly, growing a little as it goes.
    const float rise = std::min(k / 0.15f, 1.0f);
    engine::Color c = l.tint;
    c.a = l.time < l.delay ? 0 : 0.85f * rise * (1 - k) * (1 - k);
    sprite->color = c;
    sprite->scale = 1 + 0.3f * k;
  }
  std::erase_if(live_, [this](const Live& l) {
    if (l.time < l.delay + l.seconds) return false;
    l.object->SetActive(false);
    idle_.push_back(l.object);
    return true;
  });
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
    // From the middle of the board outwards.
    float far = 0;
    for (size_t i = 0; i < cells.size(); ++i)
      if (cellsCols[i] > 0) {
        engine::Vec3 p = cells[i]->pos;
        far = std::max(far, std::hypot(p.x, p.y));
      }
    for (size_t i = 0; i < cells.size(); ++i) {
      if (cellsCols[i] <= 0) continue;
      engine::Vec3 p = cells[i]->pos;
      const float delay = far > 0 ? std::hypot(p.x, p.y) / far * BoardEffects::kWaveSeconds : 0;
      fx->Glow(p, {1, 1, 1, 1}, BoardEffects::kFlashSeconds, delay);
    }
  }
  SoundWin();
  Buzz(70, 1.0f);
}

void Game::Buzz(int ms, float strength) {
  if (game_vibration > 0 && player().haptics().CanVibrate())
    player().haptics().Vibrate(ms, strength);
}

}  // namespace quorila
