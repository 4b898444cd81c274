/*
 * Paints small shapes on in-memory canvases and compares the result with figures worked out by
 * geometry or by the source-over formula. Shapes in opaque white on a new canvas leave a pixel's
 * alpha equal to its covered fraction, so single pixels show edge coverage and the alpha total
 * shows the painted area. The later tests take colours, gradients, blurs and masks the same way,
 * reading pixels back after a short run of paint calls. Canvases are local to a test, and to a
 * case in the table-driven loops, so nothing painted earlier can add to a later figure.
 */
#include "engine/raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Color kWhite{1, 1, 1, 1};

// For opaque white on an empty canvas this is the painted area in square pixels. The sum is a
// double so that adding thousands of float alphas does not drift past the tighter tolerances
// below.
double AlphaSum(const Canvas& canvas) {
  double sum = 0;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) sum += canvas.Pixel(x, y).a;
  return sum;
}

// Finds spots painted twice, which a total could hide: two layers at alpha 0.5 reach 0.5 + 0.5 *
// 0.5 = 0.75.
float MaxAlpha(const Canvas& canvas) {
  float best = 0;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) best = std::max(best, canvas.Pixel(x, y).a);
  return best;
}

// The corners run along the y0 side and come back along the y1 side. The hole test depends on this
// fixed direction, since it reverses the list to get the opposite winding.
Contour Rect(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The coverage is the part of the unit square from (x, y) to (x + 1, y + 1) that lies inside the
// shape.
struct CoverageCase {
  const char* name;
  Contour shape;
  int x, y;
  float coverage;
};

TEST(RasterCoverage, PartlyCoveredPixels) {
  // The steep diagonal runs along x = 2 + (y - 2) / 2, so between y = 5 and y = 6 it goes from 3.5
  // to 4. Pixel 3 is covered from its left side up to that line, between 0.5 and 1 of its width,
  // on average 0.75.
  const CoverageCase cases[] = {
      {"vertical edge through the middle", Rect(4.5f, 2, 9, 8), 4, 4, 0.5f},
      {"pixel right of that edge", Rect(4.5f, 2, 9, 8), 5, 4, 1.0f},
      {"pixel left of that edge", Rect(4.5f, 2, 9, 8), 3, 4, 0.0f},
      {"horizontal edge through the middle", Rect(1, 3.5f, 9, 8), 4, 3, 0.5f},
      {"a quarter at a corner", Rect(4.5f, 3.5f, 9, 8), 4, 3, 0.25f},
      {"diagonal through the pixel", {{4, 3}, {5, 3}, {4, 4}}, 4, 3, 0.5f},
      {"steep diagonal over three pixels", {{2, 2}, {5, 8}, {2, 8}}, 3, 5, 0.75f},
      {"thin sliver", Rect(2.2f, 1, 2.3f, 9), 2, 5, 0.1f},
  };
  for (const CoverageCase& c : cases) {
    Canvas canvas(10, 10);
    canvas.FillPolygon(c.shape, kWhite);
    // The tolerance asks for near-exact area: sixteen samples per pixel could only give steps of
    // 0.0625 and would miss the sliver's 0.1.
    EXPECT_NEAR(canvas.Pixel(c.x, c.y).a, c.coverage, 0.005f) << c.name;
  }
}

TEST(RasterCoverage, AreaOfPolygonsMatchesTheirGeometry) {
  struct AreaCase {
    const char* name;
    Contour shape;
    double area;
  };
  // Half the diagonal of a square of side 10, about 7.07; the rotated square built from it has
  // area 2 * h * h = 100.
  float h = 10 / std::sqrt(2.0f);
  // Shapes that leave the 40 by 40 canvas count only with the part inside. The slanted edge rises
  // by 0.1 per pixel from y = 13 at x = 0 to y = 17 at x = 40, so the band down to y = 20 is 5
  // high on average.
  const AreaCase cases[] = {
      {"square at fractional coordinates", Rect(3.3f, 4.7f, 13.55f, 12.2f), 10.25 * 7.5},
      {"rotated square", {{20, 20 - h}, {20 + h, 20}, {20, 20 + h}, {20 - h, 20}}, 100},
      {"clockwise winding", {{5, 5}, {5, 15}, {15, 15}, {15, 5}}, 100},
      {"concave L shape", {{2, 2}, {12, 2}, {12, 6}, {6, 6}, {6, 16}, {2, 16}}, 40 + 40},
      {"past the left and top sides", Rect(-5, -5, 5.5f, 5.5f), 5.5 * 5.5},
      {"past the right and bottom sides", Rect(30.5f, 35, 50, 60), 9.5 * 5},
      {"edge crossing both sides", {{-30, 10}, {50, 18}, {50, 20}, {-30, 20}}, 40 * 5},
      {"wholly outside", Rect(-20, 5, -2, 9), 0},
  };
  for (const AreaCase& c : cases) {
    Canvas canvas(40, 40);
    canvas.FillPolygon(c.shape, kWhite);
    EXPECT_NEAR(AlphaSum(canvas), c.area, 0.01) << c.name;
  }
}

TEST(RasterCoverage, FillRulesAndHoles) {
  Contour outer = Rect(2, 2, 18, 18);
  Contour sameWay = Rect(6, 6, 14, 14);
  // Reversed points wind the other way, so inside the inner square the two windings cancel to 0
  // and the non-zero rule leaves a hole of 64 in the 256.
  Contour otherWay(sameWay.rbegin(), sameWay.rend());

  Canvas holeNonZero(20, 20);
  holeNonZero.FillContours(std::vector<Contour>{outer, otherWay}, kWhite);
  EXPECT_NEAR(AlphaSum(holeNonZero), 256 - 64, 0.01);
  EXPECT_EQ(holeNonZero.Pixel(10, 10).a, 0);

  Canvas nested(20, 20);
  // Both contours wind alike here, giving a winding of 2 in the middle: filled under non-zero,
  // empty under even-odd because 2 is even.
  nested.FillContours(std::vector<Contour>{outer, sameWay}, kWhite);
  EXPECT_NEAR(AlphaSum(nested), 256, 0.01) << "same winding stays filled once";
  EXPECT_FLOAT_EQ(nested.Pixel(10, 10).a, 1);

  Canvas evenOdd(20, 20);
  evenOdd.FillContours(std::vector<Contour>{outer, sameWay}, kWhite, FillRule::kEvenOdd);
  EXPECT_NEAR(AlphaSum(evenOdd), 256 - 64, 0.01);

  // A pentagram: under even-odd its middle is empty, under non-zero it is filled.
  Contour star;
  // Each step turns by 144 degrees, so the path skips every other point of the five and goes round
  // the centre twice.
  for (int i = 0; i < 5; ++i) {
    float a = -kPi / 2 + i * 4 * kPi / 5;
    star.push_back({10 + 9 * std::cos(a), 10 + 9 * std::sin(a)});
  }
  Canvas starNonZero(20, 20), starEvenOdd(20, 20);
  starNonZero.FillPolygon(star, kWhite);
  starEvenOdd.FillPolygon(star, kWhite, FillRule::kEvenOdd);
  EXPECT_FLOAT_EQ(starNonZero.Pixel(10, 10).a, 1);
  EXPECT_EQ(starEvenOdd.Pixel(10, 10).a, 0);
}

TEST(RasterShapes, CircleAndRingAreas) {
  struct CircleCase {
    Vec2 centre;
    float radius;
    double area;
  };
  // The last circle reaches far past the corners, which are about 85 from its centre, so the
  // expected area is that of the canvas and not of the circle.
  const CircleCase cases[] = {
      {{50.3f, 49.7f}, 40, kPi * 40 * 40},
      {{10.5f, 10}, 3, kPi * 3 * 3},
      {{60, 60}, 200, 120 * 120},  // covers the whole canvas
  };
  for (const CircleCase& c : cases) {
    Canvas canvas(120, 120);
    canvas.FillCircle(c.centre, c.radius, kWhite);
    EXPECT_NEAR(AlphaSum(canvas), c.area, c.area * 0.01) << "radius " << c.radius;
  }
  Canvas ring(100, 100);
  ring.FillRing({50, 50}, 40, 30, kWhite);
  double area = kPi * (40 * 40 - 30 * 30);
  EXPECT_NEAR(AlphaSum(ring), area, area * 0.01);
  EXPECT_EQ(ring.Pixel(50, 50).a, 0);
  // This pixel's centre is about 34.5 above the ring's centre, well between the radii 30 and 40,
  // so no edge touches it.
  EXPECT_FLOAT_EQ(ring.Pixel(50, 15).a, 1);
}

TEST(RasterShapes, RoundedRectangle) {
  Canvas canvas(100, 60);
  canvas.FillRoundedRect(10, 10, 80, 40, 10, kWhite);
  // Each corner loses a square of side 10 less a quarter circle. Four of them take away (4 - pi) *
  // 100, about 86 of the 3200.
  double area = 80 * 40 - (4 - kPi) * 10 * 10;
  EXPECT_NEAR(AlphaSum(canvas), area, area * 0.005);
  EXPECT_EQ(canvas.Pixel(10, 10).a, 0) << "corner is cut";
  EXPECT_FLOAT_EQ(canvas.Pixel(50, 10).a, 1);

  Canvas pill(100, 60);
  pill.FillRoundedRect(10, 10, 80, 40, 1000, kWhite);  // radius limited to half the height
  // With the radius held at 20, a 40 by 40 middle remains between two half circles that make one
  // full circle.
  double pillArea = 40 * 40 + kPi * 20 * 20;
  EXPECT_NEAR(AlphaSum(pill), pillArea, pillArea * 0.005);
}

TEST(RasterShapes, StrokeHasRoundCapsAndPaintsOverlapsOnce) {
  Canvas line(100, 40);
  line.StrokePolyline(std::vector<Vec2>{{20, 20}, {80, 20}}, 10, kWhite);
  // The two round caps are half circles of radius 5 and together add one full circle to the 60 by
  // 10 body.
  double area = 60 * 10 + kPi * 5 * 5;
  EXPECT_NEAR(AlphaSum(line), area, area * 0.01);
  EXPECT_GT(line.Pixel(16, 20).a, 0.9f) << "round cap beyond the end point";

  // A translucent zig-zag and a smooth arc: joints must not show through as darker spots.
  Canvas zigzag(100, 100);
  // The segments overlap at the bend; blending them one after the other would give 0.75 there.
  zigzag.StrokePolyline(std::vector<Vec2>{{10, 10}, {50, 90}, {90, 10}}, 12, Color{1, 1, 1, 0.5f});
  EXPECT_NEAR(MaxAlpha(zigzag), 0.5f, 1e-4f);
  Canvas arc(100, 100);
  arc.StrokePolyline(ArcPoints({50, 50}, 35, 0, 5), 8, Color{1, 1, 1, 0.5f});
  EXPECT_NEAR(MaxAlpha(arc), 0.5f, 1e-4f);
  // An arc of 5 radians at radius 35 is 175 long. The alpha total is doubled before the comparison
  // because the paint has alpha 0.5.
  double arcArea = 5 * 35 * 8 + kPi * 4 * 4;
  EXPECT_NEAR(AlphaSum(arc) * 2, arcArea, arcArea * 0.01);

  Canvas closed(100, 100);
  closed.StrokePolyline(Rect(20, 20, 80, 80), 4, kWhite, true);
  // The left side is the segment from the last point back to the first, so this pixel stays empty
  // if the outline is left open.
  EXPECT_FLOAT_EQ(closed.Pixel(20, 50).a, 1) << "closing segment is drawn";
  EXPECT_EQ(closed.Pixel(50, 50).a, 0);
}

TEST(RasterBlend, SourceOverInStraightAlpha) {
  struct BlendCase {
    const char* name;
    Color dst, src, out;
  };
  // Half over half gives alpha 0.5 + 0.5 * 0.5 = 0.75. Red is then 0.5 / 0.75 = 2/3 and blue 0.25
  // / 0.75 = 1/3. The last case has a total alpha of 0, where that division must not happen.
  const BlendCase cases[] = {
      {"opaque source hides", {0, 0, 1, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}},
      {"transparent source keeps", {0, 0, 1, 1}, {1, 0, 0, 0}, {0, 0, 1, 1}},
      {"half over opaque", {0, 0, 1, 1}, {1, 0, 0, 0.5f}, {0.5f, 0, 0.5f, 1}},
      {"half over half", {0, 0, 1, 0.5f}, {1, 0, 0, 0.5f}, {2 / 3.0f, 0, 1 / 3.0f, 0.75f}},
      {"over nothing keeps its colour",
       {0, 0, 0, 0},
       {0.2f, 0.4f, 0.6f, 0.3f},
       {0.2f, 0.4f, 0.6f, 0.3f}},
      {"nothing over nothing", {0, 0, 0, 0}, {1, 1, 1, 0}, {0, 0, 0, 0}},
  };
  for (const BlendCase& c : cases) {
    Canvas canvas(4, 4);
    canvas.Clear(c.dst);
    canvas.FillPolygon(Rect(0, 0, 4, 4), c.src);
    Color out = canvas.Pixel(1, 1);
    EXPECT_NEAR(out.r, c.out.r, 1e-5f) << c.name;
    EXPECT_NEAR(out.g, c.out.g, 1e-5f) << c.name;
    EXPECT_NEAR(out.b, c.out.b, 1e-5f) << c.name;
    EXPECT_NEAR(out.a, c.out.a, 1e-5f) << c.name;
  }
}

TEST(RasterBlend, EdgesAndLayersBlendAsSourceOver) {
  Color dst{0.1f, 0.5f, 0.9f, 0.6f}, src{0.8f, 0.3f, 0.2f, 0.7f};
  // A half-covered pixel blends the colour at half its alpha, not a darkened colour.
  Canvas edge(8, 8);
  edge.FillPolygon(Rect(2.5f, 0, 8, 8), Color{1, 0, 0, 1});
  Color half = edge.Pixel(2, 4);
  EXPECT_NEAR(half.r, 1, 1e-5f);
  EXPECT_NEAR(half.a, 0.5f, 0.005f);
  Canvas edgeOnBlue(8, 8);
  edgeOnBlue.Clear(Color{0, 0, 1, 1});
  edgeOnBlue.FillPolygon(Rect(2.5f, 0, 8, 8), Color{1, 0, 0, 1});
  Color mixed = edgeOnBlue.Pixel(2, 4);
  EXPECT_NEAR(mixed.r, 0.5f, 0.005f);
  EXPECT_NEAR(mixed.b, 0.5f, 0.005f);
  EXPECT_NEAR(mixed.a, 1, 1e-5f);

  Canvas layer(8, 8), base(8, 8);
  base.Clear(dst);
  layer.FillPolygon(Rect(0, 0, 8, 8), src);
  // Drawing a layer at half opacity has to equal painting with half the source alpha, 0.35, which
  // gives a total alpha of 0.35 + 0.6 * 0.65 = 0.74.
  base.Draw(layer, 0.5f);
  Color drawn = base.Pixel(4, 4);
  Canvas direct(8, 8);
  direct.Clear(dst);
  direct.FillPolygon(Rect(0, 0, 8, 8), Color{src.r, src.g, src.b, src.a * 0.5f});
  Color halfSrc = direct.Pixel(4, 4);
  EXPECT_NEAR(drawn.r, halfSrc.r, 1e-5f);
  EXPECT_NEAR(drawn.a, halfSrc.a, 1e-5f);
}

TEST(RasterPaint, GradientsFollowTheirAxis) {
  Color top{1, 0, 0, 1}, bottom{0, 0, 1, 1};
  Canvas canvas(10, 100);
  canvas.FillPolygon(Rect(0, 0, 10, 100), Paint::Vertical(0, top, 100, bottom));
  // Colours are taken at pixel centres, so row 0 lies at 0.5 of 100 and still holds 0.995 of the
  // top colour.
  EXPECT_NEAR(canvas.Pixel(5, 0).r, 0.995f, 0.001f);
  EXPECT_NEAR(canvas.Pixel(5, 49).r, 0.505f, 0.001f);
  EXPECT_NEAR(canvas.Pixel(5, 49).b, 0.495f, 0.001f);
  EXPECT_NEAR(canvas.Pixel(5, 99).b, 0.995f, 0.001f);

  Canvas beyond(10, 100);
  beyond.FillPolygon(Rect(0, 0, 10, 100), Paint::Vertical(20, top, 40, bottom));
  // Rows 19 and 40 have their centres at 19.5 and 40.5, just outside the gradient's span.
  for (int y : {0, 19}) {
    EXPECT_NEAR(beyond.Pixel(5, y).r, 1, 1e-6f) << y << ": clamped before the start";
    EXPECT_NEAR(beyond.Pixel(5, y).b, 0, 1e-6f) << y << ": clamped before the start";
  }
  for (int y : {40, 99}) {
    EXPECT_NEAR(beyond.Pixel(5, y).r, 0, 1e-6f) << y << ": clamped after the end";
    EXPECT_NEAR(beyond.Pixel(5, y).b, 1, 1e-6f) << y << ": clamped after the end";
  }
  // Pixel 29's centre lies at 29.5, 0.475 of the way from 20 to 40.
  EXPECT_NEAR(beyond.Pixel(5, 29).r, 0.525f, 1e-5f);

  // The centre sits on a pixel centre, so pixels 5 away along an axis or on a 3-4-5 diagonal
  // lie halfway out; the colour stays white while the alpha falls.
  Canvas radial(100, 100);
  radial.FillPolygon(Rect(0, 0, 100, 100),
                     Paint::Radial({50.5f, 50.5f}, 10, Color{1, 1, 1, 1}, Color{1, 1, 1, 0}));
  EXPECT_NEAR(radial.Pixel(50, 50).a, 1, 1e-5f);
  EXPECT_NEAR(radial.Pixel(55, 50).a, 0.5f, 1e-5f);
  EXPECT_NEAR(radial.Pixel(53, 54).a, 0.5f, 1e-5f);
  EXPECT_NEAR(radial.Pixel(50, 45).a, 0.5f, 1e-5f);
  EXPECT_NEAR(radial.Pixel(55, 50).r, 1, 1e-5f);
  EXPECT_EQ(radial.Pixel(50, 61).a, 0) << "clamped beyond the radius";

  // Fading to transparent keeps the colour instead of darkening it: pixel 4's centre is at
  // 4.5 of 10.
  Canvas fade(10, 10);
  fade.FillPolygon(Rect(0, 0, 10, 10),
                   Paint::Vertical(0, Color{1, 0.5f, 0, 1}, 10, Color{0, 0, 0, 0}));
  // Mixing the straight channels would give red 0.55 here; weighting them by alpha leaves it at 1.
  Color mid = fade.Pixel(3, 4);
  EXPECT_NEAR(mid.r, 1, 1e-5f);
  EXPECT_NEAR(mid.g, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.a, 0.55f, 1e-5f);
}

TEST(RasterEffects, BlurSpreadsAndKeepsTheTotal) {
  Canvas canvas(60, 60);
  // The square sits in the middle, far enough from the sides that the blur loses almost nothing
  // over the edge and the total can be compared.
  canvas.FillPolygon(Rect(28, 28, 32, 32), Color{1, 0.5f, 0, 1});
  double before = AlphaSum(canvas);
  canvas.BlurCoverage(4);
  EXPECT_NEAR(AlphaSum(canvas), before, before * 0.002);
  EXPECT_LT(canvas.Pixel(30, 30).a, 0.5f);
  // Four pixels beyond the square's edge at 32, so any alpha here came from the blur.
  EXPECT_GT(canvas.Pixel(36, 30).a, 0.01f);
  EXPECT_NEAR(canvas.Pixel(36, 30).g, 1, 1e-5f) << "the blurred alpha is left white";
  EXPECT_NEAR(canvas.Pixel(30, 30).a, canvas.Pixel(29, 29).a, 0.05f) << "symmetric";

  Canvas coverage(60, 60);
  coverage.FillCircle({20, 25}, 6, Color{0.2f, 0.6f, 1, 0.8f});
  coverage.BlurCoverage(3);
  Canvas shadow(60, 60);
  shadow.Clear(Color{1, 1, 1, 1});
  shadow.FillMask(coverage, Color{0, 0, 0, 1}, 0.5f);
  // Black at strength 0.5 over white darkens by half the mask's alpha; the blue the mask was
  // painted with plays no part.
  EXPECT_NEAR(shadow.Pixel(20, 25).r, 1 - 0.5f * coverage.Pixel(20, 25).a, 1e-4f);
  EXPECT_NEAR(shadow.Pixel(55, 55).r, 1, 1e-6f) << "no shadow away from the shape";

  Canvas mask(60, 60), masked(60, 60);
  mask.FillPolygon(Rect(0, 0, 30, 60), kWhite);
  masked.Clear(Color{0, 1, 0, 1});
  masked.MaskBy(mask);
  EXPECT_FLOAT_EQ(masked.Pixel(10, 10).a, 1);
  EXPECT_EQ(masked.Pixel(40, 10).a, 0);
}

TEST(RasterBitmap, StraightBytesRowZeroAtTop) {
  Canvas canvas(4, 3);
  canvas.FillPolygon(Rect(0, 0, 4, 1), Color{1, 0, 0, 0.5f});
  Bitmap bitmap = canvas.ToBitmap();
  ASSERT_EQ(bitmap.width, 4);
  ASSERT_EQ(bitmap.height, 3);
  ASSERT_EQ(bitmap.rgba.size(), 4u * 3 * 4);
  // Red stays 255 although alpha is half; premultiplied bytes would hold about 128. The alpha
  // itself is 127.5 rounded up.
  EXPECT_EQ(bitmap.rgba[0], 255);
  EXPECT_EQ(bitmap.rgba[1], 0);
  EXPECT_EQ(bitmap.rgba[3], 128);
  EXPECT_EQ(bitmap.rgba[(2 * 4 + 1) * 4 + 3], 0) << "bottom row untouched";
}

}  // namespace
}  // namespace engine
