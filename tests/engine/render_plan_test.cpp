// The render plan that every backend submits, checked natively: no window, no GL.
#include "engine/render_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/font.h"

namespace engine {
namespace {

// Corners go round from the rectangle's origin, first along x, so corners 0 and 1 span the width.
// An empty picture name stands for a plain fill in the given colour.
DrawQuad Quad(const std::string& picture, Rect r, Color c = {1, 1, 1, 1}) {
  return {
      picture,
      {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}},
      c};
}

// Sets only the screen size and the clear colour; a test then appends its commands in drawing
// order.
DrawList List(int w, int h, Color clear = {0.2f, 0.4f, 0.6f, 1}) {
  DrawList list;
  list.screenWidth = w;
  list.screenHeight = h;
  list.clear = clear;
  return list;
}

// A picture of two colours (one would be drawn as a flat colour), opaque or with a clear texel.
Bitmap TwoTone(int side, bool opaque) {
  Bitmap b;
  b.width = b.height = side;
  // Green alternates between 0 and 255 from texel to texel, so the picture cannot be reduced to
  // one flat colour.
  for (int i = 0; i < side * side; ++i)
    b.rgba.insert(b.rgba.end(), {255, static_cast<uint8_t>(i % 2 ? 255 : 0), 0, 255});
  // Byte 3 is the first texel's alpha. One clear texel is enough to make the whole picture count
  // as translucent.
  if (!opaque) b.rgba[3] = 0;
  return b;
}

// Holds three registered pictures, one opaque, one with a clear texel and one of a single colour,
// and plans frames from them. The asset object is built from the pictures, so pictures_ has to
// stay declared before assets_.
class RenderPlanTest : public ::testing::Test {
 protected:
  RenderPlanTest() {
    pictures_.Register("card", [] { return TwoTone(64, true); });
    pictures_.Register("hex", [] { return TwoTone(64, false); });
    pictures_.Register("teal", [] {
      Bitmap b;
      b.width = b.height = 4;
      for (int i = 0; i < 16; ++i) b.rgba.insert(b.rgba.end(), {0, 128, 128, 255});
      return b;
    });
  }
  // Returns a reference to the one plan_ member, so the next call overwrites what an earlier
  // reference shows. Copy the plan if two are to be compared.
  const RenderPlan& Plan(const DrawList& list, int outW, int outH, PlanOptions options = {}) {
    PlanFrame(list, FitLetterbox(outW, outH, list.screenWidth, list.screenHeight), outW, outH,
              assets_, options, plan_);
    return plan_;
  }
  Pictures pictures_;
  DrawAssets assets_{pictures_};
  RenderPlan plan_;
};

TEST_F(RenderPlanTest, LetterboxBarsAreHalfTheBackgroundBesideTheView) {
  struct Case {
    const char* name;
    int outW, outH;
    PixelRect view;
    std::vector<PixelRect> bars;
  };
  // At 300 by 200 the 100 by 200 screen fits at scale 1 by its height; the 200 pixels left over
  // are split into bars of 100.
  for (const Case& c : {
           Case{"same shape", 100, 200, {0, 0, 100, 200}, {}},
           Case{"wider: bars left and right",
                300,
                200,
                {100, 0, 100, 200},
                {{0, 0, 100, 200}, {200, 0, 100, 200}}},
           Case{"taller: bars above and below",
                100,
                300,
                {0, 50, 100, 200},
                {{0, 0, 100, 50}, {0, 250, 100, 50}}},
       }) {
    const RenderPlan& plan = Plan(List(100, 200), c.outW, c.outH);
    EXPECT_EQ(plan.view, c.view) << c.name;
    EXPECT_EQ(plan.bars, c.bars) << c.name;
    EXPECT_EQ(plan.background, (Color{0.2f, 0.4f, 0.6f, 1})) << c.name;
    // The three colour channels are halved while alpha stays 1.
    EXPECT_EQ(plan.barColor, (Color{0.1f, 0.2f, 0.3f, 1})) << c.name;
  }
}

TEST_F(RenderPlanTest, BatchesRunsOfOneTextureAndOneBlendState) {
  DrawList list = List(100, 100);
  for (int i = 0; i < 3; ++i) list.commands.push_back(Quad("hex", {float(i) * 10, 0, 10, 10}));
  list.commands.push_back(Quad("", {0, 20, 10, 10}));                   // a fill
  list.commands.push_back(Quad("", {0, 30, 10, 10}, {1, 1, 1, 0.5f}));  // a translucent one
  list.commands.push_back(Quad("card", {0, 40, 10, 10}));               // opaque picture
  list.commands.push_back(Quad("card", {10, 40, 10, 10}, {1, 1, 1, 0.5f}));
  const RenderPlan& plan = Plan(list, 100, 100);
  ASSERT_EQ(plan.quads.size(), 7u);
  struct Expected {
    bool picture;
    bool opaque;
    size_t count;
  };
  // Order is kept, so only neighbours can share a batch. The two card quads use one texture but
  // split because the tint's alpha of 0.5 needs blending, and the two fills split for the same
  // reason.
  const std::vector<Expected> expected = {
      {true, false, 3}, {false, true, 1}, {false, false, 1}, {true, true, 1}, {true, false, 1}};
  ASSERT_EQ(plan.batches.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(plan.batches[i].texture.picture != nullptr, expected[i].picture) << i;
    EXPECT_EQ(plan.batches[i].opaque, expected[i].opaque) << i;
    EXPECT_EQ(plan.batches[i].count, expected[i].count) << i;
  }
}

TEST_F(RenderPlanTest, PicturesAreLookedUpTintedAndDrawnFromTheLevelThatFits) {
  DrawList list = List(100, 100);
  list.commands.push_back(Quad("hex", {0, 0, 64, 64}));
  list.commands.push_back(Quad("hex", {0, 0, 40, 40}, {1, 0.5f, 0, 1}));
  list.commands.push_back(Quad("teal", {0, 0, 10, 10}, {1, 1, 1, 0.5f}));
  list.commands.push_back(Quad("nothing registered", {0, 0, 10, 10}));
  list.commands.push_back(Quad("hex", {0, 0, 10, 10}, {1, 1, 1, 0}));
  const RenderPlan& plan = Plan(list, 100, 100);
  // Checked with ASSERT because the lines below index the quads.
  ASSERT_EQ(plan.quads.size(), 3u) << "an unknown picture and a clear colour draw nothing";
  EXPECT_EQ(plan.quads[0].texture.level, 0);
  EXPECT_EQ(plan.quads[1].texture.level, 1) << "40 px from the 32 texel level, the nearest";
  EXPECT_EQ(plan.quads[1].rgba, (std::array<uint8_t, 4>{255, 128, 0, 255}));
  // A picture of one colour is a fill in that colour, times the tint.
  EXPECT_TRUE(plan.quads[2].texture.none());
  // The picture's 0, 128, 128 pass through the white tint unchanged, and the tint's alpha of 0.5
  // becomes 128.
  EXPECT_EQ(plan.quads[2].rgba, (std::array<uint8_t, 4>{0, 128, 128, 128}));
  // A renderer that samples the nearest texel shrinks from a level at least as large.
  PlanOptions nearest;
  nearest.nearestTexel = true;
  // For 40 pixels the 32 texel level is now too small, so the 64 texel one is taken. The lines
  // after this read plan_, which this call has just refilled.
  EXPECT_EQ(Plan(list, 100, 100, nearest).quads[1].texture.level, 0);
  EXPECT_EQ(plan_.quads[1].copyLevel, 0);
  // List coordinates count y upwards: a quad from 0 to 40 on a 100 high screen starts at 100 - 40
  // = 60 from the top.
  EXPECT_EQ(plan_.quads[1].rect, (PixelRect{0, 60, 40, 40})) << "y down on the output";
}

TEST_F(RenderPlanTest, WhatLiesOutsideTheViewIsLeftOutAndTheFillCounted) {
  DrawList list = List(100, 100);
  list.commands.push_back(Quad("", {-50, 0, 40, 100}));  // on the left bar only
  list.commands.push_back(Quad("", {-10, 0, 20, 100}));  // half in
  list.commands.push_back(Quad("", {100, 0, 30, 100}));  // touching the right edge from outside
  list.commands.push_back(Quad("hex", {20, 20, 50, 50}));
  const RenderPlan& plan = Plan(list, 200, 100);  // 50 px bars on each side
  // The first and third quads. Sharing only the edge at x = 100 with the view counts as outside.
  EXPECT_EQ(plan.culled, 2u);
  ASSERT_EQ(plan.quads.size(), 2u);
  // The clears once over the whole output, the half-in fill's visible half, the picture.
  EXPECT_DOUBLE_EQ(plan.shadedPixels, 200.0 * 100 + 10 * 100 + 50 * 50);
  EXPECT_DOUBLE_EQ(plan.blendedPixels, 50.0 * 50) << "only the picture with its clear corners";
}

TEST(RenderPlanText, GlyphsComeFromTheAtlasInOneCoverageBatch) {
  FontError error;
  FontSet fonts = LoadFonts("", &error);
  // Stops the test here, since the font pointer is dereferenced below.
  ASSERT_TRUE(fonts.regular) << "no font found at " << error.path;
  Pictures pictures;
  DrawAssets assets(pictures);
  DrawList list = List(200, 100);
  DrawText text;
  // The command holds a plain pointer, so fonts has to outlive the list and the planning.
  text.font = fonts.regular.get();
  text.size = 20;
  text.color = {1, 1, 1, 1};
  text.origin = {10, 10};
  text.glyphs =
      LayOutText(*fonts.regular, "Hi a", 20, 200, 40, HAlign::Left, VAlign::Bottom, false).glyphs;
  list.commands.push_back(text);
  RenderPlan plan;
  // The output is twice the screen's size, so glyphs of size 20 have to be made at 40 pixels.
  PlanFrame(list, FitLetterbox(400, 200, 200, 100), 400, 200, assets, {}, plan);
  ASSERT_EQ(plan.quads.size(), 3u) << "the space draws nothing";
  ASSERT_EQ(plan.batches.size(), 1u);
  EXPECT_TRUE(plan.batches[0].texture.coverage());
  // Equal widths show that no glyph is stretched: one made at size 20 would cover twice as many
  // pixels as it has texels.
  for (const PlanQuad& q : plan.quads) {
    // Made at the output's scale: texel for pixel.
    EXPECT_EQ(q.rect.width, q.source.width);
    EXPECT_FLOAT_EQ(q.corners[1].x - q.corners[0].x, static_cast<float>(q.source.width));
  }
}

}  // namespace
}  // namespace engine
