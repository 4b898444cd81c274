#include "engine/frame_loop.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FrameLoop::Frame(float dt, FrameTime kind) {
  if (kind == FrameTime::Measured) dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, kLongestFrame) : 0;
  player_.Frame(dt);
}

std::optional<DrawList> FrameLoop::ToPresent() {
  DrawList list = player_.BuildDrawList();
  if (!stale_ && list == shown_) return std::nullopt;
  stale_ = false;
  shown_ = list;
  return list;
}

}  // namespace engine
