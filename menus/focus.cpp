// The menus by keys or gamepad: a focus that the arrows move to the nearest button that way,
// Tab moves through the screen's buttons in order, and Enter or Space presses as a click does.
// Also the placing of the two markers, the focus outline and the board cursor.
#include <algorithm>
#include <cmath>
#include <limits>

#include "cells/cell.h"
#include "engine/player.h"
#include "engine/widgets.h"
#include "game/game.h"

namespace quorila {

namespace {

engine::Vec2 Centre(const engine::Object& o) {
  engine::Rect r = o.ScreenRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// The button an arrow leads to: the nearest one that way, straying sideways costing double,
// so that a column or a row is followed before a diagonal. -1 when there is none.
int Nearest(const std::vector<engine::Object*>& buttons, int from, engine::Vec2 dir) {
  const engine::Vec2 at = Centre(*buttons[static_cast<size_t>(from)]);
  int best = -1;
  float bestScore = std::numeric_limits<float>::max();
  for (size_t i = 0; i < buttons.size(); ++i) {
    engine::Vec2 c = Centre(*buttons[i]);
    float vx = c.x - at.x, vy = c.y - at.y;
    float along = vx * dir.x + vy * dir.y;
    float aside = std::abs(vx * dir.y - vy * dir.x);
    if (along < 1) continue;
    float score = along + 2 * aside;
    if (score < bestScore) {
      bestScore = score;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Where the focus starts on a screen: its first button other than the way back.
int FirstFocus(const std::vector<engine::Object*>& buttons) {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]->name() != "Back") return static_cast<int>(i);
  return buttons.empty() ? -1 : 0;
}

// A screen that has changed since the focus was placed starts again from its first button.
void FocusFollowScreen(Game& g, const std::vector<engine::Object*>& buttons) {
  const std::string menu = g.activeMenu.value_or("");
  if (menu != g.keyFocusMenu || g.keyFocus >= static_cast<int>(buttons.size()) || g.keyFocus < 0) {
    g.keyFocusMenu = menu;
    g.keyFocus = FirstFocus(buttons);
  }
}

engine::Rect Clip(engine::Rect a, engine::Rect b) {
  float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  float x2 = std::min(a.x + a.width, b.x + b.width), y2 = std::min(a.y + a.height, b.y + b.height);
  return {x, y, std::max(x2 - x, 0.0f), std::max(y2 - y, 0.0f)};
}

engine::Rect Union(engine::Rect a, engine::Rect b) {
  float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  float x2 = std::max(a.x + a.width, b.x + b.width), y2 = std::max(a.y + a.height, b.y + b.height);
  return {x, y, x2 - x, y2 - y};
}

void PlaceBar(engine::Object& bar, float x, float y, float w, float h) {
  bar.SetScreenPosition({x, y});
  bar.SetSize({w, h});
}

}  // namespace

std::vector<engine::Object*> Game::KeyButtons() const {
  std::vector<engine::Object*> out;
  if (!activeMenu || activeMenu->empty()) return out;
  engine::Object* screen = MenuItem(*activeMenu);
  if (!screen || !screen->activeSelf()) return out;
  auto visit = [&out](auto& self, engine::Object& o) -> void {
    if (!o.activeSelf() || o.destroyed()) return;
    // A pack's count and total are one caption in two colours, so they are one stop.
    const bool sameStop = o.name().starts_with("PackTotal");
    if (auto* b = o.Get<engine::Button>(); b && b->interactable && o.hasRect() && !sameStop) {
      engine::Rect r = o.ScreenRect();
      if (r.width > 0 && r.height > 0) out.push_back(&o);
    }
    for (size_t i = 0; i < o.childCount(); ++i) self(self, o.child(i));
  };
  visit(visit, *screen);
  return out;
}

void Game::KeyMenu() {
  if (!activeMenu || activeMenu->empty()) return;
  std::vector<engine::Object*> buttons = KeyButtons();
  FocusFollowScreen(*this, buttons);
  std::optional<engine::Key> key = player().input().keyPressed();
  if (!key || keyFocus < 0) return;
  if (!keysInUse) {
    // The first key only shows where the focus is.
    keysInUse = true;
    return;
  }
  const int n = static_cast<int>(buttons.size());
  int to = keyFocus;
  switch (*key) {
    case engine::Key::Tab:
      to = (keyFocus + 1) % n;
      break;
    case engine::Key::BackTab:
      to = (keyFocus + n - 1) % n;
      break;
    case engine::Key::Left:
      to = Nearest(buttons, keyFocus, {-1, 0});
      break;
    case engine::Key::Right:
      to = Nearest(buttons, keyFocus, {1, 0});
      break;
    case engine::Key::Up:
      to = Nearest(buttons, keyFocus, {0, 1});
      break;
    case engine::Key::Down:
      to = Nearest(buttons, keyFocus, {0, -1});
      break;
    case engine::Key::Return:
    case engine::Key::Space:
      // Delivered with the next frame's clicks, as a press of the pointer would be.
      player().QueueClick(*buttons[static_cast<size_t>(keyFocus)]);
      break;
    case engine::Key::Q:
    case engine::Key::E:
    case engine::Key::Undo:  // play's own keys
    case engine::Key::Hint:
      break;
  }
  if (to >= 0) keyFocus = to;
}

void Game::KeyMarkers() {
  if (engine::Object* marker = player().Find("KeyFocus")) {
    std::vector<engine::Object*> buttons = KeyButtons();
    FocusFollowScreen(*this, buttons);
    const bool show = keysInUse && keyFocus >= 0;
    marker->SetActive(show);
    if (show) {
      engine::Object& focused = *buttons[static_cast<size_t>(keyFocus)];
      engine::Rect r = focused.ScreenRect();
      if (focused.name().starts_with("PackComplete") && focused.parent()) {
        const std::string total = "PackTotal" + focused.name().substr(12);
        if (engine::Object* t = focused.parent()->FindChild(total)) r = Union(r, t->ScreenRect());
      }
      const float t = std::max(2.0f, std::floor(scrMenu.height * 0.004f));
      // Round a button, but on the edge of a level tile, whose neighbours stand close, and
      // inside a button as big as the screen; never off the screen.
      float m = scrMenu.height * 0.008f;
      if (r.width < r.height * 1.3f) m = 0;
      if (r.height > scrMenu.height * 0.5f) m = -m;
      const float W = static_cast<float>(player().screenWidth());
      const float H = static_cast<float>(player().screenHeight());
      r = Clip({r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m}, {0, 0, W, H});
      PlaceBar(*marker->FindChild("Bottom"), r.x, r.y, r.width, t);
      PlaceBar(*marker->FindChild("Top"), r.x, r.y + r.height - t, r.width, t);
      PlaceBar(*marker->FindChild("Left"), r.x, r.y, t, r.height);
      PlaceBar(*marker->FindChild("Right"), r.x + r.width - t, r.y, t, r.height);
    }
  }
  if (engine::Object* cursor = player().Find("KeyCursor")) {
    const bool show = keysInUse && state == StatePlay && activeMenu.value_or("x").empty() &&
                      KeyTurnable(keyCursor);
    cursor->SetActive(show);
    if (show) {
      engine::Vec3 p = cells[static_cast<size_t>(keyCursor)]->pos;
      cursor->SetPosition({p.x, p.y, -2});  // over the lifted ring too
    }
  }
}

}  // namespace quorila
