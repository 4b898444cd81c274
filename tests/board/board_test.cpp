// The laid-out board in the real scene: its cell objects, the fit of board, status bar and
// camera to narrow and wide screens, and the hit test.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "board/board_fixture.h"
#include "engine/player.h"
#include "engine/widgets.h"

namespace quorila::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

TEST_F(BoardTest, LaysOutOneCellObjectPerPositionWithTheHiddenOnesUndrawn) {
  StartGame();
  LayOut(3);
  Game& g = game();
  ASSERT_EQ(g.w, 9);
  ASSERT_EQ(g.h, 12);
  ASSERT_EQ(g.cells.size(), 108u);
  EXPECT_EQ(g.cellsCols, IntList(108, 0));
  EXPECT_EQ(g.object().childCount(), 108u);
  for (int ci = 0; ci < 108; ++ci) {
    const Cell* cell = g.cells[ci];
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->object().parent(), &g.object());
    const int r = ci / 9, k = ci % 9;
    const Vec3 expected{1.73f * (k - 4), 2.0f * r - 12 + (k % 2 == 1 ? 1 : 0), 0};
    EXPECT_NEAR(cell->pos.x, expected.x, 1e-5f) << ci;
    EXPECT_NEAR(cell->pos.y, expected.y, 1e-5f) << ci;
    EXPECT_EQ(cell->pos, cell->object().position()) << ci;
    EXPECT_EQ(cell->color, 0);
    EXPECT_EQ(cell->object().Get<engine::SpriteRenderer>()->enabled, !(r == 0 && k % 2 == 0)) << ci;
  }
}

TEST_F(BoardTest, ABoardOfTheSameSizeStillReplacesEveryCellObject) {
  StartGame();
  LayOut(2);
  std::set<const Cell*> before(game().cells.begin(), game().cells.end());
  LayOut(2);
  EXPECT_EQ(game().object().childCount(), game().cells.size());
  for (const Cell* cell : game().cells) EXPECT_EQ(before.count(cell), 0u);
}

struct Fit {
  int width, height, pack;
  bool fillsWidth;
  float orthographicSize, cameraY;  // worked out by hand from the board's outline
};

const Fit kFits[] = {
    {1080, 1920, 1, true, 8.71728f, 0.97356f},    // 9:16
    {1080, 1920, 9, true, 33.32172f, 4.25836f},   // 9:16, barely wider than the area
    {1080, 2340, 9, true, 40.61085f, 2.96923f},   // narrower than 9:16
    {1400, 2000, 9, false, 27.35294f, 3.55588f},  // wider: the board fills the height
    {1920, 1080, 1, false, 5.0f, 0.65f},          // landscape
};

class ScreenFitTest : public BoardTest, public ::testing::WithParamInterface<Fit> {};

