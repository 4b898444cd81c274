/*
 * Steps the player and hands out its draw list only when the version moved or the screen went
 * stale.
 */
#include "engine/frame_loop.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FrameLoop::Frame(float dt, FrameTime kind) {
  // Clamp would let NaN through.
  if (kind == FrameTime::Measured) dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, kLongestFrame) : 0;
  player_.Frame(dt);
}

const DrawList* FrameLoop::ToPresent() {
  const uint64_t version = player_.drawListVersion();
  if (!stale_ && version == shown_) return nullptr;
  stale_ = false;
  shown_ = version;
  return &player_.drawList();
}

}  // namespace engine
