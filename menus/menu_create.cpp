// The layout of every screen from the places the scene gives its items: the fixed ones once at
// start-up, those the game fills or makes (the rows) as their screen is shown; and the logo
// intro.
#include <functional>
#include <string>

#include "engine/player.h"
#include "game/game.h"
#include "game/palette.h"
#include "game/sayings.h"
#include "menus/fit.h"
#include "menus/fixed_place.h"

namespace quorila {

namespace {

void Visit(engine::Object& o, const std::function<void(engine::Object&)>& f) {
  f(o);
  for (size_t i = 0; i < o.childCount(); ++i) Visit(o.child(i), f);
}

// An item given a rectangle of its own: a paragraph keeps the lines its source takes, a caption
// stays inside its button.
void FitInRect(engine::Object& o) {
  engine::Label* label = o.GetInChildren<engine::Label>();
  if (!label) return;
  if (label->wrap)
    label->fontSize = FitParagraph(*label, label->fontSize, o.Size());
  else
    label->fontSize = FitFontSize(*label, label->fontSize, 0.5f, o.Size().x);
}

}  // namespace

void Game::MenuCreatePlaced(engine::Object& o) {
  MenuCreatePlaced(o, Fill{});
}

void Game::MenuCreatePlaced(engine::Object& o, const Fill& fill) {
  const FixedPlace& fixed = *o.Get<FixedPlace>();
  const Place& place = fill.place > 0 ? fixed.others[static_cast<size_t>(fill.place - 1)]
                                      : static_cast<const Place&>(fixed);
  const float x = place.x + place.dx * static_cast<float>(fill.across);
  const float y = place.y + place.dy * static_cast<float>(fill.down);
  const Saying* way = WayOf(o, fill.way);
  const std::string text = way ? SayingText(player(), *way, fill.values) : "";
  const engine::Color color = way ? way->color : kKeep;
  switch (place.builder) {
    case Place::Builder::Text:
      MenuCreateText(&o, x, y, place.font, text, place.align, color);
      break;
    case Place::Builder::Button:
      MenuCreateButton(o.Path().substr(goMenu->Path().size() + 1), x, y, place.font, text,
                       place.align, color);
      break;
    case Place::Builder::IconButton:
      MenuCreateIconButton(o.Path().substr(goMenu->Path().size() + 1), x, y, place.font, text);
      break;
    case Place::Builder::LevelButton:
      MenuCreateLevelButton(&o, x, y, place.font, text, way ? way->look : 0);
      break;
    case Place::Builder::None:
      break;
  }
  if (engine::Label* label = o.GetInChildren<engine::Label>(); label && way)
    ShowSaid(*label, *way, fill.values, text);
  if (place.hasRect) {
    engine::Rect r = MenuPos(place.rx, place.ry, place.rx2, place.ry2);
    o.SetScreenPosition({r.x, r.y});
    o.SetSize({r.width, r.height});
    if (place.builder != Place::Builder::None) FitInRect(o);
  }
}

engine::Object& Game::MenuRow(const std::string& screen, const std::string& word,
                              const std::string& number, bool* made) {
  engine::Object& s = *MenuItem(screen);
  const Row& row = *s.Get<Rows>()->Find(word);
  engine::Object& parent = row.holder.empty() ? s : *s.Find(row.holder);
  engine::Object* o = parent.FindChild(word + number);
  if (made) *made = o == nullptr;
  if (o) return *o;
  engine::Object& copy = player().Instantiate(*row.prefab, parent);
  copy.SetName(word + number);
  FixedPlace& place = copy.Add<FixedPlace>();
  static_cast<Place&>(place) = row.place;
  place.onCreate = false;
  copy.Add<Sayings>().ways = row.ways;
  return copy;
}

void Game::MenuCreate() {
  const float W = static_cast<float>(player().screenWidth());
  const float H = static_cast<float>(player().screenHeight());
  const float R = scrDefaultRatio;
  if (scrRatio < R) {
    scrMenu.width = W;
    scrMenu.height = W / R;
  } else {
    scrMenu.height = H;
    scrMenu.width = R * H;
  }
  scrMenu.x = (W - scrMenu.width) * 0.5f;
  scrMenu.y = H - scrMenu.height;

  if (goMenu->childrenLater()) {
    // Once, however often the layout is asked for before the screens are made.
    if (!menusMadeLater) {
      menusMadeLater = true;
      goMenu->BuildChildrenLater([this](engine::Object&) { MenusMade(); });
    }
    return;
  }
  // Every item the scene placed, where the scene says.
  Visit(*goMenu, [this](engine::Object& o) {
    if (const FixedPlace* place = o.Get<FixedPlace>(); place && place->onCreate)
      MenuCreatePlaced(o);
  });
}

void Game::MenusMade() {
  menusMadeLater = false;
  // What the start did to the screens, in the same order, now that they are there: the symbols
  // setting, the language in use, the layout.
  SymbolsShowScreens();
  player().Retranslate(*goMenu);
  MenuCreate();
}

int Game::MenuFontSize(const std::string& path) const {
  const engine::Object* o = MenuItem(path);
  const FixedPlace* place = o ? o->Get<FixedPlace>() : nullptr;
  return place ? static_cast<int>(scrMenu.height * place->font) : 0;
}

void Game::GameIntro() {
  engine::Object& logo = *goIntro->FindChild("Logo");
  engine::Image& picture = *logo.Get<engine::Image>();
  if (state_time == 0) {
    engine::Rect r = MenuPos(0.5f, 0.5f, 1.15f, 1);
    logo.SetSize({r.width, r.height});
    logo.SetScreenPosition({static_cast<float>(player().screenWidth()) * 0.5f,
                            static_cast<float>(player().screenHeight()) * 0.5f});
  }
  state_time += player().deltaTime();
  float t = state_time;
  if (t >= 4.5f) {
    GameIntroOk();
    return;
  }
  float alpha = t < kIntroLogoStill ? t / kIntroLogoStill
                : t < 3.5f          ? 1.0f
                : t < 4.0f          ? (4 - t) * 2
                                    : 0.0f;
  picture.color.edit().a = alpha;
}

void Game::GameIntroOk() {
  goIntro->SetActive(false);
  activeMenu = "";
  MenuSelect("mMain");
  state = StateIdle;
}

}  // namespace quorila
