// The drawing backend, checked on the pixels it produces offscreen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "app/fonts.h"
#include "engine/drawlist.h"
#include "engine/picture.h"
#include "platform/sdl/offscreen.h"

namespace quorila::testing {
namespace {

using engine::Bitmap;
using engine::Color;
using engine::DrawList;
using engine::DrawQuad;
using engine::Rect;

struct Rgba {
  int r, g, b, a;
  friend bool operator==(Rgba, Rgba) = default;
};

std::ostream& operator<<(std::ostream& out, Rgba c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// The pixel at (x, y) counted from the bottom-left, as the game counts.
Rgba At(const Bitmap& b, int x, int y) {
  const uint8_t* p = &b.rgba[(static_cast<size_t>(b.height - 1 - y) * b.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

DrawQuad Quad(const std::string& picture, Rect r, Color c) {
  return {
      picture,
      {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}},
      c};
}

DrawList List(int w, int h, Color clear = {0, 0, 0, 1}) {
  DrawList list;
  list.screenWidth = w;
  list.screenHeight = h;
  list.clear = clear;
  return list;
}

Bitmap Solid(int w, int h, Rgba c) {
  Bitmap b;
  b.width = w;
  b.height = h;
  for (int i = 0; i < w * h; ++i)
    b.rgba.insert(b.rgba.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g),
                                 static_cast<uint8_t>(c.b), static_cast<uint8_t>(c.a)});
  return b;
}

// Every picture test runs on both paths: upright quads blitted (screenshots) and every quad as
// batched triangles (the window's path), which must give the same pixels.
class RendererPaths : public ::testing::TestWithParam<bool> {
 protected:
  bool blits() const { return GetParam(); }
  Bitmap Render(const DrawList& list, const engine::Pictures& pictures, int w, int h) {
    sdl::OffscreenRenderer r(w, h, pictures, blits());
    EXPECT_TRUE(r.ok()) << r.error();
    r.Draw(list);
    return r.Read();
  }
};

std::string PathName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "Blits" : "Triangles";
}

TEST_P(RendererPaths, FlatQuadCoversExactlyItsPixelsWithYUp) {
  engine::Pictures none;
  DrawList list = List(100, 50);
  list.commands.push_back(Quad("", {10, 5, 20, 10}, {1, 0, 0, 1}));
  Bitmap b = Render(list, none, 100, 50);
  const Rgba red{255, 0, 0, 255}, black{0, 0, 0, 255};
  struct Case {
    int x, y;
    Rgba want;
  };
  for (Case c : {Case{10, 5, red}, Case{29, 14, red}, Case{20, 10, red}, Case{9, 10, black},
                 Case{30, 10, black}, Case{20, 4, black}, Case{20, 15, black},
                 // The same columns near the top of the image, where a missed flip would draw.
                 Case{20, 40, black}})
    EXPECT_EQ(At(b, c.x, c.y), c.want) << "at " << c.x << ", " << c.y;
}

TEST_P(RendererPaths, PictureIsUprightAndTintedByTheColour) {
  engine::Pictures pictures;
  pictures.Register("quads", [] {
    // Row 0 is the top: red, green over blue, white.
    Bitmap b = Solid(64, 64, {0, 0, 0, 0});
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        Rgba c = y < 32 ? (x < 32 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255})
                        : (x < 32 ? Rgba{0, 0, 255, 255} : Rgba{255, 255, 255, 255});
        uint8_t* p = &b.rgba[(y * 64 + x) * 4];
        p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = uint8_t(c.a);
      }
    }
    return b;
  });
  DrawList list = List(40, 40);
  list.commands.push_back(Quad("quads", {0, 0, 40, 40}, {1, 0.5f, 1, 1}));
  Bitmap b = Render(list, pictures, 40, 40);
  EXPECT_EQ(At(b, 5, 35), (Rgba{255, 0, 0, 255}));      // top left
  EXPECT_EQ(At(b, 35, 35), (Rgba{0, 128, 0, 255}));     // top right, green halved
  EXPECT_EQ(At(b, 5, 5), (Rgba{0, 0, 255, 255}));       // bottom left
  EXPECT_EQ(At(b, 35, 5), (Rgba{255, 128, 255, 255}));  // bottom right, white tinted
}

