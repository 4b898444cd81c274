// Where the game's logical screen sits in a window of another shape: scaled to fit, shape kept,
// centred, with bars on the two sides it does not fill. The game always sees its own screen
// size; only the window maps in and out of it.
#pragma once

#include <algorithm>

#include "engine/math.h"

namespace quorila::sdl {

struct Letterbox {
  float scale = 1;                 // output pixels per game pixel
  float offsetX = 0, offsetY = 0;  // the game screen's top-left corner in output pixels
  int gameWidth = 0, gameHeight = 0;

  // An output pixel position (origin top-left, y down) as a game pixel position (origin
  // bottom-left, y up). Points on the bars map outside the game screen, as a finger there would.
  engine::Vec2 ToGame(float outX, float outY) const {
    return {(outX - offsetX) / scale, static_cast<float>(gameHeight) - (outY - offsetY) / scale};
  }
  engine::Vec2 ToOutput(engine::Vec2 game) const {
    return {offsetX + game.x * scale, offsetY + (static_cast<float>(gameHeight) - game.y) * scale};
  }
};

inline Letterbox FitLetterbox(int outputWidth, int outputHeight, int gameWidth, int gameHeight) {
  Letterbox box;
  box.gameWidth = gameWidth;
  box.gameHeight = gameHeight;
  if (gameWidth <= 0 || gameHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) return box;
  box.scale = std::min(static_cast<float>(outputWidth) / static_cast<float>(gameWidth),
                       static_cast<float>(outputHeight) / static_cast<float>(gameHeight));
  box.offsetX = (static_cast<float>(outputWidth) - static_cast<float>(gameWidth) * box.scale) / 2;
  box.offsetY = (static_cast<float>(outputHeight) - static_cast<float>(gameHeight) * box.scale) / 2;
  return box;
}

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
