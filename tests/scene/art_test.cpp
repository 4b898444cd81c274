#include "scene/art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace quorila {
namespace {

struct Px {
  float r, g, b, a;
};

Px At(const engine::Bitmap& b, int x, int y) {
  const uint8_t* p = &b.rgba[(static_cast<size_t>(y) * b.width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Painting all pictures takes a moment, so the tests share one set.
class ArtTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pictures_ = new engine::Pictures;
    RegisterArt(*pictures_);
  }
  static void TearDownTestSuite() {
    delete pictures_;
    pictures_ = nullptr;
  }
  static const engine::Bitmap& Get(const std::string& name) {
    const engine::Bitmap* b = pictures_->Get(name);
    EXPECT_NE(b, nullptr) << name;
    static const engine::Bitmap kEmpty;
    return b ? *b : kEmpty;
  }
  static engine::Pictures* pictures_;
};

engine::Pictures* ArtTest::pictures_ = nullptr;

enum class Expect { kClear, kOpaque, kSeen };

struct Probe {
  int x, y;
  Expect expect = Expect::kClear;
};

struct PictureCase {
  std::string name;
  int width, height;
  std::vector<Probe> probes;
};

TEST_F(ArtTest, EveryPictureHasItsSizeAndShape) {
  std::vector<PictureCase> cases = {
      {"hex", 256, 222, {{0, 0}, {255, 0}, {0, 221}, {255, 221}, {128, 111, Expect::kOpaque}}},
      {"hex_select",
       256,
       222,
       {{0, 0}, {255, 221}, {128, 111}, {128, 6, Expect::kOpaque}, {128, 24, Expect::kSeen}}},
      {"logo", 512, 512, {{0, 0}, {511, 0}, {0, 511}, {511, 511}, {256, 256, Expect::kOpaque}}},
      {"icon_back", 128, 128, {{0, 0}, {127, 127}, {40, 64, Expect::kOpaque}, {90, 64}}},
      {"icon_pause",
       128,
       128,
       {{0, 0}, {127, 127}, {45, 64, Expect::kOpaque}, {83, 64, Expect::kOpaque}, {64, 64}}},
      {"icon_points", 128, 128, {{0, 0}, {127, 127}, {64, 68, Expect::kOpaque}, {64, 6}}},
      {"level_done", 160, 160, {{0, 0}, {159, 159}, {80, 80, Expect::kOpaque}}},
      {"level_open",
       160,
       160,
       // A clear margin all round keeps neighbouring buttons apart.
       {{0, 0}, {159, 0}, {80, 80, Expect::kOpaque}, {80, 2}, {80, 16, Expect::kOpaque}}},
      {"button",
       160,
       128,
       {{0, 0}, {159, 127}, {80, 64, Expect::kOpaque}, {10, 64, Expect::kOpaque}}},
      {"pixel", 4, 4, {{0, 0, Expect::kOpaque}, {3, 3, Expect::kOpaque}}},
      {"howto1", 512, 400, {{256, 200, Expect::kOpaque}}},
      {"howto_ring", 512, 400, {{256, 200, Expect::kOpaque}}},
      {"howto2", 512, 310, {{0, 0}, {511, 309}}},
  };
  // Under the pointer a bare caption's plate, and the pause icon's, shows faintly behind it.
  for (const char* look : {"@hover", "@pressed"}) {
    cases.push_back({std::string("plate") + look, 160, 128, {{0, 0}, {80, 64, Expect::kSeen}}});
    cases.push_back({std::string("icon_pause") + look,
                     128,
                     128,
                     {{0, 0}, {45, 64, Expect::kOpaque}, {64, 64, Expect::kSeen}}});
  }
  // A button's looks under the mouse and pressed keep its size and outline.
  for (const PictureCase& c : std::vector<PictureCase>(cases))
    if (c.name == "button" || c.name.starts_with("level_"))
      for (const char* look : {"@hover", "@pressed"})
        cases.push_back({c.name + look, c.width, c.height, c.probes});
  std::set<std::string> expected;
  for (const PictureCase& c : cases) {
    expected.insert(c.name);
    const engine::Bitmap& b = Get(c.name);
    ASSERT_EQ(b.width, c.width) << c.name;
    ASSERT_EQ(b.height, c.height) << c.name;
    ASSERT_EQ(b.rgba.size(), static_cast<size_t>(c.width) * c.height * 4) << c.name;
    int seen = 0;
    for (size_t i = 3; i < b.rgba.size(); i += 4) seen += b.rgba[i] > 0;
    EXPECT_GT(seen, c.width * c.height / 20) << c.name << " shows hardly anything";
    for (const Probe& p : c.probes) {
      float a = At(b, p.x, p.y).a;
      switch (p.expect) {
        case Expect::kClear:
          EXPECT_EQ(a, 0) << c.name << " at " << p.x << "," << p.y;
          break;
        case Expect::kOpaque:
          EXPECT_EQ(a, 1) << c.name << " at " << p.x << "," << p.y;
          break;
        case Expect::kSeen:
          EXPECT_GT(a, 0) << c.name << " at " << p.x << "," << p.y;
          EXPECT_LT(a, 1) << c.name << " at " << p.x << "," << p.y;
          break;
      }
    }
  }
  std::vector<std::string> names = pictures_->Names();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
}

// The board multiplies the cell by its colour: every opaque pixel must be a light neutral grey,
// or the colours would shift and darken.
TEST_F(ArtTest, CellTakesItsTintFaithfully) {
  const engine::Bitmap& hex = Get("hex");
  ASSERT_EQ(hex.width, 256);
  float darkest = 1;
  for (int y = 0; y < hex.height; ++y) {
    for (int x = 0; x < hex.width; ++x) {
      Px p = At(hex, x, y);
      if (p.a < 1) continue;
      EXPECT_NEAR(p.r, p.g, 0.01f) << x << "," << y;
      EXPECT_NEAR(p.g, p.b, 0.01f) << x << "," << y;
      darkest = std::min(darkest, p.r);
    }
  }
  EXPECT_GE(darkest, 0.6f);
  Px centre = At(hex, 128, 111);
  EXPECT_GE(centre.r, 0.88f);
  // Light from above: the top of the bevel is brighter than its bottom.
  EXPECT_GT(At(hex, 128, 8).r, At(hex, 128, 213).r);
}

// The hexagon fills its bitmap: it reaches the left and right corners and the top and bottom
// edges, and it is symmetric, so neighbouring cells line up.
TEST_F(ArtTest, CellFillsItsBitmapSymmetrically) {
  for (const char* name : {"hex", "hex_select"}) {
    const engine::Bitmap& b = Get(name);
    ASSERT_EQ(b.width, 256);
    EXPECT_GT(At(b, 1, 111).a, 0.3f) << name << " left corner";
    EXPECT_GT(At(b, 254, 111).a, 0.3f) << name << " right corner";
    EXPECT_GT(At(b, 128, 0).a, 0.5f) << name << " top edge";
    EXPECT_GT(At(b, 128, 221).a, 0.5f) << name << " bottom edge";
    // Just outside the slanted edge, halfway between a side corner and a top corner.
    EXPECT_EQ(At(b, 28, 50).a, 0) << name;
    for (int y = 0; y < b.height; y += 7) {
      for (int x = 0; x < b.width / 2; x += 5) {
        EXPECT_NEAR(At(b, x, y).a, At(b, b.width - 1 - x, y).a, 0.02f)
            << name << " mirrored at " << x << "," << y;
        EXPECT_NEAR(At(b, x, y).a, At(b, x, b.height - 1 - y).a, 0.03f)
            << name << " flipped at " << x << "," << y;
      }
    }
  }
}

TEST_F(ArtTest, PicturesInTheirColours) {
  Px marker = At(Get("hex_select"), 128, 6);
  EXPECT_GT(std::min({marker.r, marker.g, marker.b}), 0.99f) << "the marker is white";
  Px points = At(Get("icon_points"), 64, 68);
  EXPECT_GT(points.r, 0.9f);
  EXPECT_GT(points.r, points.g);
  EXPECT_GT(points.g, points.b) << "orange";
  Px done = At(Get("level_done"), 80, 80);
  EXPECT_GT(done.g, done.r) << "completed levels are green";
  Px open = At(Get("level_open"), 80, 80);
  EXPECT_LT(open.r + open.g + open.b, 0.75f) << "open levels are dark";
  EXPECT_GT(open.b, open.r) << "slate";
  Px white = At(Get("pixel"), 2, 2);
  EXPECT_EQ(white.r + white.g + white.b + white.a, 4);
}

// Under the mouse a button's face is lighter than at rest, and pressed it is darker, lit from
// below; its rim keeps the resting look when pressed.
TEST_F(ArtTest, ButtonLooksLightenUnderTheMouseAndSinkWhenPressed) {
  auto sum = [](Px p) { return p.r + p.g + p.b; };
  struct Face {
    const char* name;
    int x, top, bottom, rimY;
  };
  for (Face f : {Face{"button", 80, 12, 116, 3}, Face{"level_open", 80, 22, 138, 14},
                 Face{"level_done", 50, 22, 138, 14}}) {
    std::string n = f.name;
    Px rest = At(Get(n), f.x, 64), hover = At(Get(n + "@hover"), f.x, 64),
       pressed = At(Get(n + "@pressed"), f.x, 64);
    EXPECT_GT(sum(hover), sum(rest) + 0.05f) << n;
    EXPECT_LT(sum(pressed), sum(rest) - 0.05f) << n;
    EXPECT_GT(sum(At(Get(n), f.x, f.top)), sum(At(Get(n), f.x, f.bottom)))
        << n << " lit from above";
    EXPECT_LT(sum(At(Get(n + "@pressed"), f.x, f.top)), sum(At(Get(n + "@pressed"), f.x, f.bottom)))
        << n << " pressed, lit from below";
    Px rim = At(Get(n), f.x, f.rimY), pressedRim = At(Get(n + "@pressed"), f.x, f.rimY);
    EXPECT_NEAR(sum(rim), sum(pressedRim), 0.01f) << n;
  }
}

TEST(CellColorTest, PaletteIsDistinctAndGreyLast) {
  std::set<std::vector<float>> seen;
  for (int c = 1; c <= 8; ++c) {
    engine::Color col = CellColor(c);
    EXPECT_EQ(col.a, 1) << c;
    seen.insert({col.r, col.g, col.b});
  }
  EXPECT_EQ(seen.size(), 8u);
  engine::Color grey = CellColor(8);
  EXPECT_EQ(grey.r, grey.g);
  EXPECT_EQ(grey.g, grey.b);
  EXPECT_EQ(CellColor(1), Rgb(0xE69F00)) << "Okabe-Ito orange";
  EXPECT_EQ(CellColor(7), Rgb(0xCC79A7)) << "Okabe-Ito reddish purple";
  for (int c : {0, -1, 9}) EXPECT_EQ(CellColor(c).a, 0) << c;
}

}  // namespace
}  // namespace quorila
