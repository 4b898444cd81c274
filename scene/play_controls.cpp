// What play adds beside the first release's screens: the undo and hint buttons over the board's
// lower corners, where a thumb rests; the hint's marker on the board; the layer of the board's
// effects. The game places and shows them (board/play_controls.cpp).
#include <cmath>
#include <string>

#include "board/effects.h"
#include "engine/raster.h"
#include "engine/widgets.h"
#include "game/game.h"
#include "game/palette.h"
#include "scene/art_kit.h"
#include "scene/scene.h"

namespace quorila {

namespace {

using engine::Bitmap;
using engine::Canvas;
using engine::Vec2;

constexpr engine::Color kWhite{1, 1, 1, 1};

// A round button's face: a dark disc that lets the cells beneath show a little.
void Disc(Canvas& canvas) {
  canvas.FillCircle({64, 64}, 60, engine::Color{0.08f, 0.09f, 0.14f, 0.72f});
  canvas.FillRing({64, 64}, 60, 57, engine::Color{1, 1, 1, 0.25f});
}

// A turn taken back: an arrow round most of a circle, against the clock.
Bitmap PaintIconUndo() {
  Canvas canvas(128, 128);
  Disc(canvas);
  art::ArcArrow(canvas, {64, 66}, 27, art::kPi * 0.35f, -art::kPi * 1.05f, 10, kWhite);
  return canvas.ToBitmap();
}

// A hint: a cell with the arrow of a turn round it.
Bitmap PaintIconHint() {
  Canvas canvas(128, 128);
  Disc(canvas);
  canvas.FillContours(std::vector<engine::Contour>{art::Hexagon({64, 64}, 17, 3)}, kAccent);
  art::ArcArrow(canvas, {64, 64}, 34, -art::kPi * 0.9f, art::kPi * 0.25f, 8, kWhite);
  return canvas.ToBitmap();
}

// A cell's soft glow, the size of the cell's slot, for the board's effects.
Bitmap PaintHexGlow() {
  constexpr int kW = 256, kH = 222;
  Canvas shape(kW, kH);
  shape.FillContours(std::vector<engine::Contour>{art::Hexagon({kW / 2.0f, kH / 2.0f}, 104, 10)},
                     kWhite);
  shape.BlurCoverage(9);
  Canvas canvas(kW, kH);
  canvas.FillMask(shape, kWhite);
  return canvas.ToBitmap();
}

// The hint's arrow for a turn of `sector` sixths clockwise, round the ring's cells: from the top
// clockwise for one to three sixths, against the clock for four and five (two and one back).
Bitmap PaintHintArc(int sector) {
  constexpr int kSize = 384;
  Canvas canvas(kSize, kSize);
  const Vec2 centre{kSize / 2.0f, kSize / 2.0f};
  const float sixth = art::kPi / 3;
  const float a0 = -art::kPi / 2 - sixth * 0.25f;
  const float span = sector <= 3 ? sector * sixth : -(6 - sector) * sixth;
  const float a1 = a0 + span + (span > 0 ? sixth * 0.5f : -sixth * 0.5f);
  // A soft shadow keeps the white arrow clear on the lightest cells.
  art::DropShadow(
      canvas, [&](Canvas& c) { art::ArcArrow(c, centre, 128, a0, a1, 22, kWhite); }, 6, 0.8f);
  art::ArcArrow(canvas, centre, 128, a0, a1, 20, kWhite);
  return canvas.ToBitmap();
}

engine::Object& RoundButton(engine::Object& parent, const std::string& name,
                            const std::string& picture, Vec2 pivot, std::function<void()> onClick) {
  engine::Object& o = parent.AddChild(name);
  engine::RectTransform rt;
  rt.pivot = pivot;
  o.SetRectTransform(rt);
  auto& img = o.Add<engine::Image>();
  img.picture = picture;
  img.keepAspect = true;
  auto& button = o.Add<engine::Button>();
  button.hoverShade = 0.85f;
  button.pressedShade = 0.65f;
  button.AddListener(std::move(onClick));
  o.SetActive(false);
  return o;
}

}  // namespace

void BuildPlayControls(engine::Player& player, Game& game) {
  engine::Pictures& pictures = player.pictures();
  pictures.Register("icon_undo", PaintIconUndo);
  pictures.Register("icon_hint", PaintIconHint);
  pictures.Register("hex_glow", PaintHexGlow);
  for (int s = 1; s <= 5; ++s)
    pictures.Register("hint_arc" + std::to_string(s), [s] { return PaintHintArc(s); });

  // Over the cells, under the key cursor; the effects under both.
  engine::Object& effects = player.CreateObject("Effects");
  auto& glows = effects.Add<engine::SpriteSet>();
  glows.picture = "hex_glow";
  glows.size = {2.0f / 0.866f, 2.0f};
  effects.Add<BoardEffects>();
  engine::Object& marker = player.CreateObject("HintMarker");
  marker.SetActive(false);
  auto& ring = marker.AddChild("Cell").Add<engine::SpriteRenderer>();
  ring.picture = "hex_cursor";
  ring.size = {2.0f / 0.866f, 2.0f};
  ring.color = kWhite;
  auto& arrow = marker.AddChild("Arrow").Add<engine::SpriteRenderer>();
  arrow.picture = "hint_arc1";
  arrow.size = {6, 6};
  arrow.color = kWhite;

  engine::Object* state = player.FindPath("Canvas/State");
  if (!state) return;
  RoundButton(*state, "Undo", "icon_undo", {0, 0}, [&game] { game.MenuUndo(); });
  RoundButton(*state, "Hint", "icon_hint", {1, 0}, [&game] { game.MenuHint(); });
}

}  // namespace quorila
