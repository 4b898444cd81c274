// Group finding and rings on small hand-drawn boards. Rows are written top row first; '.' is
// colour 0 (the hidden cells of row 0 are drawn so).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "board/board_fixture.h"

namespace quorila::testing {
namespace {

struct Adjacency {
  const char* name;
  std::vector<std::string> rows;
  size_t groups;  // of colour 1
};

// Odd columns sit half a cell higher: their diagonal neighbours are in the row above, an even
// column's in the row below. Nothing wraps round the board's sides.
const Adjacency kAdjacency[] = {
    {"SameRowOddToEven", {"...", "...", "11.", "..."}, 1},
    {"SameRowEvenToOdd", {"...", "...", ".11", "..."}, 1},
    {"OddColumnTouchesRowAboveLeft", {"...", "1..", ".1.", "..."}, 1},
    {"OddColumnTouchesRowAboveRight", {"...", "..1", ".1.", "..."}, 1},
    {"OddColumnMissesRowBelow", {"...", ".1.", "1.1", "..."}, 3},
    {"EvenColumnTouchesRowBelow", {"...", "1.1", ".1.", "..."}, 1},
    {"SameColumn", {"...", ".1.", ".1.", "..."}, 1},
    {"TwoApartInARow", {"...", "...", "1.1", "..."}, 2},
    {"NoWrapFromLastColumnToNextRow", {"...", "1..", "..1", "..."}, 2},
    {"NoDiagonalWrapFromFirstColumn", {"1..", "...", "..1", "..."}, 2},
    {"TopRowOddColumnMissesRowBelow", {".1.", "1.1", "...", "..."}, 3},
    {"RowZeroOddColumnReachesRowOne", {"...", "...", "1.1", ".1."}, 1},
};

class AdjacencyTest : public ::testing::TestWithParam<Adjacency> {};

TEST_P(AdjacencyTest, CountsTheGroupsOfColourOne) {
  Game g;
  DrawBoard(g, GetParam().rows, 2);
  g.GetGroups(0, 0);
  EXPECT_EQ(g.cellsGroups[1].size(), GetParam().groups) << BoardText(g);
  for (const IntList& group : g.cellsGroups[1])
    for (int ci : group) EXPECT_EQ(g.cellsCols[ci], 1) << ci;
}

INSTANTIATE_TEST_SUITE_P(Groups, AdjacencyTest, ::testing::ValuesIn(kAdjacency),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(GroupsTest, FloodFillReachesCellsInItsFixedOrder) {
  // Cell indices: row 0 is 0 1 2, row 1 is 3 4 5, row 2 is 6 7 8. From cell 1 the fill takes
  // the left diagonal first and recurses there before it tries the right side or goes up.
  Game g;
  DrawBoard(g, {"111", "111", ".1."});
  g.GetGroups(0, 0);
  ASSERT_EQ(g.cellsGroups.size(), 2u);
  EXPECT_TRUE(g.cellsGroups[0].empty());
  ASSERT_EQ(g.cellsGroups[1].size(), 1u);
  EXPECT_EQ(g.cellsGroups[1][0], (IntList{1, 3, 4, 6, 7, 8, 5}));
  EXPECT_EQ(g.cellsCols4ch, IntList(9, 0));
}

struct Order {
  const char* name;
  std::vector<std::string> rows;  // 5 x 4: row 1 is cells 5..9, row 2 is 10..14
  int start;
  IntList group;
};

// Three cells each, started from the middle one: which of two neighbours the fill takes first.
const Order kOrders[] = {
    {"LeftBeforeLeftDiagonal", {".....", "1....", "11...", "....."}, 6, {6, 5, 10}},
    {"RightBeforeRightDiagonal", {".....", "..1..", ".11..", "....."}, 6, {6, 7, 12}},
    {"LeftSideBeforeRightSide", {".....", ".....", "111..", "....."}, 6, {6, 5, 7}},
    {"SidesBeforeBelow", {".....", "..11.", "..1..", "....."}, 12, {12, 13, 7}},
    {"SidesBeforeAbove", {".....", "...1.", "..11.", "....."}, 8, {8, 7, 13}},
    {"BelowBeforeAbove", {".1...", ".1...", ".1...", "....."}, 11, {11, 6, 16}},
};

class OrderTest : public ::testing::TestWithParam<Order> {};

TEST_P(OrderTest, TakesNeighboursInItsFixedOrder) {
  Game g;
  DrawBoard(g, GetParam().rows);
  g.GetGroups(0, GetParam().start);
  EXPECT_EQ(g.cellsGroups[1], (IntList2{GetParam().group}));
}

INSTANTIATE_TEST_SUITE_P(Groups, OrderTest, ::testing::ValuesIn(kOrders),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(GroupsTest, WholeBoardGroupsComeInOrderOfTheirLowestCell) {
  Game g;
  DrawBoard(g, {"12121", ".2.1."});
  g.GetGroups(0, 0);
  EXPECT_EQ(g.cellsGroups[1], (IntList2{{3, 7, 9}, {5}}));
  EXPECT_EQ(g.cellsGroups[2], (IntList2{{1, 6}, {8}}));
}

TEST(GroupsTest, SingleGroupModeFindsOnlyTheStartCellsGroup) {
  Game g;
  DrawBoard(g, {"212", "121", ".2."});
  g.GetGroups(0, 4);
  EXPECT_TRUE(g.cellsGroups[1].empty());
  EXPECT_EQ(g.cellsGroups[2], (IntList2{{4, 6, 8, 1}}));
  IntList rest = g.cellsCols;
  for (int ci : {1, 4, 6, 8}) rest[ci] = 0;
  EXPECT_EQ(g.cellsCols4ch, rest);

  g.GetGroups(0, 7);
  EXPECT_EQ(g.cellsGroups[1], (IntList2{{7}}));
  EXPECT_TRUE(g.cellsGroups[2].empty());
}

struct Classification {
  const char* name;
  std::vector<std::string> rows;
  int colors;
  int result;
  IntList cids;
  IntList cols;
};

const IntList kUntouched{-7};

const Classification kClassifications[] = {
    // Colour 2 is one group, colour 1 three lone cells.
    {"OneColourFinished", {"212", "121", ".2."}, 2, 1, {1, 4, 6, 8}, {1}},
    // Both colours are single groups: their cells follow colour by colour.
    {"TwoColoursFinished", {"122", "121", ".1."}, 2, 1, {1, 3, 6, 5, 4, 8, 7}, {}},
    // Colour 3 has no cell at all and is not in play.
    {"NoColourFinished", {"12121", ".2.1."}, 3, 0, {}, {1, 2}},
    // Only one colour left, in three pieces: the level is done and cids is not touched.
    {"OneColourLeft", {"1.1", "...", ".1."}, 2, 2, kUntouched, {1}},
};

class ClassificationTest : public ::testing::TestWithParam<Classification> {};

TEST_P(ClassificationTest, ClassifiesTheBoard) {
  const Classification& c = GetParam();
  Game g;
  DrawBoard(g, c.rows, c.colors);
  g.cids = kUntouched;
  g.cols = {9, 9};
  EXPECT_EQ(g.CheckGroups(), c.result) << BoardText(g);
  EXPECT_EQ(g.cids, c.cids);
  EXPECT_EQ(g.cols, c.cols);
}

INSTANTIATE_TEST_SUITE_P(Groups, ClassificationTest, ::testing::ValuesIn(kClassifications),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(GroupsTest, ARepeatedSearchDependsOnNoEarlierOne) {
  Game g;
  DrawBoard(g, {"212", "121", ".2."});
  ASSERT_EQ(g.CheckGroups(), GroupsFinished);
  g.cellsCols[4] = 1;  // colour 2 falls apart, colour 1 becomes one group
  EXPECT_EQ(g.CheckGroups(), GroupsFinished);
  EXPECT_EQ(g.cids, (IntList{3, 4, 5, 7}));
  EXPECT_EQ(g.cols, (IntList{2}));
}

#ifdef NDEBUG
constexpr bool kAsserts = false;
#else
constexpr bool kAsserts = true;
#endif

// A colour the level cannot have stops a debug build at once; a release build leaves it out of
// every group and never indexes the group lists with it.
TEST(GroupsTest, AColourOutsideTheLevelIsRefused) {
  Game g;
  DrawBoard(g, {"191", "111", ".2."}, 2);
  EXPECT_DEBUG_DEATH(g.GetGroups(0, 0), "outside the level's range");
  EXPECT_DEBUG_DEATH(g.GetGroups(0, 7), "outside the level's range");
  EXPECT_DEBUG_DEATH(g.GetGroups(0, 2), "outside the level's range");  // colour 0
  if (kAsserts) return;

  g.GetGroups(0, 0);
  ASSERT_EQ(g.cellsGroups.size(), 3u);
  ASSERT_EQ(g.cellsGroups[1].size(), 1u);
  EXPECT_EQ(g.cellsGroups[1][0].size(), 5u);
  EXPECT_EQ(g.cellsGroups[2].size(), 1u);
  EXPECT_EQ(g.cellsCols4ch[7], 9) << "left where it was, in no group";
  EXPECT_EQ(g.CheckGroups(), GroupsFinished);
  EXPECT_EQ(g.cols, IntList{});

  for (int start : {7, 2}) {
    g.GetGroups(0, start);
    for (const IntList2& groups : g.cellsGroups) EXPECT_TRUE(groups.empty()) << start;
    EXPECT_EQ(g.cellsCols4ch, g.cellsCols) << start;
  }
}

// The fill written the plain way, with bounds tests and calls, as the order is defined: from
// each cell left, lower left, right, lower right, below, above (an odd column's diagonals are
// in the row above), each as deep as it goes; groups of a colour in order of their lowest cell.
void PlainFill(const Game& g, IntList& colors, int c, int r, int k, IntList& group) {
  if (r < 0 || r >= g.h || k < 0 || k >= g.w || colors[r * g.w + k] != c) return;
  group.push_back(r * g.w + k);
  colors[r * g.w + k] = 0;
  const int dr = k % 2 == 1 ? 1 : -1;
  for (auto [nr, nk] :
       {std::pair{r, k - 1}, {r + dr, k - 1}, {r, k + 1}, {r + dr, k + 1}, {r - 1, k}, {r + 1, k}})
    PlainFill(g, colors, c, nr, nk, group);
}

IntList3 PlainGroups(const Game& g) {
  IntList3 groups(static_cast<size_t>(g.game_colorsTotal) + 1);
  IntList colors = g.cellsCols;
  for (int i = 0; i < g.w * g.h; ++i) {
    const int c = colors[i];
    if (c == 0) continue;
    groups[c].emplace_back();
    PlainFill(g, colors, c, i / g.w, i % g.w, groups[c].back());
  }
  return groups;
}

// Boards of every shape the fill's frame treats differently (widths either side of a power of
// two, even and odd), finely mixed or in clusters, from 2 to 8 colours.
void RandomBoard(Game& g, engine::Pcg32Random& random) {
  g.w = random.Range(1, 40);
  g.h = random.Range(1, 40);
  g.game_colorsTotal = random.Range(2, 9);
  const int keep = random.Range(0, 10);  // chance in ten that a cell copies its left neighbour
  g.cellsCols.assign(static_cast<size_t>(g.w * g.h), 0);
  for (int i = 0; i < g.w * g.h; ++i) {
    if (i < g.w && i % 2 == 0) continue;  // the hidden cells of row 0
    const bool copies = i % g.w > 0 && g.cellsCols[i - 1] != 0 && random.Range(0, 10) < keep;
    g.cellsCols[i] = copies ? g.cellsCols[i - 1] : random.Range(1, g.game_colorsTotal + 1);
  }
}

TEST(GroupsTest, EverySearchFindsThePlainFillsGroupsInItsOrder) {
  engine::Pcg32Random random(17);
  for (int board = 0; board < 200; ++board) {
    Game g;
    RandomBoard(g, random);
    const IntList3 plain = PlainGroups(g);
    g.GetGroups(0, 0);
    ASSERT_EQ(g.cellsGroups, plain) << BoardText(g);
    EXPECT_EQ(g.cellsCols4ch, IntList(g.cellsCols.size(), 0));

    const int col = random.Range(1, g.game_colorsTotal + 1);
    g.GetGroups(col, 0);
    for (int c = 0; c <= g.game_colorsTotal; ++c)
      EXPECT_EQ(g.cellsGroups[c], c == col ? plain[c] : IntList2{}) << BoardText(g) << c;

    const int ci = random.Range(1, g.w * g.h + 1);
    if (ci >= g.w * g.h || g.cellsCols[ci] == 0) continue;
    g.GetGroups(0, ci);
    const IntList2& same = plain[g.cellsCols[ci]];
    auto own = std::find_if(same.begin(), same.end(), [&](const IntList& group) {
      return std::find(group.begin(), group.end(), ci) != group.end();
    });
    ASSERT_NE(own, same.end());
    // The fill from ci reaches the same cells, though from ci rather than the lowest one.
    IntList found = g.cellsGroups[g.cellsCols[ci]].at(0), expected = *own;
    EXPECT_EQ(found.front(), ci);
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected) << BoardText(g) << ci;
  }
}

// A chain's later checks search only the colours that lost or took cells; what they leave must
// be what a whole search of the same board leaves.
TEST(GroupsTest, ASearchOfTheChangedColoursEqualsAWholeSearch) {
  engine::Pcg32Random random(23);
  for (int board = 0; board < 200; ++board) {
    Game g;
    RandomBoard(g, random);
    g.CheckGroups();
    for (int round = 0; round < 3; ++round) {
      // One colour's cells go to others at random, as a finished colour's would.
      std::vector<bool> changed(static_cast<size_t>(g.game_colorsTotal) + 1, false);
      const int from = random.Range(1, g.game_colorsTotal + 1);
      changed[from] = true;
      for (int& c : g.cellsCols) {
        if (c != from) continue;
        c = random.Range(1, g.game_colorsTotal + 1);
        changed[c] = true;
      }
      const int result = g.CheckGroups(changed);
      Game whole = g;
      EXPECT_EQ(result, whole.CheckGroups()) << BoardText(g);
      ASSERT_EQ(g.cellsGroups, whole.cellsGroups) << BoardText(g);
      EXPECT_EQ(g.cellsCols4ch, whole.cellsCols4ch);
      EXPECT_EQ(g.cids, whole.cids);
      EXPECT_EQ(g.cols, whole.cols);
    }
  }
}

struct Ring {
  int ci;
  IntList ring;
};

// A 5 x 3 board: row 0 is cells 0..4 (0, 2 and 4 hidden), row 1 is 5..9, row 2 is 10..14.
const Ring kRings[] = {
    {6, {12, 7, 1, 5, 10, 11}},  // row 1, column 1: the full ring, clockwise from upper right
    {8, {14, 9, 3, 7, 12, 13}},  // row 1, column 3
    {7, {8, 3, 1, 6, 12}},       // row 1, column 2: the hidden cell below is left out
    {1, {7, 5, 6}},              // row 0, column 1: hidden cells on both sides
    {5, {6, 1, 10}},             // left edge
    {9, {3, 8, 14}},             // right edge
    {11, {12, 6, 10}},           // top row, odd column: no row above for the diagonals
    {12, {13, 8, 7, 6, 11}},     // top row, even column
};

TEST(RingTest, ListsPlayableNeighboursClockwiseFromUpperRight) {
  Game g;
  g.w = 5;
  g.h = 3;
  for (const Ring& r : kRings) {
    IntList ring{99};  // appended to, never cleared
    g.CircleCells(r.ci, ring);
    IntList expected{99};
    expected.insert(expected.end(), r.ring.begin(), r.ring.end());
    EXPECT_EQ(ring, expected) << "cell " << r.ci;
  }
}

TEST(RingTest, OnlyRowZeroEvenColumnsAreHidden) {
  Game g;
  g.w = 5;
  g.h = 3;
  const bool expected[] = {false, true, false, true, false, true, true, true};
  for (int ci = 0; ci < 8; ++ci) EXPECT_EQ(g.CheckCell(ci), expected[ci]) << ci;
}

}  // namespace
}  // namespace quorila::testing
