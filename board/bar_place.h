// Where an item of the status bar stands. The scene writes it beside the item, so the bar is read
// in one place; the board's layout applies it once it knows the bar's rectangle, which depends on
// the board's shape.
#pragma once

#include "engine/object.h"

namespace quorila {

class BarPlace : public engine::ComponentOf<BarPlace> {
 public:
  // The bar's lower row, whose height sizes the pictures: the total and the clock fill it.
  static constexpr float kRow = 0.34f;

  // The item's rectangle, fractions of the bar's width and height; its reference point goes to
  // the rectangle's lower-left corner.
  float x = 0, y = 0, x2 = 1, y2 = 1;
  // A text's font size, a fraction of the bar's height.
  float font = 0;
  // A square picture instead: its side, and how far it is raised off (x, y), in rows.
  float side = 0, raise = 0;
  // A dividing line: the rectangle's width, one pixel high.
  bool hairline = false;
};

}  // namespace quorila
