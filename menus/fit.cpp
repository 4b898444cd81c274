/*
 * Picks font sizes by measuring text, between the size asked for and a floor below it. FitFontSize
 * handles a single line, in a width such as RoomAt gives, and FitParagraph wrapped text in a box.
 */
#include "menus/fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorila {

namespace {

int Floor(int fs) {
  return std::max(1, static_cast<int>(std::ceil(static_cast<float>(fs) * kFitFloor)));
}

}  // namespace

int FitFontSize(const engine::Label& label, int fs, float pad, float room) {
  const engine::Font& font = label.font();
  // A width is proportional to the size, so one measurement gives the size that fits.
  auto width = [&](int size) {
    return font.MeasureWidth(label.text, static_cast<float>(size)) + pad * static_cast<float>(size);
  };
  if (width(fs) <= room + 1e-3f) return fs;
  const float perPixel = width(fs) / static_cast<float>(fs);
  // Width 240 at size 24 in a room of 200 gives 20; the loop then steps down past any rounding. A
  // room of 100 gives 10, which the clamp raises to the floor, 15.
  int fitted = static_cast<int>(room / perPixel);
  while (fitted > 1 && width(fitted) > room + 1e-3f) --fitted;
  return std::clamp(fitted, Floor(fs), fs);
}

float RoomAt(float left, float right, float x, float pivotX) {
  constexpr float kAny = std::numeric_limits<float>::max();
  // A pivot of 0.5 at x = 30 in a span from 0 to 100 allows the smaller of 60 and 140.
  const float toLeft = pivotX > 0 ? (x - left) / pivotX : kAny;
  const float toRight = pivotX < 1 ? (right - x) / (1 - pivotX) : kAny;
  return std::max(0.0f, std::min(toLeft, toRight));
}

int FitParagraph(const engine::Label& label, int fs, engine::Vec2 box) {
  if (label.textId.empty() || label.textId == label.text) return fs;
  const engine::Font& font = label.font();
  auto layout = [&](const std::string& text, int size) {
    return engine::LayOutText(font, text, static_cast<float>(size), box.x, box.y, label.hAlign,
                              label.vAlign, true);
  };
  const int lines = layout(label.textId, fs).lines;
  int size = fs;
  // The floor itself is returned without being measured.
  for (const int floor = Floor(fs); size > floor; --size) {
    engine::TextLayout l = layout(label.text, size);
    if (l.lines <= lines && l.width <= box.x + 1e-3f) break;
  }
  return size;
}

}  // namespace quorila
