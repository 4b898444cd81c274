// Screen switching and the widget builders. Every position and font size is a fraction of the
// menu rectangle, so one layout serves every screen size.
#include <cmath>

#include "engine/player.h"
#include "game/game.h"
#include "menus/fit.h"

namespace quorila {

namespace {

float HorizontalPivot(int align, float current) {
  switch (align % 10) {  // the sign of align carries over, so a negative code keeps the pivot
    case AlignLeft:
      return 0;
    case AlignCenter:
      return 0.5f;
    case AlignRight:
      return 1;
    default:
      return current;
  }
}

float VerticalPivot(int align, float current) {
  if (align >= AlignBottom && align < AlignBottom + 10) return 0;
  if (align >= AlignMiddle && align < AlignMiddle + 10) return 0.5f;
  if (align >= AlignTop && align < AlignTop + 10) return 1;
  return current;
}

void ApplyColor(engine::Label& label, engine::Color c) {
  float sum = ((c.r * c.r + c.g * c.g) + c.b * c.b) + c.a * c.a;
  if (sum < 9.9999994e-11f) return;  // transparent black keeps the scene's colour
  label.color = c;
}

// An empty text keeps the scene's; a text of the game's own replaces it for good, also when the
// language changes.
void SetText(engine::Label& label, const std::string& text) {
  if (text.empty()) return;
  label.text = text;
  label.textId.clear();
}

void Place(engine::Object& widget, engine::Vec2 at, engine::Vec2 size) {
  widget.SetScreenPosition(at);
  widget.SetSize(size);
}

}  // namespace

void Game::MenuSelect(const std::string& menu) {
  if (activeMenu.value_or("").empty())
    goMenu->SetActive(true);
  else if (engine::Object* shown = MenuItem(*activeMenu))
    shown->SetActive(false);
  activeMenu = menu;
  if (!menu.empty()) {
    if (engine::Object* next = MenuItem(menu)) next->SetActive(true);
  } else {
    goMenu->SetActive(false);
  }
}

engine::Rect Game::MenuPos(float x, float y, float x2, float y2) const {
  const engine::Rect& m = scrMenu;
  float height = (y2 - y) * m.height;
  return {m.x + m.width * x, m.y + m.height * y, (x2 - x) * m.width, std::fabs(height)};
}

int Game::FitToScreen(const engine::Label& label, int fs, float pad, float x,
                      const engine::RectTransform& placement) const {
  // The text stands in the middle of its widget, so the padding on its pivot's side is all that
  // must fit with it; a widget's padding past the screen's edge hides nothing.
  const float p = placement.pivot.x;
  return FitFontSize(label, fs, pad / 2 * std::fabs(2 * p - 1),
                     RoomAt(0, static_cast<float>(player().screenWidth()), x, p));
}

void Game::MenuCreateText(const std::string& item, float x, float y, float fontSize,
                          const std::string& text, int align, engine::Color color) {
  MenuCreateText(MenuItem(item), x, y, fontSize, text, align, color);
}

void Game::MenuCreateText(engine::Object* gameobj, float x, float y, float fontSize,
                          const std::string& text, int align, engine::Color color) {
  int fs = static_cast<int>(scrMenu.height * fontSize);
  engine::Label& label = *gameobj->Get<engine::Label>();
  label.fontSize = fs;
  SetText(label, text);
  ApplyColor(label, color);
  engine::Vec2 pivot = gameobj->rectTransform().pivot;
  gameobj->SetPivot({HorizontalPivot(align, pivot.x), VerticalPivot(align, pivot.y)});
  engine::Rect at = MenuPos(x, y, 1, 1);
  // A paragraph is fitted to the rectangle it is given afterwards (Game::MenuCreate).
  if (!label.wrap)
    fs = label.fontSize = FitToScreen(label, fs, 0.5f, at.x, gameobj->rectTransform());
  auto f = static_cast<float>(fs);
  Place(*gameobj, {at.x, at.y}, {0.5f * f + label.preferredWidth(), 1.5f * f});
}

void Game::MenuCreateButton(const std::string& item, float x, float y, float fontSize,
                            const std::string& text, int align, engine::Color color) {
  int fs = static_cast<int>(scrMenu.height * fontSize);
  engine::Object& button = *MenuItem(item);
  engine::Label& label = *button.GetInChildren<engine::Label>();
  label.fontSize = fs;
  SetText(label, text);
  ApplyColor(label, color);
  if (align >= AlignLeft && align <= AlignRight) {
    engine::Vec2 pivot = button.rectTransform().pivot;
    button.SetPivot({HorizontalPivot(align, pivot.x), pivot.y});
  }
  engine::Rect at = MenuPos(x, y, 1, 1);
  fs = label.fontSize = FitToScreen(label, fs, 0.5f, at.x, button.rectTransform());
  auto f = static_cast<float>(fs);
  Place(button, {at.x, at.y}, {0.5f * f + label.preferredWidth(), 1.5f * f});
}

void Game::MenuCreateIconButton(const std::string& item, float x, float y, float fontSize,
                                const std::string& text) {
  int fs = static_cast<int>(scrMenu.height * fontSize);
  engine::Object& button = *MenuItem(item);
  engine::Label& label = *button.GetInChildren<engine::Label>();
  label.fontSize = fs;
  SetText(label, text);
  engine::Rect at = MenuPos(x, y, 1, 1);
  // The icon's room and a quarter of the font size stand beside the text on the inner side.
  fs = label.fontSize = FitToScreen(label, fs, 3.1f, at.x, button.rectTransform());
  auto f = static_cast<float>(fs);
  float height = 1.3f * f;
  Place(button, {at.x, at.y}, {height + label.preferredWidth() + 0.5f * f, height});
  // The label ends a quarter of the font size before the button's right edge; the room the
  // height adds on the left is for the icon.
  label.object().rectTransform().offsetMax.x = -0.25f * f;
}

void Game::MenuCreateLevelButton(engine::Object* levelobj, float x, float y, float fontSize,
                                 const std::string& text, int color) {
  if (color == 1) levelobj->Get<engine::Image>()->picture = levelButtonSprite;
  int fs = static_cast<int>(scrMenu.height * fontSize);
  engine::Label& label = *levelobj->GetInChildren<engine::Label>();
  label.fontSize = fs;
  label.text = text;
  engine::Rect at = MenuPos(x, y, 1, 1);
  float side = 2.2f * static_cast<float>(fs);
  Place(*levelobj, {at.x, at.y}, {side, side});
}

}  // namespace quorila
