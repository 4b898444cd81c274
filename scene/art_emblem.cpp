// The emblem: a cell with its ring of six in the game's colours, turned by a pair of arrows.
#include <cmath>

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

engine::Bitmap PaintLogo() {
  return PaintEmblem(512);
}

// The emblem between two trails of cells that shrink and fade towards the ends, zig-zagging like
// a column pair of the board.
engine::Bitmap PaintLogoWide() {
  Canvas canvas(1024, 224);
  Vec2 centre{512, 112};
  float r = 32;
  // The colour wheel, walked forwards to the right and backwards to the left.
  constexpr int kWheel[7] = {1, 4, 3, 2, 5, 7, 6};
  for (int side : {-1, 1}) {
    float x = centre.x + side * 4.45f * r, size = r * 0.8f;
    for (int i = 0; i < 9; ++i) {
      float y = centre.y + (i % 2 == 0 ? 0.5f : -0.5f) * size * kSqrt3 * 0.9f;
      float alpha = 0.85f * std::pow(0.83f, static_cast<float>(i));
      Color tint = CellColor(kWheel[(side * (i + 1) % 7 + 7) % 7]);
      canvas.FillPolygon(Hexagon({x, y}, size * kGap, size * 0.08f),
                         Paint::Vertical(y - size, WithAlpha(Lighten(tint, 0.08f), alpha), y + size,
                                         WithAlpha(Shade(tint, 0.82f), alpha)));
      float next = size * 0.9f;
      x += side * (size + next) * 0.78f;
      size = next;
    }
  }
  DrawEmblem(canvas, centre, r);
  return canvas.ToBitmap();
}

}  // namespace quorila::art
