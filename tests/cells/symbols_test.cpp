// The colour symbols: eight outlines that cannot be mistaken for one another, drawn over every
// cell of their colour in a tone that stands out from it, through every look the cell passes
// through, and never on the paused board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "board/play_fixture.h"
#include "scene/art.h"
#include "scene/art_symbols.h"

namespace quorila::testing {
namespace {

// A picture's shape with its size taken out: the covered pixels, stretched so that their
// bounding box fills a square grid. Two symbols that differ only in size give the same mask.
constexpr int kGrid = 48;
std::vector<bool> NormalisedMask(const engine::Bitmap& b) {
  int x0 = b.width, y0 = b.height, x1 = -1, y1 = -1;
  auto covered = [&](int x, int y) { return b.rgba[(y * b.width + x) * 4 + 3] >= 128; };
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if (covered(x, y)) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  std::vector<bool> mask(kGrid * kGrid, false);
  if (x1 < 0) return mask;
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      int x = x0 + (2 * i + 1) * (x1 - x0 + 1) / (2 * kGrid);
      int y = y0 + (2 * j + 1) * (y1 - y0 + 1) / (2 * kGrid);
      mask[j * kGrid + i] = covered(x, y);
    }
  return mask;
}

// The share of the two shapes' union that only one of them covers.
double Difference(const std::vector<bool>& a, const std::vector<bool>& b) {
  int either = 0, one = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    either += a[i] || b[i];
    one += a[i] != b[i];
  }
  return either ? static_cast<double>(one) / either : 0;
}

class SymbolsTest : public PlayTest {
 protected:
  engine::SpriteRenderer& Body(size_t i) {
    return *game().cells[i]->object().Get<engine::SpriteRenderer>();
  }
  engine::SpriteRenderer& Mark(size_t i) { return *game().cells[i]->symbol; }
  // The symbols that would be seen: shown, sized and not transparent.
  int Visible() {
    int n = 0;
    for (size_t i = 0; i < game().cells.size(); ++i)
      n += Mark(i).enabled && Mark(i).scale > 0 && Mark(i).color->a > 0;
    return n;
  }
};

TEST_F(SymbolsTest, EveryPairOfColoursDiffersInOutlineNotOnlyInSize) {
  Play(1, 8, 1);
  std::vector<std::vector<bool>> masks;
  for (int color = 1; color <= 8; ++color) {
    const engine::Bitmap* b = player().pictures().Get(SymbolPicture(color));
    ASSERT_NE(b, nullptr) << color;
    masks.push_back(NormalisedMask(*b));
    EXPECT_GT(std::count(masks.back().begin(), masks.back().end(), true), kGrid * kGrid / 6)
        << "symbol " << color << " is too thin to read";
  }
  for (int a = 0; a < 8; ++a)
    for (int b = a + 1; b < 8; ++b)
      EXPECT_GT(Difference(masks[a], masks[b]), 0.2) << "symbols " << a + 1 << " and " << b + 1;
}

// Full-strength deuteranopia, protanopia and tritanopia (Machado, Oliveira and Fernandes 2009),
// in linear RGB, as tools/colorblind.py shows them.
constexpr float kDeficiencies[3][3][3] = {
    {{0.367322f, 0.860646f, -0.227968f},
     {0.280085f, 0.672501f, 0.047413f},
     {-0.011820f, 0.042940f, 0.968881f}},
    {{0.152286f, 1.052583f, -0.204868f},
     {0.114503f, 0.786281f, 0.099216f},
     {-0.003882f, -0.048116f, 1.051998f}},
    {{1.255528f, -0.076749f, -0.178779f},
     {-0.078411f, 0.930809f, 0.147602f},
     {0.004733f, 0.691367f, 0.303900f}},
};

