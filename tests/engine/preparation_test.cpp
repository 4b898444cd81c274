// What every backend draws from: the glyph atlas and the prepared pictures.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/bitmap_ops.h"
#include "engine/font.h"
#include "engine/glyph_atlas.h"
#include "engine/prepared_pictures.h"

namespace engine {
namespace {

// Loads the fonts anew for each test. A failed assertion in SetUp keeps the test body from
// running, so font() is not reached without a regular font.
class GlyphAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FontError error;
    fonts_ = LoadFonts("", &error);
    ASSERT_TRUE(fonts_.regular) << "no font found at " << error.path;
  }
  const Font& font() const { return *fonts_.regular; }
  FontSet fonts_;
};

TEST_F(GlyphAtlasTest, APageHoldsWhatItIsGivenAndGrowsForMore) {
  GlyphAtlas atlas;
  for (char32_t cp : std::u32string(U"Play")) atlas.Find(font(), 40, cp);
  ASSERT_EQ(atlas.pageCount(), 1u);
  const GlyphAtlas::Page* page = atlas.page(0);
  // A few glyphs take a short page, not a square one sized for a hundred.
  EXPECT_LT(page->height, GlyphAtlas::kPageSize);
  // Height and generation are kept as values, because the same page is compared with its earlier
  // state once it has grown.
  int first = page->height;
  uint64_t generation = page->generation;

  // Two more sizes and many more glyphs: the page grows, and every glyph keeps its own place.
  std::set<std::tuple<int, int, int>> places;
  size_t visible = 0;
  for (float size : {40.0f, 24.0f, 64.0f}) {
    // These are the 94 visible ASCII characters, in three sizes 282 glyphs.
    for (char32_t cp = U'!'; cp <= U'~'; ++cp) {
      const GlyphAtlas::Glyph& g = atlas.Find(font(), size, cp);
      // A negative page means that the glyph has no place in the atlas. It must be skipped before
      // the number is cast to an unsigned index.
      if (g.page < 0) continue;
      ++visible;
      places.insert({g.page, g.x, g.y});
      const GlyphAtlas::Page* p = atlas.page(static_cast<size_t>(g.page));
      ASSERT_NE(p, nullptr);
      // The padding to the right of and below a glyph has to fit on the page too.
      EXPECT_LE(g.x + g.width + GlyphAtlas::kPadding, p->width);
      EXPECT_LE(g.y + g.height + GlyphAtlas::kPadding, p->height);
    }
  }
  // Two glyphs with the same corner would fall together in the set and make it smaller than the
  // count.
  EXPECT_EQ(places.size(), visible);
  EXPECT_GT(atlas.page(0)->height, first);
  EXPECT_NE(atlas.page(0)->generation, generation);
  EXPECT_EQ(atlas.sizes(), 3u);

  // What is there is found, not rasterized again, and its coverage is where the glyph says.
  size_t rasterized = atlas.rasterized();
  const GlyphAtlas::Glyph& h = atlas.Find(font(), 40, U'H');
  EXPECT_EQ(atlas.rasterized(), rasterized);
  GlyphBitmap bitmap = font().Rasterize(U'H', 40);
  const GlyphAtlas::Page& p = *atlas.page(static_cast<size_t>(h.page));
  // The two buffers have rows of different length, so each is indexed by its own width, and the
  // page also by the glyph's corner.
  for (int y = 0; y < bitmap.height; ++y)
    for (int x = 0; x < bitmap.width; ++x)
      ASSERT_EQ(p.coverage[static_cast<size_t>(h.y + y) * p.width + h.x + x],
                bitmap.coverage[static_cast<size_t>(y) * bitmap.width + x]);
}

TEST_F(GlyphAtlasTest, ASizeNoFrameDrawsIsGivenBackWithItsPage) {
  GlyphAtlas atlas;
  for (char32_t cp : std::u32string(U"Settings")) atlas.Find(font(), 300, cp);
  // Only size 20 is asked for in these frames. After kIdleFrames of them size 300 is still held;
  // the one frame that follows is what gives it back.
  for (long frame = 0; frame < GlyphAtlas::kIdleFrames; ++frame) {
    atlas.Find(font(), 20, U'x');  // one size stays in use
    atlas.EndFrame();
  }
  ASSERT_EQ(atlas.sizes(), 2u);
  size_t before = atlas.bytes();
  atlas.Find(font(), 20, U'x');
  atlas.EndFrame();
  EXPECT_EQ(atlas.sizes(), 1u);
  EXPECT_LT(atlas.bytes(), before);
  // What is left is packed again into one short page.
  EXPECT_EQ(atlas.pageCount(), 1u);
  EXPECT_LT(atlas.page(0)->height, GlyphAtlas::kPageSize);
  // The place has to be asked for again, as packing may have moved the glyph; the comparison below
  // shows that its coverage moved with it.
  const GlyphAtlas::Glyph& x = atlas.Find(font(), 20, U'x');
  ASSERT_NE(atlas.page(static_cast<size_t>(x.page)), nullptr);
  GlyphBitmap bitmap = font().Rasterize(U'x', 20);
  const GlyphAtlas::Page& p = *atlas.page(static_cast<size_t>(x.page));
  for (int y = 0; y < bitmap.height; ++y)
    for (int c = 0; c < bitmap.width; ++c)
      ASSERT_EQ(p.coverage[static_cast<size_t>(x.y + y) * p.width + x.x + c],
                bitmap.coverage[static_cast<size_t>(y) * bitmap.width + c]);
}