TEST_P(ScreenFitTest, FitsBoardStatusBarAndCamera) {
  const Fit& f = GetParam();
  StartGame(OnScreen(f.width, f.height));
  LayOut(f.pack);
  Game& g = game();
  const auto sw = static_cast<float>(f.width), sh = static_cast<float>(f.height);
  engine::Camera* camera = player().mainCamera();
  EXPECT_NEAR(camera->orthographicSize, f.orthographicSize, 1e-3f);
  EXPECT_NEAR(camera->object().position().y, f.cameraY, 1e-3f);
  EXPECT_EQ(camera->object().position().x, 0);

  // The bar keeps the pixel height it has on a 9:16 screen of the same width.
  if (sw / sh < 0.5625f) {
    EXPECT_LT(g.scrStateHeight, 0.14f);
    EXPECT_NEAR(g.scrState.height, 0.14f * sw / 0.5625f, 1e-2f);
  } else {
    EXPECT_EQ(g.scrStateHeight, 0.14f);
    EXPECT_EQ(g.scrState.height, 0.14f * sh);
  }
  EXPECT_FLOAT_EQ(g.scrState.y + g.scrState.height, sh);
  EXPECT_FLOAT_EQ(g.scrState.x, (sw - g.scrState.width) / 2);

  const float R = 1 / 0.866f;
  const float B = 2.0f * g.h + 0.5f;
  const float W = 2 * (1.73f * (g.w - 1) / 2 + R) + 2 * (R - 0.866f);
  auto screen = [&](float x, float y) { return camera->WorldToScreenPoint({x, y, 0}); };
  // The top of the board's outline sits on the bar's lower edge.
  EXPECT_NEAR(screen(0, B / 2).y, g.scrState.y, 0.05f);
  const float bottom = screen(0, -B / 2).y;
  if (f.fillsWidth) {
    EXPECT_EQ(g.scrState.width, sw);
    EXPECT_NEAR(screen(-W / 2, 0).x, 0, 0.05f);
    EXPECT_NEAR(screen(W / 2, 0).x, sw, 0.05f);
    EXPECT_GE(bottom, g.scrBottomHeight * sh - 0.05f);
  } else {
    EXPECT_LT(g.scrState.width, sw);
    EXPECT_NEAR(screen(-W / 2, 0).x, g.scrState.x, 0.05f);
    EXPECT_NEAR(screen(W / 2, 0).x, g.scrState.x + g.scrState.width, 0.05f);
    EXPECT_NEAR(bottom, g.scrBottomHeight * sh, 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(Board, ScreenFitTest, ::testing::ValuesIn(kFits), [](const auto& tc) {
  const Fit& f = tc.param;
  return std::to_string(f.width) + "x" + std::to_string(f.height) + "Pack" + std::to_string(f.pack);
});

struct Placement {
  const char* item;
  engine::Label* Game::*field;
  float x, y, x2, y2, font;
};

const Placement kLabels[] = {
    {"ScoresTotal", &Game::txtScoresTotal, 0.135f, 0.46f, 1, 1, 0.34f},
    {"Scores", &Game::txtScores, 0, 0, 1, 1, 0.22f},
    {"Time", &Game::txtTime, 0, 0.46f, 0.865f, 1, 0.34f},
    {"Level", &Game::txtLevel, 0.037f, 0.34f, 1, 1, 0.17f},
    {"Colors", &Game::txtColors, 0, 0.34f, 1, 1, 0.17f},
    {"Steps", &Game::txtSteps, 0, 0.34f, 0.963f, 1, 0.17f},
};

TEST_F(BoardTest, PlacesTheStatusBarItemsOnTheirFractionsOfTheBar) {
  StartGame(OnScreen(1400, 2000));
  LayOut(9);
  Game& g = game();
  const engine::Rect bar = g.scrState;
  for (const Placement& p : kLabels) {
    SCOPED_TRACE(p.item);
    engine::Object* o = g.goState->Find(p.item);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(g.*p.field, o->Get<engine::Label>());
    EXPECT_EQ((g.*p.field)->fontSize, static_cast<int>(bar.height * p.font));
    Vec2 at = o->ScreenPosition();
    EXPECT_NEAR(at.x, bar.x + bar.width * p.x, 1e-3f);
    EXPECT_NEAR(at.y, bar.y + bar.height * p.y, 1e-3f);
    EXPECT_NEAR(o->Size().x, bar.width * (p.x2 - p.x), 1e-3f);
    EXPECT_NEAR(o->Size().y, bar.height * (p.y2 - p.y), 1e-3f);
  }

  // Each item's reference point, wherever the scene puts its pivot, goes to the lower-left
  // corner of its rectangle.
  const float H = std::trunc(bar.height * 0.34f);
  struct Item {
    const char* name;
    float x, y, w, h;
  };
  const Item items[] = {
      {"iScores", bar.x + bar.width * 0.12f, bar.y + bar.height * 0.46f + H * 0.05f, H * 1.1f,
       H * 1.1f},
      {"Pause", bar.x + bar.width * 0.878f, bar.y + bar.height * 0.46f - H * 0.03f, H * 1.3f,
       H * 1.3f},
      {"Delimiter", bar.x + bar.width * 0.018f, bar.y + bar.height * 0.43f,
       bar.width * (0.982f - 0.018f), 1},
  };
  for (const Item& it : items) {
    SCOPED_TRACE(it.name);
    engine::Object* o = g.goState->Find(it.name);
    EXPECT_NEAR(o->ScreenPosition().x, it.x, 1e-3f);
    EXPECT_NEAR(o->ScreenPosition().y, it.y, 1e-3f);
    EXPECT_NEAR(o->Size().x, it.w, 1e-3f);
    EXPECT_NEAR(o->Size().y, it.h, 1e-3f);
  }
}

TEST_F(BoardTest, StatePosMakesTheHeightPositiveButNotTheWidth) {
  StartGame();
  Game& g = game();
  g.scrState = {100, 1600, 800, 200};
  EXPECT_EQ(g.StatePos(0.25f, 0.5f, 0.75f, 1), (engine::Rect{300, 1700, 400, 100}));
  EXPECT_EQ(g.StatePos(0.75f, 1, 0.25f, 0.5f), (engine::Rect{700, 1800, -400, 100}));
}

class HitTest : public BoardTest {
 protected:
  void SetUp() override {
    StartGame();
    LayOut(3);  // 9 x 12
  }
  int Index(int row, int col) { return row * game().w + col; }
  Vec3 Centre(int row, int col) { return game().cells[Index(row, col)]->pos; }
  Vec3 Between(int r1, int c1, int r2, int c2) {
    Vec3 a = Centre(r1, c1), b = Centre(r2, c2);
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
  }
  int Hit(Vec3 p) { return game().FindCellByCoord(p); }
};

TEST_F(HitTest, FindsOnlyCentreCells) {
  EXPECT_EQ(Hit(Centre(3, 3)), Index(3, 3));
  EXPECT_EQ(Hit(Centre(1, 1)), Index(1, 1));
  EXPECT_EQ(Hit(Centre(10, 7)), Index(10, 7));
  Vec3 nearby = Centre(5, 4);
  nearby.x += 0.6f;
  nearby.y -= 0.7f;
  nearby.z = 7;  // z plays no part
  EXPECT_EQ(Hit(nearby), Index(5, 4));

  const int none[][2] = {{1, 2}, {1, 4}, {0, 1}, {0, 0}, {5, 0}, {5, 8}, {11, 3}, {11, 0}};
  for (auto [r, c] : none) EXPECT_EQ(Hit(Centre(r, c)), -1) << r << "," << c;
}

TEST_F(HitTest, ACornerOfAHexagonOrAPointOffTheBoardSelectsNothing) {
  Vec3 corner = Centre(4, 4);
  corner.x += 1.1f;  // inside the hexagon, outside its inner circle and every neighbour's
  EXPECT_EQ(Hit(corner), -1);
  EXPECT_EQ(Hit({100, 100, 0}), -1);
  EXPECT_EQ(Hit({-100, -100, 0}), -1);
  EXPECT_EQ(Hit({0, -30, 0}), -1);
}

TEST_F(HitTest, InTheSliverBetweenDiagonalNeighboursTheHigherRowWinsThenTheLeftCell) {
  // The midpoint of two diagonal neighbours lies 0.999 from both centres: inside both circles.
  EXPECT_EQ(Hit(Between(3, 2, 3, 3)), Index(3, 2));
  EXPECT_EQ(Hit(Between(3, 3, 4, 2)), Index(4, 2));
  EXPECT_EQ(Hit(Between(6, 5, 7, 6)), Index(7, 6));
  // The winner is a border cell, so nothing is selected though the other is a centre cell.
  EXPECT_EQ(Hit(Between(3, 1, 4, 0)), -1);
  EXPECT_EQ(Hit(Between(3, 0, 3, 1)), -1);
}

}  // namespace
}  // namespace quorila::testing