float Linear(float v) {
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

// Relative luminance of a colour, seen through `m` (null: normal vision).
float SeenLuminance(engine::Color c, const float (*m)[3]) {
  float lin[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
  float rgb[3] = {lin[0], lin[1], lin[2]};
  if (m)
    for (int i = 0; i < 3; ++i)
      rgb[i] = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.0f, 1.0f);
  return 0.2126f * rgb[0] + 0.7152f * rgb[1] + 0.0722f * rgb[2];
}

// The symbol as drawn: its tone laid over the cell's colour at the tone's alpha.
engine::Color Over(engine::Color under, engine::Color tone) {
  auto mix = [&](float a, float b) { return b * tone.a + a * (1 - tone.a); };
  return {mix(under.r, tone.r), mix(under.g, tone.g), mix(under.b, tone.b), 1};
}

TEST_F(SymbolsTest, EachSymbolStandsOutFromItsColourAlsoForTheColourBlind) {
  for (int color = 1; color <= 8; ++color) {
    engine::Color cell = CellColor(color), mark = Over(cell, SymbolTone(color));
    for (int k = -1; k < 3; ++k) {
      const float(*m)[3] = k < 0 ? nullptr : kDeficiencies[k];
      float a = SeenLuminance(cell, m), b = SeenLuminance(mark, m);
      float ratio = (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
      EXPECT_GE(ratio, 3.0f) << "colour " << color << ", vision " << k;
    }
  }
  // Dark on the light yellow, light on the dark blue.
  EXPECT_LT(SeenLuminance(SymbolTone(4), nullptr), 0.1f);
  EXPECT_GT(SeenLuminance(SymbolTone(5), nullptr), 0.9f);
}

TEST_F(SymbolsTest, WithSymbolsOnEveryCellCarriesItsColoursSymbolAtItsSize) {
  Play(3, 8, 1);
  game().MenuSymbols(1);
  Frames(40);  // the first colouring has played out
  std::set<std::string> pictures[9];
  for (size_t i = 0; i < game().cells.size(); ++i) {
    int c = game().cellsCols[i];
    if (c == 0) {
      EXPECT_EQ(Mark(i).scale, 0) << "a hidden cell has no symbol";
      continue;
    }
    EXPECT_TRUE(Mark(i).enabled);
    EXPECT_EQ(Mark(i).scale, Body(i).scale);
    pictures[c].insert(Mark(i).picture);
  }
  std::set<std::string> all;
  for (int c = 1; c <= 8; ++c) {
    ASSERT_EQ(pictures[c].size(), 1u) << "colour " << c << " shows one symbol";
    all.insert(*pictures[c].begin());
  }
  EXPECT_EQ(all.size(), 8u) << "no two colours share a symbol";
}

TEST_F(SymbolsTest, TheSymbolFollowsTheCellThroughItsColourChangeAndTurn) {
  Play(1, 4, 1);
  game().MenuSymbols(1);
  Frames(40);
  const size_t ci = 17;
  const int from = game().cellsCols[ci], to = from % 4 + 1;
  game().cells[ci]->ActionColor(to);
  bool sawOld = false, sawNew = false;
  for (int f = 0; f < 40; ++f) {
    Frames(1);
    EXPECT_EQ(Mark(ci).scale, Body(ci).scale) << "frame " << f;
    EXPECT_EQ(Mark(ci).color->a, SymbolTone(Body(ci).color == CellColor(to) ? to : from).a);
    sawOld |= Mark(ci).picture == SymbolPicture(from) && Body(ci).scale > 0;
    sawNew |= Mark(ci).picture == SymbolPicture(to);
  }
  EXPECT_TRUE(sawOld && sawNew);
  // The symbol is a child of the cell: a turned ring turns it with its cell.
  engine::Object& mark = *game().cells[ci]->object().FindChild("Symbol");
  game().cells[ci]->object().SetRotation(engine::Quat::AngleZ(-60));
  EXPECT_NEAR(mark.rotation().EulerZ(), game().cells[ci]->object().rotation().EulerZ(), 1e-3f);
}

TEST_F(SymbolsTest, ThePausedBoardShowsNoSymbolAndResumingBringsThemBack) {
  Play(2, 8, 1);
  game().MenuSymbols(1);
  Frames(40);
  int coloured = 0;
  for (int c : game().cellsCols) coloured += c > 0;
  ASSERT_EQ(Visible(), coloured);

  game().MenuPause();
  EXPECT_EQ(Visible(), 0) << "paused cells never carry a colour's symbol, not even colour 8's";
  // Turning the setting on again while paused does not bring them back.
  game().MenuSymbols(1);
  Frames(5);
  EXPECT_EQ(Visible(), 0);

  game().MenuResume();
  Frames(1);
  EXPECT_EQ(Visible(), coloured);
  for (size_t i = 0; i < game().cells.size(); ++i)
    if (game().cellsCols[i] > 0) {
      EXPECT_EQ(Mark(i).picture, SymbolPicture(game().cellsCols[i]));
    }
}

TEST_F(SymbolsTest, WithSymbolsOffNoneShowsAndTurningThemOnShowsThemAtOnce) {
  Play(1, 8, 1);
  Frames(40);
  EXPECT_EQ(Visible(), 0);
  game().MenuSymbols(MenuSymbolsToggle);
  int coloured = 0;
  for (int c : game().cellsCols) coloured += c > 0;
  EXPECT_EQ(Visible(), coloured);
  game().MenuSymbols(MenuSymbolsToggle);
  EXPECT_EQ(Visible(), 0);
}

}  // namespace
}  // namespace quorila::testing
