// What play by keys adds to the scene: an outline round the focused button, a cursor over the
// board's cells, and on a desktop the how-to lines that name the keys. The game places the
// markers (menus/focus.cpp); until a key is pressed they stay hidden and nothing here shows.
#include <string>

#include "engine/raster.h"
#include "engine/widgets.h"
#include "game/palette.h"
#include "menus/fixed_place.h"
#include "scene/art_kit.h"
#include "scene/scene.h"

namespace quorila {

namespace {

constexpr int kWidth = 256, kHeight = 222;  // the cell's picture size, so it fits a cell alike

// A bright hexagonal band with a dark edge either side, so it reads on every cell colour.
engine::Bitmap PaintHexCursor() {
  const engine::Vec2 centre{kWidth / 2.0f, kHeight / 2.0f};
  const float radius = kWidth / 2.0f;
  auto band = [&](float outer, float inner) {
    engine::Contour hole = art::Hexagon(centre, inner, radius * 0.04f);
    return std::vector<engine::Contour>{art::Hexagon(centre, outer, radius * 0.07f),
                                        engine::Contour(hole.rbegin(), hole.rend())};
  };
  engine::Canvas canvas(kWidth, kHeight);
  canvas.FillContours(band(radius, radius * 0.76f), engine::Color{0, 0, 0, 0.75f});
  canvas.FillContours(band(radius * 0.96f, radius * 0.81f), engine::Color{1, 1, 1, 1});
  return canvas.ToBitmap();
}

// A small paragraph at the foot of a how-to, from `y` to `y2` of the menu rectangle.
void KeysLine(engine::Object& screen, const std::string& text, float y, float y2) {
  engine::Object& o = screen.AddChild("Keys");
  engine::RectTransform rt;
  rt.pivot = {0, 0};
  o.SetRectTransform(rt);
  auto& label = o.Add<engine::Label>();
  label.text = text;
  label.wrap = true;
  label.color = kMuted;
  auto& place = o.Add<FixedPlace>();
  place.builder = FixedPlace::Builder::Text;
  place.x = 0.5f;
  place.y = y;
  place.font = 0.024f;
  place.hasRect = true;
  place.rx = 0.03f;
  place.ry = y;
  place.rx2 = 0.97f;
  place.ry2 = y2;
}

}  // namespace

void BuildKeyMarkers(engine::Player& player, const SceneOptions& options) {
  player.pictures().Register("hex_cursor", PaintHexCursor);

  // Over the cells and the lifted ring (the game puts it at z = -2), the size of a cell's slot.
  engine::Object& cursor = player.CreateObject("KeyCursor");
  auto& sprite = cursor.Add<engine::SpriteRenderer>();
  sprite.picture = "hex_cursor";
  sprite.size = {2.0f / 0.866f, 2.0f};
  sprite.color = kAccent;
  cursor.SetActive(false);

  // Drawn after the whole canvas, so over every screen; it never catches a press.
  engine::Object& focus = player.CreateObject("KeyFocus");
  focus.SetRectTransform(engine::RectTransform::Stretch());
  focus.SetActive(false);
  for (const char* side : {"Bottom", "Top", "Left", "Right"}) {
    engine::Object& bar = focus.AddChild(side);
    engine::RectTransform rt;
    rt.pivot = {0, 0};
    bar.SetRectTransform(rt);
    auto& img = bar.Add<engine::Image>();
    img.picture = "pixel";
    img.color = kAccent;
    img.raycastTarget = false;
  }

  if (!options.keys) return;
  engine::Object* menu = player.FindPath("Canvas/Menu");
  if (!menu) return;
  // The first how-to keeps one line below its picture; the second has room above its foot.
  KeysLine(*menu->FindChild("mHowTo"), "Arrows move, Q and E turn, Enter lets go.", 0.008f, 0.06f);
  KeysLine(*menu->FindChild("mHowTo2"),
           "Gamepad: d-pad, shoulder buttons and A. Enter, Space or A starts; Escape or B pauses.",
           0.07f, 0.15f);
}

}  // namespace quorila
