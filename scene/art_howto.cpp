// The how-to pictures: turning a ring, letting it go, and a colour that leaves once its cells
// are one group.
#include <cmath>
#include <vector>

#include "scene/art.h"
#include "scene/art_kit.h"
#include "scene/howto_layout.h"

namespace quorila::art {

namespace {

using engine::Canvas;
using engine::Color;
using engine::Paint;
using engine::Vec2;

constexpr float kGap = 0.92f;  // as on the board
constexpr float kRound = 0.07f;

void FlatTile(Canvas& canvas, Vec2 centre, float r, Color tint, float alpha, float turn = 0) {
  canvas.FillPolygon(Hexagon(centre, r * kGap, r * kRound, turn),
                     Paint::Vertical(centre.y - r, WithAlpha(tint, alpha), centre.y + r,
                                     WithAlpha(Shade(tint, 0.8f), alpha)));
}

// The rest of the board, kept quiet: its colours sink towards the slate of the menus.
Color Faded(Color c) {
  Color s = kSlateColor;
  float t = 0.3f;
  return {s.r + (c.r - s.r) * t, s.g + (c.g - s.g) * t, s.b + (c.b - s.b) * t, 1};
}

void TileShadows(Canvas& canvas, const std::vector<Vec2>& centres, float r, float turn) {
  DropShadow(
      canvas,
      [&](Canvas& c) {
        for (Vec2 p : centres)
          c.FillPolygon(Hexagon(p + Vec2{0, r * 0.12f}, r * kGap, 0, turn), {});
      },
      r * 0.14f, 0.5f);
}

// White arrows get a dark halo so that they read over any tile colour.
void ShadowedArcArrow(Canvas& canvas, Vec2 centre, float radius, float a0, float a1, float width) {
  DropShadow(
      canvas,
      [&](Canvas& c) {
        ArcArrow(c, centre + Vec2{0, width * 0.25f}, radius, a0, a1, width * 1.2f, Color{});
      },
      width * 0.35f, 0.7f);
  ArcArrow(canvas, centre, radius, a0, a1, width, Color{1, 1, 1, 1});
}

// A cell, its ring and the faded cells around them. The ring is drawn turned by `turn`, its
// colours starting `shift` places further round.
void DrawFragment(Canvas& canvas, Vec2 centre, float r, float turn, int shift) {
  const auto& kRing = howto::kRing;
  constexpr int kOuter[12] = {3, 5, 6, 2, 7, 1, 4, 8, 2, 6, 3, 5};
  for (int k = 0; k < 6; ++k) {
    Vec2 step = Neighbour(centre, r, k);
    Vec2 far = Neighbour(step, r, k), side = Neighbour(step, r, (k + 1) % 6);
    FlatTile(canvas, far, r, Faded(CellColor(kOuter[2 * k])), 0.55f);
    FlatTile(canvas, side, r, Faded(CellColor(kOuter[2 * k + 1])), 0.8f);
  }
  std::vector<Vec2> ring;
  for (int k = 0; k < 6; ++k) ring.push_back(Neighbour(centre, r, k, turn));
  std::vector<Vec2> all = ring;
  all.push_back(centre);
  TileShadows(canvas, all, r, turn);
  DrawTile(canvas, centre, r * kGap, CellColor(5));
  for (int k = 0; k < 6; ++k)
    DrawTile(canvas, ring[k], r * kGap, CellColor(kRing[(k + 6 - shift) % 6]), turn);
}

}  // namespace

engine::Bitmap PaintHowTo1() {
  Canvas canvas(512, 400);
  Vec2 centre = howto::kFragmentCentre;
  float r = howto::kFragmentRadius;
  DrawFragment(canvas, centre, r, 0.3f, 0);
  ShadowedArcArrow(canvas, centre, kSqrt3 * r, kPi * -0.92f, kPi * -0.08f, r * 0.26f);
  TouchDot(canvas, centre, r * 0.34f);
  return canvas.ToBitmap();
}

engine::Bitmap PaintHowToRing() {
  Canvas canvas(512, 400);
  Vec2 centre = howto::kFragmentCentre;
  float r = howto::kFragmentRadius;
  DrawFragment(canvas, centre, r, 0, 1);
  // The sixth of a turn that the ring settled by, on each of its cells' paths.
  for (int k = 0; k < 6; ++k) {
    float a = -kPi / 6 + k * kPi / 3;
    ShadowedArcArrow(canvas, centre, kSqrt3 * r, a - kPi / 3 + 0.2f, a - 0.2f, r * 0.14f);
  }
  // The finger has just lifted: only its ring is left.
  canvas.FillRing(centre, r * 0.42f, r * 0.34f, Color{1, 1, 1, 0.8f});
  return canvas.ToBitmap();
}

// A four-pointed glint.
void Sparkle(Canvas& canvas, Vec2 c, float size, Color color) {
  engine::Contour star;
  for (int i = 0; i < 8; ++i) {
    float r = i % 2 == 0 ? size : size * 0.28f;
    float a = -kPi / 2 + i * kPi / 4;
    star.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  canvas.FillPolygon(star, color);
}

// Before and after: the orange cells touch, so orange is done; in the next moment its cells
// grow the colours still in play.
engine::Bitmap PaintHowTo2() {
  Canvas canvas(512, 310);
  float r = howto::kGroupRadius;
  Vec2 before = howto::kBefore, after = howto::kAfter;
  const auto& kBefore = howto::kBeforeColors;
  const auto& kAfter = howto::kAfterColors;
  const auto& kGroup = howto::kInGroup;
  auto cellAt = [&](Vec2 centre, int i) { return i == 0 ? centre : Neighbour(centre, r, i - 1); };

  std::vector<Vec2> all;
  for (int i = 0; i < 7; ++i) {
    all.push_back(cellAt(before, i));
    all.push_back(cellAt(after, i));
  }
  TileShadows(canvas, all, r, 0);

  // Before: the group glows; the other colours step back so that it stands out.
  Canvas outline(canvas.width(), canvas.height());
  for (int i = 0; i < 7; ++i) {
    Vec2 p = cellAt(before, i);
    DrawTile(canvas, p, r * kGap, kGroup[i] ? CellColor(1) : Shade(CellColor(kBefore[i]), 0.6f));
    if (!kGroup[i]) continue;
    engine::Contour hole = Hexagon(p, r * kGap * 0.86f, r * 0.04f);
    engine::Contour ring[2] = {Hexagon(p, r * kGap, r * kRound),
                               engine::Contour(hole.rbegin(), hole.rend())};
    outline.FillContours(ring, Color{1, 1, 1, 1});
  }
  Canvas halo = outline;
  halo.BlurCoverage(r * 0.2f);
  canvas.Draw(halo, 0.9f);
  canvas.Draw(outline, 0.95f);

  // After: the group's cells are empty slots in which the new colours grow.
  for (int i = 0; i < 7; ++i) {
    Vec2 p = cellAt(after, i);
    if (!kGroup[i]) {
      DrawTile(canvas, p, r * kGap, Shade(CellColor(kAfter[i]), 0.6f));
      continue;
    }
    canvas.FillPolygon(Hexagon(p, r * kGap, r * kRound), Color{1, 1, 1, 0.06f});
    canvas.StrokePolyline(Hexagon(p, r * kGap * 0.95f, r * kRound), 2.5f,
                          WithAlpha(CellColor(1), 0.55f), true);
    DrawTile(canvas, p, r * kGap * 0.62f, CellColor(kAfter[i]));
  }
  Vec2 glints[3] = {{after.x + 1.7f * r, after.y - 1.6f * r},
                    {after.x - 0.55f * r, after.y - 0.75f * r},
                    {after.x + 2.25f * r, after.y + 0.55f * r}};
  float sizes[3] = {11, 8, 9};
  for (int i = 0; i < 3; ++i) Sparkle(canvas, glints[i], sizes[i], Color{1, 1, 1, 0.9f});

  // From one to the other.
  Vec2 from{before.x + 2.75f * r, before.y}, to{after.x - 2.75f * r, after.y};
  DropShadow(
      canvas,
      [&](Canvas& c) {
        LineArrow(c, from + Vec2{0, 3}, to + Vec2{0, 3}, 12, Color{});
      },
      4, 0.6f);
  LineArrow(canvas, from, to, 10, Color{1, 1, 1, 1});

  // The tick: orange is one group, so orange is done.
  Vec2 badge = Neighbour(before, r, 0) + Vec2{r * 1.05f, -r * 1.0f};
  float br = r * 0.56f;
  DropShadow(
      canvas,
      [&](Canvas& c) {
        c.FillCircle(badge + Vec2{0, 3}, br, {});
      },
      5, 0.6f);
  canvas.FillCircle(badge, br + 3, kBackground);
  canvas.FillCircle(badge, br,
                    Paint::Vertical(badge.y - br, Lighten(kSuccessColor, 0.15f), badge.y + br,
                                    Shade(kSuccessColor, 0.8f)));
  CheckMark(canvas, badge, br, br * 0.24f, Color{1, 1, 1, 1});
  return canvas.ToBitmap();
}

}  // namespace quorila::art
