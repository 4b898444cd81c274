// The menus by keys or gamepad: a focus that the arrows move to the nearest button that way,
// Tab moves through the screen's buttons in order, and Enter or Space presses as a click does.
// Also the placing of the two markers, the focus outline and the board cursor.
#include <algorithm>
#include <cmath>
#include <limits>

#include "cells/cell.h"
#include "engine/player.h"
#include "engine/widgets.h"
#include "game/focus_ring.h"
#include "game/game.h"

namespace quorila {

namespace {

engine::Rect Union(engine::Rect a, engine::Rect b) {
  float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  float x2 = std::max(a.x + a.width, b.x + b.width), y2 = std::max(a.y + a.height, b.y + b.height);
  return {x, y, x2 - x, y2 - y};
}

// The second button of a stop that two buttons make together, or null: a pack's count and its
// total are one caption in two colours, and a setting's name and its value do the same.
engine::Object* Partner(const engine::Object& o) {
  if (!o.parent()) return nullptr;
  const std::string& name = o.name();
  std::string other =
      name.starts_with("PackComplete") ? "PackTotal" + name.substr(12) : name + "Val";
  engine::Object* p = o.parent()->FindChild(other);
  return p && p->activeSelf() && p->Get<engine::Button>() && p->hasRect() ? p : nullptr;
}

// Whether the button is a partner's second half, which the stop's first one stands for.
bool SecondOfAStop(const engine::Object& o) {
  if (!o.parent()) return false;
  const std::string& name = o.name();
  std::string first;
  if (name.starts_with("PackTotal"))
    first = "PackComplete" + name.substr(9);
  else if (name.ends_with("Val"))
    first = name.substr(0, name.size() - 3);
  else
    return false;
  const engine::Object* f = o.parent()->FindChild(first);
  const engine::Button* b = f && f->activeSelf() ? f->Get<engine::Button>() : nullptr;
  return b && b->interactable;
}

// What a stop covers on the screen: its button and its partner.
engine::Rect StopRect(const engine::Object& o) {
  engine::Rect r = o.ScreenRect();
  if (const engine::Object* p = Partner(o)) r = Union(r, p->ScreenRect());
  return r;
}

engine::Vec2 Centre(const engine::Object& o) {
  engine::Rect r = StopRect(o);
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

// Where the focus starts on a screen: on a question its No, so that one key cannot wipe or
// leave anything; elsewhere its first button other than the way back.
int FirstFocus(const std::vector<engine::Object*>& buttons) {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]->name() == "No") return static_cast<int>(i);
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

// The ring round a stop, drawn at the scale of the button it stands round so that it follows
// the button's corners: round a level tile on the tile's own margin, whose neighbours stand
// close; round the line that says what a tap anywhere does on a button as big as the screen
// (else just inside the screen); never off the screen.
void PlaceFocusRing(const Game& g, const engine::Object& focused, engine::Object& marker) {
  engine::Rect r = StopRect(focused);
  const bool wholeScreen = r.height > g.scrMenu.height * 0.5f;
  const engine::Object* prompt = focused.parent() ? focused.parent()->FindChild("Text3") : nullptr;
  if (wholeScreen && prompt && prompt->activeSelf() && prompt->hasRect()) {
    const engine::Label* text = prompt->Get<engine::Label>();
    engine::Rect p = prompt->ScreenRect();
    // The line's own words, not the width it was given.
    const float w = text ? std::min(p.width, text->preferredWidth() + p.height * 0.5f) : p.width;
    r = {p.x + (p.width - w) / 2, p.y, w, p.height};
  }
  const engine::Image* face = focused.Get<engine::Image>();
  const bool tile = face && g.levelButtonPrefab && g.levelButtonPrefab->Get<engine::Image>() &&
                    (face->picture == g.levelButtonSprite ||
                     face->picture == g.levelButtonPrefab->Get<engine::Image>()->picture);
  float scale = r.height / kFocusButtonHeight;
  float m = kFocusRingPad * scale;
  if (tile) {
    scale = r.height * (kFocusTileMargin / kFocusTileSize) / kFocusRingPad;
    m = 0;
  } else if (r.height > g.scrMenu.height * 0.5f) {  // no line to go round
    scale = g.scrMenu.height * 0.09f / kFocusButtonHeight;
    m = -kFocusRingPad * scale;
  }
  const float W = static_cast<float>(g.player().screenWidth());
  const float H = static_cast<float>(g.player().screenHeight());
  r = Clip({r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m}, {0, 0, W, H});
  engine::Object& ring = *marker.FindChild("Ring");
  ring.SetScreenPosition({r.x, r.y});
  ring.SetSize({r.width, r.height});
  ring.Get<engine::Image>()->sliceScale = scale;
}

}  // namespace

std::vector<engine::Object*> Game::KeyButtons() const {
  std::vector<engine::Object*> out;
  if (!activeMenu || activeMenu->empty()) return out;
  engine::Object* screen = MenuItem(*activeMenu);
  if (!screen || !screen->activeSelf()) return out;
  auto visit = [&out](auto& self, engine::Object& o) -> void {
    if (!o.activeSelf() || o.destroyed()) return;
    if (auto* b = o.Get<engine::Button>();
        b && b->interactable && o.hasRect() && !SecondOfAStop(o)) {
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

void Game::KeysSeen() {
  for (const char* path : {"mHowTo/Keys", "mHowTo2/Keys"})
    if (engine::Object* line = MenuItem(path)) line->SetActive(true);
}

void Game::KeyMarkers() {
  if (engine::Object* marker = player().Find("KeyFocus")) {
    std::vector<engine::Object*> buttons = KeyButtons();
    FocusFollowScreen(*this, buttons);
    const bool show = keysInUse && keyFocus >= 0;
    marker->SetActive(show);
    if (show) PlaceFocusRing(*this, *buttons[static_cast<size_t>(keyFocus)], *marker);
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