TEST_P(RendererPaths, TranslucentColourBlendsOverWhatIsBeneath) {
  engine::Pictures none;
  DrawList list = List(20, 20, {0, 0, 1, 1});
  list.commands.push_back(Quad("", {0, 0, 20, 20}, {1, 1, 1, 0.5f}));
  Rgba c = At(Render(list, none, 20, 20), 10, 10);
  EXPECT_NEAR(c.r, 128, 2);
  EXPECT_NEAR(c.b, 255, 2);
  EXPECT_EQ(c.a, 255);  // a screenshot is opaque
}

TEST_P(RendererPaths, ScalesIntoTheLetterboxWithBarsBeside) {
  engine::Pictures none;
  DrawList list = List(100, 200, {0.4f, 0.4f, 0.4f, 1});
  list.commands.push_back(Quad("", {0, 0, 10, 10}, {0, 1, 0, 1}));
  list.commands.push_back(Quad("", {90, 190, 10, 10}, {1, 0, 0, 1}));
  // A square surface twice the game's height: scale 2, centred, bars on the left and right.
  Bitmap b = Render(list, none, 400, 400);
  EXPECT_EQ(At(b, 110, 10), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(At(b, 290, 390), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(At(b, 150, 200), (Rgba{102, 102, 102, 255}));
  Rgba bar = At(b, 50, 200);
  EXPECT_LT(bar.r, 102);
  EXPECT_EQ(At(b, 350, 200), bar);
  // Nothing of the game spills onto the bars.
  list.commands.push_back(Quad("", {-50, 0, 50, 200}, {1, 1, 1, 1}));
  EXPECT_EQ(At(Render(list, none, 400, 400), 50, 200), bar);
}

TEST_P(RendererPaths, PictureDrawnSmallKeepsItsEdgesFreeOfDarkFringes) {
  engine::Pictures pictures;
  pictures.Register("disc", [] {
    Bitmap b = Solid(64, 64, {0, 0, 0, 0});
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        if ((x - 31.5) * (x - 31.5) + (y - 31.5) * (y - 31.5) < 24 * 24)
          for (int c = 0; c < 4; ++c) b.rgba[(y * 64 + x) * 4 + c] = 255;
    return b;
  });
  DrawList list = List(64, 64, {0.5f, 0.5f, 0.5f, 1});
  for (int i = 0; i < 4; ++i)
    list.commands.push_back(Quad("disc", {i * 16.0f, 0, 13, 13}, {1, 1, 1, 1}));
  Bitmap b = Render(list, pictures, 64, 64);
  int lit = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 64; ++x) {
      Rgba c = At(b, x, y);
      ASSERT_GE(c.r, 127) << "darker than the background at " << x << ", " << y;
      lit += c.r > 200;
    }
  }
  EXPECT_GT(lit, 4 * 40);  // the discs are there
}

