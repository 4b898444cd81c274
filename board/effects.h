// Effects laid over the board: a glow on the cells of a colour as it leaves, and a wave across
// a won board. They are drawn over the cells and only for a moment; they change nothing of the
// game and take no part in its timing, so a game plays the same with or without them.
#pragma once

#include <span>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/widgets.h"

namespace quorila {

class BoardEffects : public engine::ComponentOf<BoardEffects> {
 public:
  static constexpr float kLeaveSeconds = 0.45f;
  static constexpr float kWaveSeconds = 0.5f;   // for the wave to cross the board
  static constexpr float kFlashSeconds = 0.4f;  // for one cell of the wave

  // A glow on one cell, starting after `delay` seconds. The glows are the sprites of the
  // SpriteSet beside this component, which stays at the world's origin: a glow starts
  // hundreds at a time, and costs no object of its own.
  void Glow(engine::Vec3 at, engine::Color tint, float seconds, float delay = 0);
  // A white flash on each place, from the middle of the board outwards.
  void Wave(std::span<const engine::Vec3> places);
  void Clear();
  bool running() const { return !live_.empty(); }
  void Update() override;

 private:
  struct Live {
    engine::Vec3 at;
    engine::Color tint;
    float time, seconds, delay;
  };
  std::vector<Live> live_;
};

}  // namespace quorila
