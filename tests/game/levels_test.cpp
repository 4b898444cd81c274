/*
 * Checks the catalogue of packs and levels that exists once the game has started. A pack holds its
 * board's columns and rows, and the rows depend on the screen's shape. Levels are nested by pack,
 * colour count and level, ending in three numbers: a fill share, a minimum and an exclusive
 * maximum. SetLevel copies those three into the generator's fields for the level chosen in the
 * game_ fields, and AddPack and AddLevel write entries by their 1-based numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

namespace quorila::testing {
namespace {

class LevelCatalogueTest : public GameTest {
 protected:
  // The second number of each pack, in pack order; a pack left as an empty list would make p[1]
  // invalid, so this is for the catalogue as started.
  std::vector<int> Rows() {
    std::vector<int> rows;
    for (const IntList& p : game().packs) rows.push_back(p[1]);
    return rows;
  }
};

struct Screen {
  int w, h;
  std::vector<int> rows;  // of packs 1 to 9
};

// Shared by 1080 x 2400 and 1440 x 3200, which are both 0.45 wide for their height: the ratio
// decides, not the pixel count.
const std::vector<int> kTall = {9, 13, 16, 20, 23, 26, 30, 33, 36};
// These equal the column counts 2n + 3, so at a ratio of 0.75 pack 1 is 5 x 5 and pack 9 is 21 x
// 21.
const std::vector<int> kSquareBoards = {5, 7, 9, 11, 13, 15, 17, 19, 21};
// A square screen and a landscape one get the same rows, fewer than the columns: 4 to 5 in pack 1.
const std::vector<int> kWide = {4, 6, 7, 9, 10, 12, 13, 15, 16};

class RowsTest : public LevelCatalogueTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(RowsTest, FollowTheScreensShape) {
  const Screen& c = GetParam();
  StartGame({.width = c.w, .height = c.h});
  EXPECT_EQ(Rows(), c.rows);
  ASSERT_EQ(game().packs.size(), 9u);
  // The columns ignore the screen: 5 in pack 1, 21 in pack 9.
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(game().packs[n - 1][0], 2 * n + 3) << n;
}

INSTANTIATE_TEST_SUITE_P(Levels, RowsTest,
                         ::testing::Values(Screen{1080, 1920, {7, 10, 12, 15, 17, 20, 23, 25, 28}},
                                           // The ratio is the 0.45 threshold itself.
                                           Screen{1080, 2400, kTall}, Screen{1440, 3200, kTall},
                                           Screen{720, 1440, {8, 11, 14, 17, 20, 23, 26, 29, 32}},
                                           Screen{1080, 2520, {10, 14, 17, 21, 24, 28, 31, 35, 39}},
                                           Screen{1080, 1800, {7, 9, 11, 14, 16, 18, 21, 23, 26}},
                                           Screen{1536, 2048, kSquareBoards},
                                           Screen{1000, 1000, kWide}, Screen{1920, 1080, kWide}),
                         [](const auto& tc) {
                           // GoogleTest takes no punctuation such as a space or a dash in these
                           // names, hence a plain "1080x1920".
                           return std::to_string(tc.param.w) + "x" + std::to_string(tc.param.h);
                         });

TEST_F(LevelCatalogueTest, EveryPackHasEveryColourCount) {
  StartGame();
  ASSERT_EQ(game().levels.size(), 9u);
  int all = 0;
  for (size_t p = 0; p < 9; ++p) {
    SCOPED_TRACE(p + 1);
    // Index 0 stands for 2 colours and index 6 for 8.
    ASSERT_EQ(game().levels[p].size(), 7u);
    int inPack = 0;
    for (const IntList2& byLevel : game().levels[p]) {
      ASSERT_GE(byLevel.size(), 2u);
      ASSERT_LE(byLevel.size(), 4u);
      // The spread of shares depends only on a level's place in its colour count.
      const std::vector<std::vector<int>> fills = {{50, 0}, {50, 25, 0}, {50, 25, 10, 0}};
      for (size_t l = 0; l < byLevel.size(); ++l) {
        ASSERT_EQ(byLevel[l].size(), 3u);
        // The list's length picks its row: three levels use fills[1], which is 50, 25, 0.
        EXPECT_EQ(byLevel[l][0], fills[byLevel.size() - 2][l]);
        EXPECT_LT(byLevel[l][1], byLevel[l][2]);  // the upper bound is stored exclusive
      }
      inPack += static_cast<int>(byLevel.size());
    }
    // Pack 1 has two levels fewer than the others, which gives 25 + 8 x 27 = 241 in all.
    EXPECT_EQ(inPack, p == 0 ? 25 : 27);
    all += inPack;
  }
  EXPECT_EQ(all, 241);
  EXPECT_EQ(game().levels[0][0].size(), 2u);
  EXPECT_EQ(game().levels[0][1].size(), 3u);
  EXPECT_EQ(game().levels[1][0].size(), 3u);
}

TEST_F(LevelCatalogueTest, LevelsHoldTheirGeneratorParameters) {
  StartGame();
  struct {
    int pack, colors, level;
    IntList entry;
  } cases[] = {
      {1, 2, 1, {50, 15, 21}}, {1, 2, 2, {0, 1, 2}},    {1, 8, 4, {0, 1, 2}},
      {2, 2, 1, {50, 30, 46}}, {2, 8, 4, {0, 1, 2}},    {3, 2, 1, {50, 30, 46}},
      {4, 2, 1, {50, 25, 36}}, {9, 2, 1, {50, 25, 36}}, {5, 3, 3, {10, 3, 8}},
      {3, 2, 2, {25, 10, 16}}, {9, 3, 4, {0, 2, 4}},    {7, 8, 3, {10, 2, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pack) + " " + std::to_string(c.colors) + " " +
                 std::to_string(c.level));
    // Packs and levels count from 1 and colours from 2, so pack 5 with 3 colours, level 3 is
    // levels[4][1][2].
    EXPECT_EQ(game().levels[c.pack - 1][c.colors - 2][c.level - 1], c.entry);
  }
}

struct Chosen {
  int pack, colors, level;
  int fill, min, max;  // the generator's parameters, `max` exclusive
};

class SetLevelTest : public LevelCatalogueTest, public ::testing::WithParamInterface<Chosen> {};

TEST_P(SetLevelTest, CopiesTheChosenLevel) {
  const Chosen& c = GetParam();
  StartGame();
  // SetLevel takes its choice from these three fields, so they must be set before the call.
  game().game_pack = c.pack;
  game().game_colorsTotal = c.colors;
  game().game_level = c.level;
  game().SetLevel();
  EXPECT_EQ(game().genFill, c.fill);
  EXPECT_EQ(game().genMin, c.min);
  EXPECT_EQ(game().genMax, c.max);
}

INSTANTIATE_TEST_SUITE_P(Levels, SetLevelTest,
                         ::testing::Values(Chosen{1, 8, 4, 0, 1, 2}, Chosen{5, 3, 3, 10, 3, 8},
                                           Chosen{3, 2, 1, 50, 30, 46}),
                         [](const auto& tc) {
                           const Chosen& c = tc.param;
                           return "Pack" + std::to_string(c.pack) + "Colors" +
                                  std::to_string(c.colors) + "Level" + std::to_string(c.level);
                         });

TEST_F(LevelCatalogueTest, AddingReplacesAnEntryAndAJumpLeavesEmptyLists) {
  StartGame();
  game().AddPack(1, 6, 6);
  EXPECT_EQ(game().packs[0], (IntList{6, 6}));
  // The maximum goes in inclusive and is stored one higher: 3 to 4 becomes {7, 3, 5}.
  game().AddLevel(1, 2, 1, 7, 3, 4);
  EXPECT_EQ(game().levels[0][0][0], (IntList{7, 3, 5}));
  EXPECT_EQ(game().levels[0][0].size(), 2u);

  // Going from 9 packs straight to number 11 leaves index 9 as an empty list, so code that reads
  // p[0] or p[1] must not meet such a gap.
  game().AddPack(11, 5, 5);
  ASSERT_EQ(game().packs.size(), 11u);
  EXPECT_TRUE(game().packs[9].empty());
  // The same holds at every depth: 4 colours is index 2, which leaves the lists for 2 and 3
  // colours empty, and level 3 leaves levels 1 and 2 empty.
  game().AddLevel(11, 4, 3, 0, 1, 1);
  ASSERT_EQ(game().levels.size(), 11u);
  EXPECT_TRUE(game().levels[9].empty());
  ASSERT_EQ(game().levels[10].size(), 3u);
  EXPECT_TRUE(game().levels[10][1].empty());
  ASSERT_EQ(game().levels[10][2].size(), 3u);
  EXPECT_TRUE(game().levels[10][2][0].empty());
  EXPECT_EQ(game().levels[10][2][2], (IntList{0, 1, 2}));
}

}  // namespace
}  // namespace quorila::testing
