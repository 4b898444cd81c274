// The emblem: a cell with its ring of six in the game's colours, turned by a pair of arrows.
#include "scene/art.h"
#include "scene/art_kit.h"

namespace quorila::art {

namespace {

using engine::Canvas;
using engine::Color;
using engine::Paint;
using engine::Vec2;

// The ring in the order of the colour wheel, the orange of the accent in the middle; the grey of
// colour 8 shades the arrows.
constexpr int kRingColors[6] = {4, 3, 2, 5, 7, 6};
constexpr int kCentreColor = 1;
constexpr float kGap = 0.9f;  // a tile's share of its slot

Paint ArrowPaint(Vec2 centre, float reach) {
  return Paint::Vertical(centre.y - reach, Color{1, 1, 1, 1}, centre.y + reach,
                         Lighten(CellColor(8), 0.35f));
}

// The emblem around `centre` for tiles of circumradius r; it reaches about 3.3 r from the centre.
void DrawEmblem(Canvas& canvas, Vec2 centre, float r) {
  float turn = -0.12f;  // caught in the middle of a turn
  float arrowRadius = 3.0f * r, arrowWidth = 0.36f * r;
  auto arrows = [&](Canvas& c, const Paint& paint) {
    ArcArrow(c, centre, arrowRadius, kPi * -0.95f, kPi * -0.2f, arrowWidth, paint);
    ArcArrow(c, centre, arrowRadius, kPi * 0.05f, kPi * 0.8f, arrowWidth, paint);
  };
  auto silhouettes = [&](Canvas& c) {
    Vec2 drop{0, r * 0.14f};
    c.FillPolygon(Hexagon(centre + drop, r * kGap, r * 0.07f, turn), {});
    for (int k = 0; k < 6; ++k)
      c.FillPolygon(Hexagon(Neighbour(centre, r, k, turn) + drop, r * kGap, r * 0.07f, turn), {});
  };
  DropShadow(canvas, silhouettes, r * 0.16f, 0.55f);
  DropShadow(
      canvas,
      [&](Canvas& c) {
        arrows(c, Color{1, 1, 1, 1});
      },
      r * 0.1f, 0.4f);
  DrawTile(canvas, centre, r * kGap, CellColor(kCentreColor), turn);
  for (int k = 0; k < 6; ++k)
    DrawTile(canvas, Neighbour(centre, r, k, turn), r * kGap, CellColor(kRingColors[k]), turn);
  arrows(canvas, ArrowPaint(centre, arrowRadius));
}

}  // namespace

engine::Bitmap PaintEmblem(int size) {
  Canvas canvas(size, size);
  float half = static_cast<float>(size) / 2;
  DrawEmblem(canvas, {half, half}, half * (74.0f / 256));
  return canvas.ToBitmap();
}

engine::Bitmap PaintOpaqueEmblem(int size) {
  Canvas canvas(size, size);
  canvas.Clear(kBackground);
  // The arrows reach about 3.5 tile radii: kept within 0.8 of the half side, the circle that
  // every launcher's mask leaves whole.
  const float half = static_cast<float>(size) / 2;
  DrawEmblem(canvas, {half, half}, half * 0.8f / 3.5f);
  return canvas.ToBitmap();
}

engine::Bitmap PaintLogo() {
  return PaintEmblem(512);
}

}  // namespace quorila::art