// Blue runs through 0, 30 and so on to 180 and then repeats, so the pixels differ and the picture
// is not a flat one; alpha is the same throughout.
Bitmap Filled(int w, int h, uint8_t alpha) {
  Bitmap b;
  b.width = w;
  b.height = h;
  for (int i = 0; i < w * h; ++i)
    b.rgba.insert(b.rgba.end(), {200, 100, uint8_t(i % 7 * 30), alpha});
  return b;
}

TEST(PreparedPictures, EachPictureHasItsHalvingLevelsAndKnowsItsKind) {
  Pictures pictures;
  int painted = 0;
  pictures.Register("opaque", [&] {
    ++painted;
    return Filled(100, 40, 255);
  });
  pictures.Register("soft", [] { return Filled(16, 16, 128); });
  pictures.Register("flat", [] {
    Bitmap b = Filled(4, 4, 255);
    // Index 2 of every four bytes is blue. With it cleared all pixels are alike, which is what
    // makes the picture flat.
    for (size_t i = 2; i < b.rgba.size(); i += 4) b.rgba[i] = 0;
    return b;
  });
  PreparedPictures prepared(pictures);

  const PreparedPicture& o = prepared.Get("opaque");
  // The second request must return the same object, without painting again.
  EXPECT_EQ(&prepared.Get("opaque"), &o);
  EXPECT_EQ(painted, 1);
  EXPECT_TRUE(o.opaque);
  EXPECT_FALSE(o.flat);
  ASSERT_GE(o.levels.size(), 3u);
  for (size_t i = 1; i < o.levels.size(); ++i) {
    // Odd sides round up: 100 x 40, 50 x 20, 25 x 10, then 13 x 5.
    EXPECT_EQ(o.levels[i].width, (o.levels[i - 1].width + 1) / 2);
    EXPECT_EQ(o.levels[i].height, (o.levels[i - 1].height + 1) / 2);
  }
  EXPECT_EQ(o.NearestLevel(100, 40), 0u);
  EXPECT_EQ(o.NearestLevel(25, 10), 2u);
  EXPECT_EQ(o.LevelAtLeast(30, 12), 1u);  // 50 x 20 is the smallest that covers it
  // No level covers 400 x 400, so the largest, level 0, has to do.
  EXPECT_EQ(o.LevelAtLeast(400, 400), 0u);

  EXPECT_FALSE(prepared.Get("soft").opaque);
  const PreparedPicture& f = prepared.Get("flat");
  ASSERT_TRUE(f.flat);
  // One colour needs no smaller versions, so a flat picture carries no levels and a caller must
  // check flat before it reads them.
  EXPECT_TRUE(f.levels.empty());
  // An unknown name gives an empty picture of width 0.
  EXPECT_EQ(prepared.Get("unknown").width, 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(BitmapOps, HalvingEvenSidesMatchesTheGeneralResampling) {
  Bitmap b;
  b.width = 10;
  b.height = 6;
  // The casts wrap around to spread the values, and every third pixel is fully transparent, so
  // both ways must weigh colour by alpha alike to agree byte for byte.
  for (int i = 0; i < b.width * b.height; ++i)
    b.rgba.insert(b.rgba.end(), {uint8_t(i * 37), uint8_t(i * 11), uint8_t(255 - i),
                                 uint8_t(i % 3 == 0 ? 0 : i * 23)});
  Bitmap half = Halve(b);
  Bitmap general = Resample(b, 5, 3);
  EXPECT_EQ(half.width, 5);
  EXPECT_EQ(half.height, 3);
  EXPECT_EQ(half.rgba, general.rgba);
}

TEST(PicturesDeferred, AskedForByTheFrameAndPaintedAfterIt) {
  Pictures pictures;
  int painted = 0;
  pictures.Register("logo", [&] {
    ++painted;
    return Filled(8, 8, 255);
  });
  // Deferred does not paint here either: the counter is still 0 further down.
  EXPECT_FALSE(pictures.Deferred("logo"));  // without deferring, Get paints at once
  pictures.DeferPainting();
  EXPECT_TRUE(pictures.Deferred("logo"));
  EXPECT_TRUE(pictures.Deferred("logo"));  // asked for twice, painted once
  EXPECT_FALSE(pictures.Deferred("unknown"));
  EXPECT_EQ(painted, 0);
  // Paints what was asked for and says whether there was anything; with the list then empty, the
  // later call returns false.
  EXPECT_TRUE(pictures.PaintWanted());
  EXPECT_EQ(painted, 1);
  EXPECT_FALSE(pictures.Deferred("logo"));
  EXPECT_FALSE(pictures.PaintWanted());
  // Get hands out the picture painted above, so the count stays at 1.
  EXPECT_EQ(pictures.Get("logo")->width, 8);
  EXPECT_EQ(painted, 1);
}

}  // namespace
}  // namespace engine
