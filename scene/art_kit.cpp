#include "scene/art_kit.h"

#include <algorithm>
#include <cmath>

namespace quorila::art {

using engine::Canvas;
using engine::Color;
using engine::Contour;
using engine::Paint;
using engine::Vec2;

Vec2 Polar(Vec2 c, float r, float a) {
  return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

Contour Hexagon(Vec2 centre, float radius, float round, float turn) {
  Contour points;
  // A rounded corner's arc is centred on the line to the corner, ρ / sin 60° inside it, and
  // meets the two edges 30 degrees either side of the corner's direction.
  float inset = round / std::sin(kPi / 3);
  for (int k = 0; k < 6; ++k) {
    float a = turn + k * kPi / 3;
    if (round <= 0) {
      points.push_back(Polar(centre, radius, a));
      continue;
    }
    Contour arc =
        engine::ArcPoints(Polar(centre, radius - inset, a), round, a - kPi / 6, a + kPi / 6);
    points.insert(points.end(), arc.begin(), arc.end());
  }
  return points;
}

Vec2 Neighbour(Vec2 centre, float radius, int k, float turn) {
  return Polar(centre, kSqrt3 * radius, turn - kPi / 6 + k * kPi / 3);
}

Color Shade(Color c, float k) {
  return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

Color WithAlpha(Color c, float a) {
  return {c.r, c.g, c.b, a};
}

Color Lighten(Color c, float t) {
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

// Light falls from above: a darker rim separates neighbours, a bevel bright at the top and
// shaded at the bottom gives the tile its thickness, and the face stays close to white so that a
// tint keeps its own colour.
void DrawTile(Canvas& canvas, Vec2 centre, float radius, Color tint, float turn) {
  float top = centre.y - radius, bottom = centre.y + radius;
  auto grey = [&](float k) { return Shade(tint, k); };
  canvas.FillPolygon(Hexagon(centre, radius, radius * 0.07f, turn), grey(0.72f));
  canvas.FillPolygon(Hexagon(centre, radius * 0.965f, radius * 0.065f, turn),
                     Paint::Vertical(top, grey(1.0f), bottom, grey(0.76f)));
  float faceTop = centre.y - radius * 0.8f, faceBottom = centre.y + radius * 0.8f;
  canvas.FillPolygon(Hexagon(centre, radius * 0.86f, radius * 0.05f, turn),
                     Paint::Vertical(faceTop, grey(0.97f), faceBottom, grey(0.89f)));
}

void DropShadow(Canvas& canvas, const std::function<void(Canvas&)>& shapes, float sigma,
                float opacity) {
  Canvas layer(canvas.width(), canvas.height());
  shapes(layer);
  layer.BlurCoverage(sigma);
  // Only the shapes' coverage matters: whatever colour they were drawn in, the shadow is dark.
  canvas.FillMask(layer, Color{0.02f, 0.025f, 0.05f, 1}, opacity);
}

void ArcArrow(Canvas& canvas, Vec2 centre, float radius, float a0, float a1, float width,
              const Paint& paint) {
  float dir = a1 > a0 ? 1.0f : -1.0f;
  float headLength = width * 1.9f, headHalf = width * 1.25f;
  float aEnd = a1 - dir * headLength / radius;
  // The shaft runs a little under the head so that no seam shows between them.
  Contour shaft = engine::ArcPoints(centre, radius, a0, aEnd + dir * width * 0.3f / radius);
  canvas.StrokePolyline(shaft, width, paint);
  Vec2 base = Polar(centre, radius, aEnd);
  Vec2 radial{std::cos(aEnd), std::sin(aEnd)};
  Vec2 tip = Polar(centre, radius, a1);
  Contour head = {tip, base + radial * headHalf, base - radial * headHalf};
  canvas.FillPolygon(head, paint);
  // Rounded corners on the head, in keeping with the round caps of the shaft.
  canvas.StrokePolyline(head, width * 0.22f, paint, true);
}

void LineArrow(Canvas& canvas, Vec2 from, Vec2 to, float width, const Paint& paint) {
  Vec2 d = to - from;
  float len = std::hypot(d.x, d.y);
  if (len <= 0) return;
  Vec2 u = d * (1 / len), n{-u.y, u.x};
  float headLength = std::min(width * 1.9f, len * 0.6f), headHalf = width * 1.25f;
  Vec2 base = to - u * headLength;
  canvas.StrokePolyline(std::vector<Vec2>{from, base + u * (width * 0.3f)}, width, paint);
  Contour head = {to, base + n * headHalf, base - n * headHalf};
  canvas.FillPolygon(head, paint);
  canvas.StrokePolyline(head, width * 0.22f, paint, true);
}

void CheckMark(Canvas& canvas, Vec2 centre, float size, float width, const Paint& paint) {
  float s = size / 2;
  std::vector<Vec2> points = {{centre.x - s * 0.78f, centre.y + s * 0.02f},
                              {centre.x - s * 0.22f, centre.y + s * 0.55f},
                              {centre.x + s * 0.8f, centre.y - s * 0.55f}};
  canvas.StrokePolyline(points, width, paint);
}

void TouchDot(Canvas& canvas, Vec2 centre, float radius) {
  canvas.FillCircle(centre, radius * 1.9f,
                    Paint::Radial(centre, radius * 1.9f, Color{1, 1, 1, 0.35f}, Color{1, 1, 1, 0}));
  DropShadow(
      canvas,
      [&](Canvas& c) {
        c.FillCircle(centre + Vec2{0, radius * 0.15f}, radius, {});
      },
      radius * 0.18f, 0.45f);
  canvas.FillRing(centre, radius * 1.28f, radius * 1.12f, Color{1, 1, 1, 0.7f});
  canvas.FillCircle(centre, radius,
                    Paint::Vertical(centre.y - radius, Color{1, 1, 1, 1}, centre.y + radius,
                                    Color{0.88f, 0.9f, 0.95f, 1}));
}

}  // namespace quorila::art
