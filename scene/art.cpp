#include "scene/art.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/raster.h"
#include "scene/art_kit.h"

namespace quorila {

namespace {

using art::kSqrt3;
using engine::Bitmap;
using engine::Canvas;
using engine::Color;
using engine::Contour;
using engine::Paint;
using engine::Rect;
using engine::Vec2;

constexpr Color kWhite{1, 1, 1, 1};

// The cell: a hexagon filling its bitmap, 2R wide and sqrt(3) R high.
constexpr int kHexWidth = 256, kHexHeight = 222;

Bitmap PaintHex() {
  Canvas canvas(kHexWidth, kHexHeight);
  art::DrawTile(canvas, {kHexWidth / 2.0f, kHexHeight / 2.0f}, kHexWidth / 2.0f, kWhite);
  return canvas.ToBitmap();
}

// The ring lies over the cell's rim; its glow falls inwards only, so neighbours stay clean.
Bitmap PaintHexSelect() {
  float radius = kHexWidth / 2.0f;
  Vec2 centre{kHexWidth / 2.0f, kHexHeight / 2.0f};
  float thickness = radius * 0.1f;
  // Moving an edge in by t moves the corners in by t / cos 30°.
  float inner = radius - thickness * 2 / kSqrt3;
  Contour hole = art::Hexagon(centre, inner, radius * 0.04f);
  Contour ring[2] = {art::Hexagon(centre, radius, radius * 0.07f),
                     Contour(hole.rbegin(), hole.rend())};

  Canvas canvas(kHexWidth, kHexHeight);
  Canvas glow(kHexWidth, kHexHeight);
  glow.FillContours(ring, kWhite);
  glow.BlurCoverage(radius * 0.09f);
  Canvas inside(kHexWidth, kHexHeight);
  inside.FillPolygon(hole, kWhite);
  glow.MaskBy(inside);
  canvas.Draw(glow, 0.9f);
  canvas.FillContours(ring, kWhite);
  return canvas.ToBitmap();
}

Bitmap PaintIconBack() {
  Canvas canvas(128, 128);
  canvas.StrokePolyline(std::vector<Vec2>{{76, 28}, {40, 64}, {76, 100}}, 15, kWhite);
  return canvas.ToBitmap();
}

// The faint light plate a bare caption or icon stands on under the pointer, shaped as a button
// is (kButtonSlice); pressed, it is fainter, as the caption dims.
constexpr Color kPlateHover{1, 1, 1, 0.13f}, kPlatePressed{1, 1, 1, 0.07f};

Bitmap PaintIconPause(const Color& plate) {
  Canvas canvas(128, 128);
  if (plate.a > 0) canvas.FillRoundedRect(6, 6, 116, 116, 30, plate);
  canvas.FillRoundedRect(34, 28, 22, 72, 8, kWhite);
  canvas.FillRoundedRect(72, 28, 22, 72, 8, kWhite);
  return canvas.ToBitmap();
}

// A five-pointed star in the accent orange; its corners are softened by stroking the outline in
// the same paint.
Bitmap PaintIconPoints() {
  Canvas canvas(128, 128);
  Vec2 centre{64, 68};
  Contour star;
  for (int i = 0; i < 10; ++i) {
    float r = i % 2 == 0 ? 52.0f : 23.0f;
    star.push_back(art::Polar(centre, r, -art::kPi / 2 + i * art::kPi / 5));
  }
  Paint orange = Paint::Vertical(14, art::Lighten(kAccent, 0.22f), 112, art::Shade(kAccent, 0.9f));
  canvas.FillPolygon(star, orange);
  canvas.StrokePolyline(star, 9, orange, true);
  // Each arm is cut along its ridge: the half facing the light above left is lighter.
  for (int arm = 0; arm < 5; ++arm) {
    Vec2 tip = star[2 * arm], left = star[(2 * arm + 9) % 10], right = star[2 * arm + 1];
    bool lit = arm == 0 || arm == 4 || arm == 3;
    Contour facet = {centre, lit ? left : tip, lit ? tip : right};
    canvas.FillPolygon(facet, lit ? Color{1, 1, 1, 0.16f} : Color{0.5f, 0.2f, 0, 0.1f});
  }
  return canvas.ToBitmap();
}

// A rounded rectangle with a hairline border: the border is the outer shape showing around an
// inset fill.
void Surface(Canvas& canvas, float x, float y, float w, float h, float radius, float border,
             const Paint& edge, const Paint& fill) {
  canvas.FillRoundedRect(x, y, w, h, radius, edge);
  canvas.FillRoundedRect(x + border, y + border, w - 2 * border, h - 2 * border, radius - border,
                         fill);
}

// How a button's picture answers the pointer: as it rests, under the mouse (a lighter face) and
// pressed (a darker face, lit from below as if sunk into the screen).
enum class Look { kRest, kHover, kPressed };

// A face lit from above, from `light` at its top to `dark` at the bottom of a picture `height`
// high, in the given look.
Paint Face(Color light, Color dark, Look look, float height) {
  if (look == Look::kHover) {
    light = art::Lighten(light, 0.14f);
    dark = art::Lighten(dark, 0.14f);
  } else if (look == Look::kPressed) {
    std::swap(light, dark);
    light = art::Shade(light, 0.6f);
    dark = art::Shade(dark, 0.6f);
  }
  return Paint::Vertical(0, light, height, dark);
}

// The rim is not sunk with the face: pressed, it keeps the look it has at rest.
Look RimLook(Look look) {
  return look == Look::kPressed ? Look::kRest : look;
}

constexpr int kLevelSize = 160;
constexpr float kLevelRadius = kLevelSize * 0.18f;

// Level buttons stand a little closer than their own size, so each square keeps a margin that
// leaves a gap between neighbours.
constexpr float kLevelMargin = 13;

Bitmap PaintLevelOpen(Look look) {
  Canvas canvas(kLevelSize, kLevelSize);
  float s = kLevelSize, m = kLevelMargin;
  Surface(
      canvas, m, m, s - 2 * m, s - 2 * m, kLevelRadius, 2.5f,
      Face(art::Lighten(kSlateColor, 0.16f), art::Lighten(kSlateColor, 0.05f), RimLook(look), s),
      Face(art::Lighten(kSlateColor, 0.03f), art::Shade(kSlateColor, 0.9f), look, s));
  return canvas.ToBitmap();
}

Bitmap PaintLevelDone(Look look) {
  Canvas canvas(kLevelSize, kLevelSize);
  float s = kLevelSize, m = kLevelMargin;
  Surface(canvas, m, m, s - 2 * m, s - 2 * m, kLevelRadius, 2.5f,
          Face(art::Lighten(kSuccessColor, 0.45f), kSuccessColor, RimLook(look), s),
          Face(art::Lighten(kSuccessColor, 0.12f), art::Shade(kSuccessColor, 0.72f), look, s));
  // A badge in the top right corner, clear of the number the tile shows in its middle.
  Rect box = LevelCheckBox();
  Vec2 centre{(box.x + box.width / 2) * s, (1 - box.y - box.height / 2) * s};
  float radius = box.width * s / 2;
  canvas.FillCircle(centre, radius, Color{1, 1, 1, 0.95f});
  art::CheckMark(canvas, centre, radius * 1.1f, 3.5f, art::Shade(kSuccessColor, 0.62f));
  return canvas.ToBitmap();
}

// Drawn in nine pieces at every button's own size (kButtonSlice): the corners keep their radius
// whatever the caption's width.
constexpr int kButtonWidth = 160, kButtonHeight = 128;

Bitmap PaintButton(Look look) {
  Canvas canvas(kButtonWidth, kButtonHeight);
  float w = kButtonWidth, h = kButtonHeight;
  Surface(
      canvas, 2, 2, w - 4, h - 4, 36, 3,
      Face(art::Lighten(kButtonColor, 0.16f), art::Lighten(kButtonColor, 0.04f), RimLook(look), h),
      Face(art::Lighten(kButtonColor, 0.04f), art::Shade(kButtonColor, 0.88f), look, h));
  return canvas.ToBitmap();
}

Bitmap PaintPlate(const Color& plate) {
  Canvas canvas(kButtonWidth, kButtonHeight);
  canvas.FillRoundedRect(2, 2, kButtonWidth - 4, kButtonHeight - 4, 36, plate);
  return canvas.ToBitmap();
}

Bitmap PaintPixel() {
  Canvas canvas(4, 4);
  canvas.Clear(kWhite);
  return canvas.ToBitmap();
}

}  // namespace

engine::Rect LevelCheckBox() {
  // Fractions of the tile, y up: a badge in the corner, inside the face's rounding.
  constexpr float kSide = 0.2f, kInset = kLevelMargin / kLevelSize + 0.03f;
  return {1 - kInset - kSide, 1 - kInset - kSide, kSide, kSide};
}

void RegisterArt(engine::Pictures& pictures) {
  pictures.Register("hex", PaintHex);
  pictures.Register("hex_select", PaintHexSelect);
  pictures.Register("logo", art::PaintLogo);
  pictures.Register("icon_back", PaintIconBack);
  pictures.Register("icon_pause", [] { return PaintIconPause({0, 0, 0, 0}); });
  pictures.Register("icon_pause@hover", [] { return PaintIconPause(kPlateHover); });
  pictures.Register("icon_pause@pressed", [] { return PaintIconPause(kPlatePressed); });
  // Clear at rest: only its looks are pictures.
  pictures.Register("plate@hover", [] { return PaintPlate(kPlateHover); });
  pictures.Register("plate@pressed", [] { return PaintPlate(kPlatePressed); });
  pictures.Register("icon_points", PaintIconPoints);
  auto looks = [&pictures](const std::string& name, Bitmap (*paint)(Look)) {
    pictures.Register(name, [paint] { return paint(Look::kRest); });
    pictures.Register(name + "@hover", [paint] { return paint(Look::kHover); });
    pictures.Register(name + "@pressed", [paint] { return paint(Look::kPressed); });
  };
  looks("level_done", PaintLevelDone);
  looks("level_open", PaintLevelOpen);
  looks("button", PaintButton);
  pictures.Register("pixel", PaintPixel);
  pictures.Register("howto1", art::PaintHowTo1);
  pictures.Register("howto_ring", art::PaintHowToRing);
  pictures.Register("howto2", art::PaintHowTo2);
}

}  // namespace quorila