TEST_P(RendererPaths, DrawsAPictureOfOneColourAsThatColour) {
  engine::Pictures pictures;
  pictures.Register("teal", [] { return Solid(4, 4, {0, 128, 128, 255}); });
  DrawList list = List(40, 40);
  list.commands.push_back(Quad("teal", {0, 0, 40, 40}, {1, 1, 0.5f, 1}));
  list.commands.push_back(Quad("", {10, 10, 10, 10}, {1, 0, 0, 1}));
  sdl::OffscreenRenderer r(40, 40, pictures, blits());
  r.Draw(list);
  Bitmap b = r.Read();
  EXPECT_EQ(At(b, 2, 2), (Rgba{0, 128, 64, 255}));
  EXPECT_EQ(At(b, 39, 39), (Rgba{0, 128, 64, 255}));
  EXPECT_EQ(At(b, 15, 15), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(r.stats().texturesCreated, 0u);
  if (!blits()) {
    EXPECT_EQ(r.stats().geometryCalls, 1u);
  }
}

TEST_P(RendererPaths, TurnedQuadIsDrawnTurned) {
  // A square turned by 45 degrees about the centre: its corners are empty, its middle filled,
  // and the point just inside its rightmost corner too.
  engine::Pictures pictures;
  pictures.Register("square", [] {
    Bitmap b = Solid(64, 64, {255, 255, 255, 255});
    b.rgba[3] = 254;  // not a single colour, so it is drawn as a picture
    return b;
  });
  DrawList list = List(100, 100);
  DrawQuad q{"square", {{50, 20}, {80, 50}, {50, 80}, {20, 50}}, {0, 1, 0, 1}};
  list.commands.push_back(q);
  list.commands.push_back(Quad("", {0, 0, 10, 10}, {1, 0, 0, 1}));
  sdl::OffscreenRenderer r(100, 100, pictures, blits());
  r.Draw(list);
  Bitmap b = r.Read();
  EXPECT_EQ(At(b, 50, 50), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(At(b, 77, 50), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(At(b, 25, 25), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(At(b, 75, 75), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(At(b, 5, 5), (Rgba{255, 0, 0, 255}));
  // The turned quad goes as triangles on either path; the upright one is blitted if it can be.
  EXPECT_EQ(r.stats().geometryCalls, blits() ? 1u : 2u);
  EXPECT_EQ(r.stats().blits, blits() ? 1u : 0u);
}

TEST(Renderer, BatchesQuadsOfOnePictureIntoOneCall) {
  engine::Pictures pictures;
  // Two colours each, or they would be drawn as flat colour.
  auto twoTone = [](Rgba c) {
    return [c] {
      Bitmap b = Solid(8, 8, c);
      b.rgba[3] = 0;
      return b;
    };
  };
  pictures.Register("a", twoTone({255, 255, 255, 255}));
  pictures.Register("b", twoTone({255, 0, 0, 255}));
  struct Case {
    const char* name;
    std::vector<std::string> pictures;
    size_t calls;
  };
  const std::vector<std::string> sameFifty(50, "a");
  std::vector<std::string> alternating;
  for (int i = 0; i < 50; ++i) alternating.push_back(i % 2 ? "a" : "b");
  std::vector<std::string> flatThenPicture(25, "");
  flatThenPicture.insert(flatThenPicture.end(), 25, "a");
  for (const Case& c : {Case{"one picture", sameFifty, 1}, Case{"alternating", alternating, 50},
                        Case{"flat then picture", flatThenPicture, 2}}) {
    DrawList list = List(100, 100);
    for (size_t i = 0; i < c.pictures.size(); ++i)
      list.commands.push_back(
          Quad(c.pictures[i], {float(i % 10) * 10, float(i / 10) * 10, 8, 8}, {1, 1, 1, 1}));
    sdl::OffscreenRenderer r(100, 100, pictures, /*blitUpright=*/false);
    r.Draw(list);
    EXPECT_EQ(r.stats().geometryCalls, c.calls) << c.name;
    EXPECT_EQ(r.stats().quads, c.pictures.size()) << c.name;
  }
}

// The window keeps its frame, draws again only where the next one differs and shows only that
// part: what it shows after a change is what a whole redraw of the new frame shows, also where
// things left from, and where quads came or went in the middle of the list.
TEST(Renderer, AKeptFrameRedrawnWhereItChangedShowsTheNewFrameWhole) {
  engine::Pictures pictures;
  pictures.Register("ring", [] {
    Bitmap b = Solid(16, 16, {200, 120, 40, 255});
    for (int i = 0; i < 16; ++i) b.rgba[(i * 16 + i) * 4 + 3] = 0;  // a clear diagonal
    return b;
  });
  auto frame = [](float x, Color tint, int quads, bool between = false) {
    DrawList list = List(100, 100, {0.1f, 0.2f, 0.3f, 1});
    list.commands.push_back(Quad("ring", {10, 10, 80, 80}, {1, 1, 1, 1}));
    if (between) list.commands.push_back(Quad("", {30, 20, 10, 50}, {0, 0, 1, 0.5f}));
    list.commands.push_back(Quad("", {x, 40, 20, 20}, tint));
    engine::DrawQuad turned = Quad("ring", {60, 60, 20, 20}, {1, 1, 1, 0.8f});
    for (engine::Vec2& p : turned.corners) p = {p.x + (p.y - 60) * 0.3f, p.y - (p.x - 60) * 0.3f};
    list.commands.push_back(turned);
    for (int i = 2; i < quads; ++i)
      list.commands.push_back(Quad("", {float(i), 95, 1, 1}, {1, 1, 1, 1}));
    return list;
  };
  struct Case {
    const char* name;
    DrawList before, after;
  };
  for (const Case& c :
       {Case{"a quad moved", frame(5, {1, 0, 0, 1}, 3), frame(50, {1, 0, 0, 1}, 3)},
        Case{"a quad's tint", frame(5, {1, 0, 0, 1}, 3), frame(5, {0, 1, 0, 0.5f}, 3)},
        Case{"a quad more", frame(5, {1, 0, 0, 1}, 3), frame(5, {1, 0, 0, 1}, 4)},
        Case{"a quad fewer", frame(5, {1, 0, 0, 1}, 4), frame(5, {1, 0, 0, 1}, 3)},
        Case{"a quad between", frame(5, {1, 0, 0, 1}, 4), frame(5, {1, 0, 0, 1}, 4, true)},
        Case{"a quad between gone", frame(5, {1, 0, 0, 1}, 4, true), frame(5, {1, 0, 0, 1}, 4)},
        Case{"nothing", frame(5, {1, 0, 0, 1}, 3), frame(5, {1, 0, 0, 1}, 3)}}) {
    engine::DrawAssets keptAssets(pictures), wholeAssets(pictures);
    // Wider than the game, so that bars lie beside it.
    sdl::OffscreenRenderer kept(140, 100, keptAssets, false, /*retained=*/true);
    sdl::OffscreenRenderer whole(140, 100, wholeAssets, false);
    ASSERT_TRUE(kept.ok()) << kept.error();
    kept.Draw(c.before);
    kept.Draw(c.after);
    whole.Draw(c.after);
    EXPECT_TRUE(kept.Read().rgba == whole.Read().rgba) << c.name;
  }
}

// A window that shows only the part of a frame that changed, on a back buffer that may hold
// anything after a present: after every frame of a run it shows what a whole redraw of that
// frame shows, whether the frame was drawn straight onto the back buffer (also back to what the
// kept frame holds), drawn into the kept frame and copied out where it changed (also where the
// window had gone ahead of the kept frame), or presented whole once the kept frame caught up.
TEST(Renderer, AWindowShowingPartsShowsEveryFrameAsAWholeRedrawDoes) {
  engine::Pictures pictures;
  pictures.Register("ring", [] {
    Bitmap b = Solid(16, 16, {200, 120, 40, 255});
    for (int i = 0; i < 16; ++i) b.rgba[(i * 16 + i) * 4 + 3] = 0;
    return b;
  });
  // A clock that ticks, a block that moves over more than a quarter of the screen, and a veil
  // over more than half of it, which leaves the clock uncovered.
  auto frame = [](Color clock, float blockX, bool veil = false) {
    DrawList list = List(100, 100, {0.1f, 0.2f, 0.3f, 1});
    list.commands.push_back(Quad("ring", {10, 10, 80, 80}, {1, 1, 1, 1}));
    list.commands.push_back(Quad("", {blockX, 20, 30, 60}, {0, 0, 1, 0.5f}));
    list.commands.push_back(Quad("", {30, 88, 10, 6}, clock));
    if (veil) list.commands.push_back(Quad("", {0, 0, 100, 84}, {0, 0, 0, 0.5f}));
    return list;
  };
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, white{1, 1, 1, 1};
  struct Case {
    const char* name;
    std::vector<DrawList> frames;
    long straight;  // frames drawn straight onto the back buffer
  };
  for (const Case& c : {
           Case{"ticks", {frame(red, 5), frame(green, 5), frame(white, 5), frame(red, 5)}, 3},
           Case{"a block moves after a tick", {frame(red, 5), frame(green, 5), frame(red, 40)}, 1},
           Case{"a veil comes and goes after a tick",
                {frame(red, 5), frame(green, 5), frame(green, 5, true), frame(white, 5, true),
                 frame(white, 5)},
                2},
       }) {
    engine::DrawAssets windowAssets(pictures), wholeAssets(pictures);
    // Wider than the game, so that bars lie beside it; what differs in more than half of its
    // pixels is presented whole, as the window does.
    sdl::OffscreenRenderer window(140, 100, windowAssets, false, /*retained=*/true);
    ASSERT_TRUE(window.ok()) << window.error();
    for (size_t i = 0; i < c.frames.size(); ++i) {
      sdl::OffscreenRenderer whole(140, 100, wholeAssets, false);
      window.Present(c.frames[i], 140 * 100 / 2);
      whole.Draw(c.frames[i]);
      EXPECT_TRUE(window.Shown().rgba == whole.Read().rgba) << c.name << ", frame " << i;
    }
    EXPECT_EQ(window.stats().drawnStraight, c.straight) << c.name;
  }
}

TEST(Renderer, PictureBlittedOftenAtOneSizeDrawsFromATintedCopyAsItWouldScaled) {
  // A smooth picture shrunk to 40 x 40 and tinted: once in a list it is scaled and tinted by the
  // blit, six times it comes from a copy made for that size and colour, with the same pixels
  // near enough; a list without it gives the copy back.
  engine::Pictures pictures;
  pictures.Register("ramp", [] {
    Bitmap b = Solid(64, 64, {0, 0, 0, 255});
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        uint8_t* p = &b.rgba[(static_cast<size_t>(y) * 64 + x) * 4];
        p[0] = static_cast<uint8_t>(x * 4);
        p[1] = static_cast<uint8_t>(y * 4);
        p[2] = 200;
        p[3] = static_cast<uint8_t>(128 + x);
      }
    return b;
  });
  const Color tint{1, 0.5f, 0.75f, 1};
  auto listOf = [&](int copies) {
    DrawList list = List(300, 60, {0.2f, 0.2f, 0.2f, 1});
    for (int i = 0; i < copies; ++i)
      list.commands.push_back(Quad("ramp", {10 + 45.0f * i, 10, 40, 40}, tint));
    return list;
  };
  sdl::OffscreenRenderer r(300, 60, pictures);
  r.Draw(listOf(1));
  EXPECT_EQ(r.stats().sizedCopies, 0u);
  Bitmap scaled = r.Read();
  r.Draw(listOf(6));
  EXPECT_EQ(r.stats().sizedCopies, 1u);
  Bitmap copied = r.Read();
  int largest = 0;
  for (int y = 10; y < 50; ++y)
    for (int x = 10; x < 50; ++x) {
      Rgba a = At(scaled, x, y), b = At(copied, x, y);
      largest = std::max({largest, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
  EXPECT_LE(largest, 8);
  EXPECT_NE(At(copied, 5 * 45 + 30, 30), At(scaled, 5 * 45 + 30, 30));  // the sixth is there
  r.Draw(listOf(0));
  EXPECT_EQ(r.stats().sizedCopies, 0u);
}

class RendererText : public RendererPaths {
 protected:
  void SetUp() override {
    std::string error;
    fonts_ = cache_.Get("", &error);
    ASSERT_TRUE(fonts_) << error;
  }

  engine::DrawText Text(const std::string& s, float size, Color color = {1, 1, 1, 1}) {
    engine::DrawText t;
    t.font = fonts_->regular.get();
    t.size = size;
    t.color = color;
    t.origin = {10, 10};
    t.glyphs = engine::LayOutText(*t.font, s, size, 400, 100, engine::HAlign::Left,
                                  engine::VAlign::Bottom, false)
                   .glyphs;
    return t;
  }

  inline static FontCache cache_;  // one load for every test of the process
  std::shared_ptr<const engine::FontSet> fonts_;
  engine::Pictures none_;
};

TEST_P(RendererText, GlyphsAreRasterizedOncePerFaceAndSize) {
  sdl::OffscreenRenderer r(420, 120, none_, blits());
  DrawList list = List(420, 120);
  list.commands.push_back(Text("Hello", 32));
  r.Draw(list);
  EXPECT_EQ(r.stats().glyphsRasterized, 4u);  // H, e, l, o
  EXPECT_EQ(r.stats().atlases, 1u);

  // The same glyphs again, in another colour and place: nothing new is rasterized.
  list.commands.push_back(Text("Hole", 32, {1, 0, 0, 1}));
  r.Draw(list);
  r.Draw(list);
  EXPECT_EQ(r.stats().glyphsRasterized, 4u);
  EXPECT_EQ(r.stats().atlases, 1u);

  // Another size is another atlas.
  list.commands.push_back(Text("Hole", 48));
  r.Draw(list);
  EXPECT_EQ(r.stats().glyphsRasterized, 8u);
  EXPECT_EQ(r.stats().atlases, 2u);
}

TEST_P(RendererText, RenderersSharingAssetsRasterizeAGlyphOnceForAll) {
  // The window and a screenshot of it: the second draws the same pixels and prepares nothing.
  engine::DrawAssets assets(none_);
  DrawList list = List(420, 120);
  list.commands.push_back(Text("Hello", 32));
  Bitmap first, second;
  {
    sdl::OffscreenRenderer r(420, 120, assets, blits());
    r.Draw(list);
    first = r.Read();
  }
  size_t rasterized = assets.glyphs.rasterized();
  EXPECT_EQ(rasterized, 4u);
  sdl::OffscreenRenderer again(420, 120, assets, blits());
  again.Draw(list);
  second = again.Read();
  EXPECT_EQ(assets.glyphs.rasterized(), rasterized);
  EXPECT_EQ(first.rgba, second.rgba);
}

TEST_P(RendererText, AtlasGrowsByPagesAndKeepsEveryGlyph) {
  std::string many;
  std::set<char32_t> distinct;
  for (char32_t cp = 0x21; cp < 0x7F; ++cp) {
    many += static_cast<char>(cp);
    distinct.insert(cp);
  }
  for (char32_t cp = 0xC0; cp < 0x180; ++cp) {
    many += static_cast<char>(0xC0 | (cp >> 6));
    many += static_cast<char>(0x80 | (cp & 0x3F));
    distinct.insert(cp);
  }

  sdl::OffscreenRenderer r(420, 120, none_, blits());
  DrawList list = List(420, 120);
  list.commands.push_back(Text(many, 40));
  r.Draw(list);
  EXPECT_GT(r.stats().atlasPages, 1u);
  EXPECT_EQ(r.stats().glyphsRasterized, distinct.size());
  r.Draw(list);
  EXPECT_EQ(r.stats().glyphsRasterized, distinct.size());
}

TEST_P(RendererText, GlyphsAreDrawnTexelForPixel) {
  // White on black at a whole pixel: each output pixel is the glyph's own coverage, with no
  // column or row lost or doubled on the way through the atlas.
  const engine::Font& font = *fonts_->regular;
  for (char32_t cp : {U'H', U'm', U'W', U'g'}) {
    engine::GlyphBitmap g = font.Rasterize(cp, 37);
    engine::DrawText t;
    t.font = &font;
    t.size = 37;
    t.origin = {20, 30};
    t.glyphs = {{cp, 0, 0}};
    DrawList list = List(100, 100);
    list.commands.push_back(t);
    Bitmap b = Render(list, none_, 100, 100);
    int worst = 0;
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) {
        // Glyph row 0 is its top, at height 30 + top on the screen.
        Rgba c = At(b, 20 + g.left + x, 30 + g.top - 1 - y);
        worst = std::max(worst, std::abs(c.g - g.coverage[y * g.width + x]));
      }
    }
    EXPECT_LE(worst, 2) << "glyph U+" << std::hex << static_cast<int>(cp);
  }
}

TEST_P(RendererText, TextShowsInItsColourAtItsPlace) {
  DrawList list = List(420, 120);
  list.commands.push_back(Text("HHHH", 40, {0, 1, 0, 1}));
  Bitmap b = Render(list, none_, 420, 120);
  int green = 0, elsewhere = 0;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 420; ++x) {
      Rgba c = At(b, x, y);
      if (c.g < 200 || c.r > 0) continue;
      // Capitals stand on the baseline at y 10 + descent and reach about 0.7 em above it.
      if (x >= 10 && x < 150 && y >= 10 && y < 60)
        ++green;
      else
        ++elsewhere;
    }
  }
  EXPECT_GT(green, 400);
  EXPECT_EQ(elsewhere, 0);
}

INSTANTIATE_TEST_SUITE_P(Renderer, RendererPaths, ::testing::Bool(), PathName);
INSTANTIATE_TEST_SUITE_P(Renderer, RendererText, ::testing::Bool(), PathName);

}  // namespace
}  // namespace quorila::testing
