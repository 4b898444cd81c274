// Where the game's logical screen sits in a window or canvas of another shape: scaled to fit,
// shape kept, centred, with bars on the two sides it does not fill. The game always sees its own
// screen size; only the backend maps in and out of it.
#pragma once

#include <algorithm>

#include "engine/math.h"

namespace engine {

struct Letterbox {
  float scale = 1;                 // output pixels per game pixel
  float offsetX = 0, offsetY = 0;  // the game screen's top-left corner in output pixels
  int gameWidth = 0, gameHeight = 0;

  // An output pixel position (origin top-left, y down) as a game pixel position (origin
  // bottom-left, y up). Points on the bars map outside the game screen, as a finger there would.
  Vec2 ToGame(float outX, float outY) const {
    return {(outX - offsetX) / scale, static_cast<float>(gameHeight) - (outY - offsetY) / scale};
  }
  Vec2 ToOutput(Vec2 game) const {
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

}  // namespace engine
