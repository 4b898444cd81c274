#include "scene/art_symbols.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "scene/art.h"
#include "scene/art_kit.h"
#include "scene/howto_layout.h"

namespace quorila {

namespace {

using engine::Canvas;
using engine::Color;
using engine::Contour;
using engine::Paint;
using engine::Vec2;

constexpr int kSymbolSize = 128;

// The two tones a symbol can take: the board's own dark, and white.
constexpr Color kDarkTone{kBackground.r, kBackground.g, kBackground.b, 0.9f};
constexpr Color kLightTone{1, 1, 1, 0.9f};

Color ToneOn(Color under);

float Linear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Luminance(Color c) {
  return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

// Outlines in a unit square centred on the origin, y down. Filled shapes are also stroked
// round their outline, which softens corners that would otherwise vanish at small sizes.
struct Shape {
  std::vector<Contour> contours;
  bool stroke = true;
};

Contour Regular(int corners, float radius, float start) {
  Contour c;
  for (int i = 0; i < corners; ++i) {
    float a = start + static_cast<float>(i) * 2 * art::kPi / static_cast<float>(corners);
    c.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return c;
}

Shape ShapeOf(int color) {
  switch (color) {
    case 1:  // circle
      return {{engine::CirclePoints({0, 0}, 0.42f)}, false};
    case 2:  // triangle, point up
      return {{{{0, -0.44f}, {0.44f, 0.34f}, {-0.44f, 0.34f}}}};
    case 3:  // square
      return {{{{-0.34f, -0.34f}, {0.34f, -0.34f}, {0.34f, 0.34f}, {-0.34f, 0.34f}}}};
    case 4:  // diamond
      return {{{{0, -0.47f}, {0.36f, 0}, {0, 0.47f}, {-0.36f, 0}}}};
    case 5: {  // five-pointed star
      Contour star;
      for (int i = 0; i < 10; ++i) {
        float r = i % 2 == 0 ? 0.5f : 0.21f;
        float a = -art::kPi / 2 + static_cast<float>(i) * art::kPi / 5;
        star.push_back({r * std::cos(a), r * std::sin(a) + 0.03f});
      }
      return {{star}};
    }
    case 6: {  // cross
      const float a = 0.14f, l = 0.45f;
      return {{{{-a, -l},
                {a, -l},
                {a, -a},
                {l, -a},
                {l, a},
                {a, a},
                {a, l},
                {-a, l},
                {-a, a},
                {-l, a},
                {-l, -a},
                {-a, -a}}}};
    }
    case 7: {  // hexagon ring: a hole wound the other way
      Contour outer = Regular(6, 0.46f, 0), inner = Regular(6, 0.24f, 0);
      return {{outer, Contour(inner.rbegin(), inner.rend())}};
    }
    default: {  // heart
      Contour heart;
      for (int i = 0; i < 72; ++i) {
        float t = static_cast<float>(i) * 2 * art::kPi / 72;
        float s = std::sin(t);
        float x = 16 * s * s * s;
        float y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
        heart.push_back({x / 34.0f, y / 34.0f + 0.02f});
      }
      return {{heart}, false};
    }
  }
}

engine::Bitmap PaintSymbol(int color) {
  Canvas canvas(kSymbolSize, kSymbolSize);
  art::DrawSymbol(canvas, color, {kSymbolSize / 2.0f, kSymbolSize / 2.0f}, kSymbolSize * 0.9f,
                  Color{1, 1, 1, 1});
  return canvas.ToBitmap();
}

// The how-to's first two pictures share one fragment of board: a centre cell of colour 5 and
// its ring, turned and shifted as each picture shows it. These layers put the symbols on them.
engine::Bitmap PaintHowToSymbols(float turn, int shift, bool finger) {
  const auto& kRing = art::howto::kRing;
  constexpr float kGap = 0.92f;
  Canvas canvas(512, 400);
  Vec2 centre = art::howto::kFragmentCentre;
  float r = art::howto::kFragmentRadius;
  // As on the board: a symbol is half as tall as its cell.
  float size = 0.5f * art::kSqrt3 * r * kGap;
  // Each symbol is painted whole first and laid on at its tone's alpha, so that its fill and
  // the stroke round it do not add up where they overlap.
  auto put = [&](int color, Vec2 at, float angle) {
    Canvas layer(canvas.width(), canvas.height());
    Color tone = SymbolTone(color);
    art::DrawSymbol(layer, color, at, size, art::WithAlpha(tone, 1), angle);
    canvas.Draw(layer, tone.a);
  };
  if (!finger) put(5, centre, 0);  // a finger resting on the centre covers its symbol
  for (int k = 0; k < 6; ++k)
    put(kRing[(k + 6 - shift) % 6], art::Neighbour(centre, r, k, turn), turn);
  return canvas.ToBitmap();
}

// The third picture: a group of colour 1 before it leaves, among colours that step back
// (darkened), and after, with the new colours growing in the group's cells.
engine::Bitmap PaintHowTo2Symbols() {
  constexpr float kGap = 0.92f;
  Canvas canvas(512, 310);
  float r = art::howto::kGroupRadius;
  Vec2 before = art::howto::kBefore, after = art::howto::kAfter;
  const auto& kBefore = art::howto::kBeforeColors;
  const auto& kAfter = art::howto::kAfterColors;
  const auto& kGroup = art::howto::kInGroup;
  auto cellAt = [&](Vec2 centre, int i) {
    return i == 0 ? centre : art::Neighbour(centre, r, i - 1);
  };
  float size = 0.5f * art::kSqrt3 * r * kGap;
  auto put = [&](int color, Color under, Vec2 at, float k) {
    Canvas layer(canvas.width(), canvas.height());
    Color tone = ToneOn(under);
    art::DrawSymbol(layer, color, at, size * k, art::WithAlpha(tone, 1));
    canvas.Draw(layer, tone.a);
  };
  for (int i = 0; i < 7; ++i) {
    Color b = CellColor(kBefore[i]), a = CellColor(kAfter[i]);
    put(kBefore[i], kGroup[i] ? b : art::Shade(b, 0.6f), cellAt(before, i), 1);
    put(kAfter[i], kGroup[i] ? a : art::Shade(a, 0.6f), cellAt(after, i), kGroup[i] ? 0.62f : 1);
  }
  return canvas.ToBitmap();
}

}  // namespace

std::string SymbolPicture(int color) {
  return "symbol" + std::to_string(std::clamp(color, 1, 8));
}

Color SymbolTone(int color) {
  return ToneOn(CellColor(color));
}

namespace {

Color ToneOn(Color under) {
  // The contrast ratio of each tone against what lies under it; the larger one wins.
  float cell = Luminance(under);
  float dark = Luminance(kDarkTone);
  float againstDark = (cell + 0.05f) / (dark + 0.05f);
  float againstLight = 1.05f / (cell + 0.05f);
  return againstDark > againstLight ? kDarkTone : kLightTone;
}

}  // namespace

void RegisterSymbolArt(engine::Pictures& pictures) {
  for (int color = 1; color <= 8; ++color)
    pictures.Register(SymbolPicture(color), [color] { return PaintSymbol(color); });
  // The same turns as the pictures beneath them.
  pictures.Register("howto1_symbols", [] { return PaintHowToSymbols(0.3f, 0, true); });
  pictures.Register("howto_ring_symbols", [] { return PaintHowToSymbols(0, 1, false); });
  pictures.Register("howto2_symbols", PaintHowTo2Symbols);
}

namespace art {

void DrawSymbol(Canvas& canvas, int color, Vec2 centre, float size, const Paint& paint,
                float turn) {
  Shape shape = ShapeOf(color);
  float c = std::cos(turn), s = std::sin(turn);
  for (Contour& contour : shape.contours)
    for (Vec2& p : contour)
      p = {centre.x + size * (p.x * c - p.y * s), centre.y + size * (p.x * s + p.y * c)};
  canvas.FillContours(shape.contours, paint);
  if (shape.stroke) canvas.StrokePolyline(shape.contours[0], size * 0.07f, paint, true);
}

}  // namespace art

}  // namespace quorila
