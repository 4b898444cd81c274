// The window's letterbox, and the window's own size on a display.
#pragma once

#include <algorithm>

#include "engine/letterbox.h"

namespace quorila::sdl {

using engine::FitLetterbox;
using engine::Letterbox;

// The window size for a game screen on a display: the game's shape at `fraction` of the usable
// height, narrowed when that would be wider than the same fraction of the usable width.
struct Size {
  int width = 0, height = 0;
};

inline Size FitWindow(int usableWidth, int usableHeight, int gameWidth, int gameHeight,
                      float fraction = 0.9f) {
  float aspect = static_cast<float>(gameWidth) / static_cast<float>(gameHeight);
  float h = static_cast<float>(usableHeight) * fraction;
  float w = h * aspect;
  float maxW = static_cast<float>(usableWidth) * fraction;
  if (w > maxW) {
    w = maxW;
    h = w / aspect;
  }
  return {std::max(1, static_cast<int>(w + 0.5f)), std::max(1, static_cast<int>(h + 0.5f))};
}

}  // namespace quorila::sdl
