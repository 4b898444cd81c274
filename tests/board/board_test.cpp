// The laid-out board in the real scene: its cell objects, the fit of board, status bar and
// camera to narrow and wide screens, and the hit test.
#include <gtest/gtest.h>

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
  const std::set<int> hidden = {0, 2, 4, 6, 8};
  for (int ci = 0; ci < 108; ++ci) {
    const Cell* cell = g.cells[ci];
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->object().parent(), &g.object());
    EXPECT_EQ(cell->pos, cell->object().position()) << ci;
    EXPECT_EQ(cell->color, 0);
    EXPECT_EQ(cell->object().Get<engine::SpriteRenderer>()->enabled, hidden.count(ci) == 0) << ci;
  }
  // Nine columns 1.73 apart centred on x = 0, twelve rows 2 apart centred on y = 0, the odd
  // columns a row's half higher.
  struct Centre {
    int ci;
    float x, y;
  };
  const Centre centres[] = {
      {0, -6.92f, -12},  // bottom left, hidden
      {1, -5.19f, -11}, {8, 6.92f, -12},  {13, 0, -10},     {59, 1.73f, 1},
      {62, 6.92f, 0},   {99, -6.92f, 10}, {107, 6.92f, 10},  // top right
  };
  for (const Centre& c : centres) {
    EXPECT_NEAR(g.cells[c.ci]->pos.x, c.x, 1e-5f) << c.ci;
    EXPECT_NEAR(g.cells[c.ci]->pos.y, c.y, 1e-5f) << c.ci;
    EXPECT_EQ(g.cells[c.ci]->pos.z, 0) << c.ci;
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

// Worked out by hand from the board's outline: half its width is 1.73 (w - 1) / 2 + R +
// (R - 0.866) with R = 1 / 0.866, half its height (2 h + 0.5) / 2.
struct Fit {
  int width, height, pack;
  bool fillsWidth;
  float halfWidth, halfHeight;  // of the board, in world units
  engine::Rect bar;             // the status bar on the screen
  float bottomMargin;           // pixels
  float orthographicSize, cameraY;
};

const Fit kFits[] = {
    // 9:16, 5 x 7
    {1080, 1920, 1, true, 4.90347f, 7.25f, {0, 1651.2f, 1080, 268.8f}, 19.2f, 8.71728f, 0.97356f},
    // 9:16, 21 x 28: barely wider than the area
    {1080,
     1920,
     9,
     true,
     18.74347f,
     28.25f,
     {0, 1651.2f, 1080, 268.8f},
     19.2f,
     33.32172f,
     4.25836f},
    // Narrower than 9:16, 21 x 34: the bar keeps the 268.8 pixels of a 9:16 screen 1080 wide.
    {1080,
     2340,
     9,
     true,
     18.74347f,
     34.25f,
     {0, 2071.2f, 1080, 268.8f},
     19.2f,
     40.61085f,
     2.96923f},
    // Wider, 21 x 23: the board fills the height and the bar is as wide as the board.
    {1400,
     2000,
     9,
     false,
     18.74347f,
     23.25f,
     {14.7549f, 1720, 1370.4902f, 280},
     20,
     27.35294f,
     3.55588f},
    // Landscape, 5 x 4
    {1920,
     1080,
     1,
     false,
     4.90347f,
     4.25f,
     {430.4254f, 928.8f, 1059.1493f, 151.2f},
     10.8f,
     5.0f,
     0.65f},
};

class ScreenFitTest : public BoardTest, public ::testing::WithParamInterface<Fit> {};

TEST_P(ScreenFitTest, FitsBoardStatusBarAndCamera) {
  const Fit& f = GetParam();
  StartGame({.width = f.width, .height = f.height});
  LayOut(f.pack);
  Game& g = game();
  engine::Camera* camera = player().mainCamera();
  EXPECT_NEAR(camera->orthographicSize, f.orthographicSize, 1e-3f);
  EXPECT_NEAR(camera->object().position().y, f.cameraY, 1e-3f);
  EXPECT_EQ(camera->object().position().x, 0);

  EXPECT_NEAR(g.scrState.x, f.bar.x, 1e-2f);
  EXPECT_NEAR(g.scrState.y, f.bar.y, 1e-2f);
  EXPECT_NEAR(g.scrState.width, f.bar.width, 1e-2f);
  EXPECT_NEAR(g.scrState.height, f.bar.height, 1e-2f);

  auto screen = [&](float x, float y) { return camera->WorldToScreenPoint({x, y, 0}); };
  // The board's outline meets the bar's lower edge and spans the bar's width.
  EXPECT_NEAR(screen(0, f.halfHeight).y, f.bar.y, 0.05f);
  EXPECT_NEAR(screen(-f.halfWidth, 0).x, f.bar.x, 0.05f);
  EXPECT_NEAR(screen(f.halfWidth, 0).x, f.bar.x + f.bar.width, 0.05f);
  const float bottom = screen(0, -f.halfHeight).y;
  if (f.fillsWidth)
    EXPECT_GE(bottom, f.bottomMargin - 0.05f) << "the spare height lies below the board";
  else
    EXPECT_NEAR(bottom, f.bottomMargin, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Board, ScreenFitTest, ::testing::ValuesIn(kFits), [](const auto& tc) {
  const Fit& f = tc.param;
  return std::to_string(f.width) + "x" + std::to_string(f.height) + "Pack" + std::to_string(f.pack);
});

// On a 1400 x 2000 screen with pack 9 the bar is 1370.4902 x 280 pixels from (14.7549, 1720);
// the type sizes are 0.34, 0.22 and 0.17 of 280, cut to whole pixels.
struct Placement {
  const char* item;
  engine::Label* Game::*field;
  Vec2 at, size;
  int fontSize;
};

const Placement kLabels[] = {
    {"ScoresTotal", &Game::txtScoresTotal, {199.771f, 1848.8f}, {1185.474f, 151.2f}, 95},
    {"Scores", &Game::txtScores, {14.755f, 1720}, {1370.490f, 280}, 61},
    {"Time", &Game::txtTime, {14.755f, 1848.8f}, {1185.474f, 151.2f}, 95},
    {"Level", &Game::txtLevel, {65.463f, 1815.2f}, {1319.782f, 184.8f}, 47},
    {"Colors", &Game::txtColors, {14.755f, 1815.2f}, {1370.490f, 184.8f}, 47},
    {"Steps", &Game::txtSteps, {14.755f, 1815.2f}, {1319.782f, 184.8f}, 47},
};

TEST_F(BoardTest, PlacesTheStatusBarItemsOnTheirFractionsOfTheBar) {
  StartGame({.width = 1400, .height = 2000});
  LayOut(9);
  Game& g = game();
  for (const Placement& p : kLabels) {
    SCOPED_TRACE(p.item);
    engine::Object* o = g.goState->Find(p.item);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(g.*p.field, o->Get<engine::Label>());
    EXPECT_EQ((g.*p.field)->fontSize, p.fontSize);
    EXPECT_NEAR(o->ScreenPosition().x, p.at.x, 1e-2f);
    EXPECT_NEAR(o->ScreenPosition().y, p.at.y, 1e-2f);
    EXPECT_NEAR(o->Size().x, p.size.x, 1e-2f);
    EXPECT_NEAR(o->Size().y, p.size.y, 1e-2f);
  }

  // Each item's reference point, wherever the scene puts its pivot, goes to the lower-left
  // corner of its rectangle. A row is 95 pixels high: the icon is raised by 4.75 pixels and is
  // 104.5 square, the button lowered by 2.85 and 123.5 square, the line 1 pixel high.
  struct Item {
    const char* name;
    float x, y, w, h;
  };
  const Item items[] = {
      {"iScores", 179.214f, 1853.55f, 104.5f, 104.5f},
      {"Pause", 1218.045f, 1845.95f, 123.5f, 123.5f},
      {"Delimiter", 39.424f, 1840.4f, 1321.153f, 1},
  };
  for (const Item& it : items) {
    SCOPED_TRACE(it.name);
    engine::Object* o = g.goState->Find(it.name);
    ASSERT_NE(o, nullptr);
    EXPECT_NEAR(o->ScreenPosition().x, it.x, 1e-2f);
    EXPECT_NEAR(o->ScreenPosition().y, it.y, 1e-2f);
    EXPECT_NEAR(o->Size().x, it.w, 1e-2f);
    EXPECT_NEAR(o->Size().y, it.h, 1e-2f);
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
