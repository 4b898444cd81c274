// What play by keys adds to the scene: an outline round the focused button, a cursor over the
// board's cells, and the how-to lines that name the keys. The game places the markers
// (menus/focus.cpp); until a key is pressed they stay hidden, and so do the lines but on a
// desktop.
#include <string>

#include <cmath>
#include <vector>

#include "engine/raster.h"
#include "engine/widgets.h"
#include "game/focus_ring.h"
#include "game/palette.h"
#include "game/text.h"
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
  canvas.FillContours(band(radius, radius * 0.7f), kFocusDark);
  canvas.FillContours(band(radius * 0.93f, radius * 0.8f), kFocusLight);
  return canvas.ToBitmap();
}

// A rounded rectangle's outline, inset by `inset` from a w x h picture's edges, whose corners
// are arcs round the same centres as the outermost one's (radius `radius`).
engine::Contour RoundedRect(float w, float h, float radius, float inset) {
  const float r = radius - inset;
  const engine::Vec2 centres[4] = {
      {radius, radius}, {w - radius, radius}, {w - radius, h - radius}, {radius, h - radius}};
  engine::Contour points;
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k <= 12; ++k) {
      const float a = art::kPi + (static_cast<float>(i) + k / 12.0f) * art::kPi / 2;
      points.push_back({centres[i].x + r * std::cos(a), centres[i].y + r * std::sin(a)});
    }
  return points;
}

// The focus ring, concentric with a faced button's rim: a dark edge, the light band, a dark
// edge, then a hairline gap to the button. See game/focus_ring.h for how it stands round one.
constexpr float kRingWidth = 160 + 2 * kFocusRingPad, kRingHeight = 128 + 2 * kFocusRingPad;
// The button's face is inset 2 pixels in its picture, with corners of radius 36.
constexpr float kRingRadius = 36 + 2 + kFocusRingPad;
constexpr int kRingSlice = static_cast<int>(kRingRadius) + 6;

engine::Bitmap PaintFocusRing() {
  auto band = [](float outer, float inner) {
    engine::Contour hole = RoundedRect(kRingWidth, kRingHeight, kRingRadius, inner);
    return std::vector<engine::Contour>{RoundedRect(kRingWidth, kRingHeight, kRingRadius, outer),
                                        engine::Contour(hole.rbegin(), hole.rend())};
  };
  engine::Canvas canvas(static_cast<int>(kRingWidth), static_cast<int>(kRingHeight));
  canvas.FillContours(band(0, 14), kFocusDark);
  canvas.FillContours(band(4, 10), kFocusLight);
  return canvas.ToBitmap();
}

// A small paragraph at the foot of a how-to, from `y` to `y2` of the menu rectangle.
void KeysLine(engine::Object& screen, const std::string& text, bool shown, float y, float y2) {
  engine::Object& o = screen.AddChild("Keys");
  o.SetActive(shown);
  engine::RectTransform rt;
  rt.pivot = {0, 0};
  o.SetRectTransform(rt);
  auto& label = o.Add<engine::Label>();
  label.text = text;
  label.textId = text;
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

void BuildKeyMarkers(engine::Player& player) {
  player.pictures().Register("hex_cursor", PaintHexCursor);

  // Over the cells and the lifted ring (the game puts it at z = -2), the size of a cell's slot.
  engine::Object& cursor = player.CreateObject("KeyCursor");
  auto& sprite = cursor.Add<engine::SpriteRenderer>();
  sprite.picture = "hex_cursor";
  sprite.size = {2.0f / 0.866f, 2.0f};
  cursor.SetActive(false);

  // Drawn after the whole canvas, so over every screen; it never catches a press.
  player.pictures().Register("focus_ring", PaintFocusRing);
  engine::Object& focus = player.CreateObject("KeyFocus");
  focus.SetRectTransform(engine::RectTransform::Stretch());
  focus.SetActive(false);
  engine::Object& ring = focus.AddChild("Ring");
  engine::RectTransform rt;
  rt.pivot = {0, 0};
  ring.SetRectTransform(rt);
  auto& img = ring.Add<engine::Image>();
  img.picture = "focus_ring";
  img.slice = {kRingSlice, kRingSlice, kRingSlice, kRingSlice};
  img.raycastTarget = false;
}

void BuildKeysLines(engine::Object& menu, const SceneOptions& options) {
  // The first how-to keeps one line below its picture; the second has room above its foot.
  KeysLine(*menu.FindChild("mHowTo"), N_("Arrows move, Q and E turn, Enter lets go."), options.keys,
           0.002f, 0.03f);
  KeysLine(*menu.FindChild("mHowTo2"),
           N_("Gamepad: d-pad, shoulder buttons and A. Enter, Space or A starts; Escape or B "
              "pauses."),
           options.keys, 0.07f, 0.15f);
}

}  // namespace quorila
