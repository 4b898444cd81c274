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

float Luminance(engine::Color c) {
  auto lin = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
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
      n += Mark(i).enabled && Mark(i).scale > 0 && Mark(i).color.a > 0;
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

TEST_F(SymbolsTest, EachToneStandsOutFromItsColour) {
  for (int color = 1; color <= 8; ++color) {
    float cell = Luminance(CellColor(color)), tone = Luminance(SymbolTone(color));
    float ratio = (std::max(cell, tone) + 0.05f) / (std::min(cell, tone) + 0.05f);
    EXPECT_GE(ratio, 3.0f) << "colour " << color;
  }
  // Dark on the light yellow, light on the dark blue.
  EXPECT_LT(Luminance(SymbolTone(4)), 0.1f);
  EXPECT_GT(Luminance(SymbolTone(5)), 0.9f);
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
    EXPECT_EQ(Mark(ci).color.a, SymbolTone(Body(ci).color == CellColor(to) ? to : from).a);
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
