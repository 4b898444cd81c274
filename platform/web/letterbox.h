// Where the game's logical screen sits on the canvas: scaled to fit, shape kept, centred. The
// game always sees its own screen size; only the page maps in and out of it.
#pragma once

#include <algorithm>

#include "engine/math.h"

namespace quorila::web {

struct Letterbox {
  float scale = 1;                 // canvas pixels per game pixel
  float offsetX = 0, offsetY = 0;  // the game screen's top-left corner on the canvas
  int gameWidth = 0, gameHeight = 0;

  // A canvas pixel position (origin top-left, y down) as a game pixel position (origin
  // bottom-left, y up).
  engine::Vec2 ToGame(float x, float y) const {
    return {(x - offsetX) / scale, static_cast<float>(gameHeight) - (y - offsetY) / scale};
  }
  engine::Vec2 ToCanvas(engine::Vec2 game) const {
    return {offsetX + game.x * scale, offsetY + (static_cast<float>(gameHeight) - game.y) * scale};
  }
};

inline Letterbox FitLetterbox(int canvasWidth, int canvasHeight, int gameWidth, int gameHeight) {
  Letterbox box;
  box.gameWidth = gameWidth;
  box.gameHeight = gameHeight;
  if (gameWidth <= 0 || gameHeight <= 0 || canvasWidth <= 0 || canvasHeight <= 0) return box;
  box.scale = std::min(static_cast<float>(canvasWidth) / static_cast<float>(gameWidth),
                       static_cast<float>(canvasHeight) / static_cast<float>(gameHeight));
  box.offsetX = (static_cast<float>(canvasWidth) - static_cast<float>(gameWidth) * box.scale) / 2;
  box.offsetY = (static_cast<float>(canvasHeight) - static_cast<float>(gameHeight) * box.scale) / 2;
  return box;
}

}  // namespace quorila::web
