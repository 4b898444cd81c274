// What a backend draws for one frame, already in screen pixels (origin bottom-left, y up):
// world sprites projected through the camera, then the UI in tree order, then the immediate-mode
// overlay. A backend only turns these into pixels; every layout decision is made before.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/font.h"
#include "engine/math.h"

namespace engine {

// A picture stretched over a quad; corners in order bottom-left, bottom-right, top-right,
// top-left of the picture. An empty picture name fills the quad with the colour.
struct DrawQuad {
  std::string picture;
  Vec2 corners[4];
  Color color;
  friend bool operator==(const DrawQuad&, const DrawQuad&) = default;
};

// A run of glyphs of one face and size; positions are relative to `origin` (screen pixels, the
// bottom-left of the label's box). Nothing clips the glyphs to that box.
struct DrawText {
  const Font* font = nullptr;
  float size = 0;
  Color color;
  Vec2 origin;
  std::vector<PlacedGlyph> glyphs;
  friend bool operator==(const DrawText&, const DrawText&) = default;
};

using DrawCommand = std::variant<DrawQuad, DrawText>;

struct DrawList {
  int screenWidth = 0, screenHeight = 0;
  Color clear{0, 0, 0, 1};
  std::vector<DrawCommand> commands;
  // Equal lists draw equal pixels, which lets a window skip a frame that changes nothing.
  friend bool operator==(const DrawList&, const DrawList&) = default;
};

}  // namespace engine
