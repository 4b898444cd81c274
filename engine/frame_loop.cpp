#include "engine/frame_loop.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

void FrameLoop::Frame(float dt, FrameTime kind) {
  if (kind == FrameTime::Measured) dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, kLongestFrame) : 0;
  player_.Frame(dt);
}

const DrawList* FrameLoop::ToPresent() {
  DrawList list = player_.BuildDrawList();
  if (!stale_ && list == shown_) return nullptr;
  stale_ = false;
  shown_ = std::move(list);
  return &shown_;
}

}  // namespace engine
