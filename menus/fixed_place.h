// Where the menus' layout puts an item of a fixed screen. The scene writes it beside the item it
// places, so that a screen is read in one place; Game::MenuCreate applies it once the screen's
// size is known.
#pragma once

#include "engine/object.h"
#include "game/game.h"

namespace quorila {

class FixedPlace : public engine::ComponentOf<FixedPlace> {
 public:
  // Which of the menus' builders sizes the item (none: the rectangle alone places it).
  enum class Builder { None, Text, Button, IconButton };

  Builder builder = Builder::None;
  // The builder's position and font size, fractions of the menu rectangle and of its height.
  float x = 0, y = 0, font = 0;
  int align = AlignKeep;
  // Where given, the rectangle that then replaces the builder's (x, y, x2, y2 as fractions of
  // the menu rectangle): the item's pivot goes to (x, y) and its size becomes the rectangle's,
  // the builder's font size staying.
  bool hasRect = false;
  float rx = 0, ry = 0, rx2 = 0, ry2 = 0;
  // Placed with the other items at start-up, or only when the game fills it (the level
  // complete screen's values and buttons).
  bool onCreate = true;
};

}  // namespace quorila
