// Where the menus' layout puts an item of a screen. The scene writes it beside the item it
// places, so that a screen is read in one place; Game::MenuCreate applies it once the screen's
// size is known. The items a screen makes as it is shown (its rows) are described there too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "game/game.h"
#include "game/sayings.h"

namespace quorila {

struct Place {
  // Which of the menus' builders sizes the item (none: the rectangle alone places it).
  enum class Builder { None, Text, Button, IconButton, LevelButton };

  Builder builder = Builder::None;
  // The builder's position and font size, fractions of the menu rectangle and of its height.
  float x = 0, y = 0, font = 0;
  int align = AlignKeep;
  // Where given, the rectangle that then replaces the builder's (x, y, x2, y2 as fractions of
  // the menu rectangle): the item's pivot goes to (x, y) and its size becomes the rectangle's,
  // the builder's font size staying.
  bool hasRect = false;
  float rx = 0, ry = 0, rx2 = 0, ry2 = 0;
  // For an item that repeats in a list or a grid: how far the next one stands, across and up.
  float dx = 0, dy = 0;
};

class FixedPlace : public engine::ComponentOf<FixedPlace>, public Place {
 public:
  // Where else the game may put it (the language's row under vibration, the buttons of the
  // level-complete screen a row up), by Fill::place from 1.
  std::vector<Place> others;
  // Placed with the other items at start-up, or only when the game fills it (the level
  // complete screen's values and buttons, the rows).
  bool onCreate = true;
};

// What the game fills a placed item with, and where among its places it goes.
struct Fill {
  int way = -1;  // which of its Sayings it reads; -1 keeps the scene's text
  std::vector<std::string> values = {};
  int across = 0, down = 0;  // steps of Place::dx and Place::dy from its place
  int place = 0;             // 0 its own place, n the nth of FixedPlace::others
};

// One kind of item a screen makes as it is shown: named by its word and a number ("PackName3"),
// a copy of its template under the screen or a holder of it, placed from its first place by
// steps, and saying what its ways say.
struct Row {
  std::string word;
  engine::Object* prefab = nullptr;
  std::string holder;  // below the screen; empty for the screen itself
  Place place;
  std::vector<Saying> ways = {};
};

class Rows : public engine::ComponentOf<Rows> {
 public:
  std::vector<Row> rows;
  const Row* Find(std::string_view word) const {
    for (const Row& r : rows)
      if (r.word == word) return &r;
    return nullptr;
  }
};

}  // namespace quorila
