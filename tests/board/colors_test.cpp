// The colour generator: the plan's arithmetic, the order of its random draws on a board small
// enough to follow by hand, and a sweep of every level that holds it to the plain version of the
// algorithm and to the board's invariants.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <sstream>

#include "board/board_fixture.h"
#include "board/color_plan.h"
#include "board/reference_generator.h"
#include "cells/cell.h"
#include "engine/widgets.h"

namespace quorila {
// A plan in a failure message reads as colour:count pairs.
void PrintTo(const Share& share, std::ostream* os) {
  *os << share.color << ":" << share.count;
}
}  // namespace quorila

namespace quorila::testing {
namespace {

struct PlanCase {
  const char* name;
  IntList weights;
  int playable;
  std::vector<Share> plan;
};

const PlanCase kPlans[] = {
    // 5 x 8: colour 3 gets 14, colour 2 gets 9, colour 1 the remaining 14; the tie keeps order.
    {"ThreeColoursOnFiveByEight", {110, 80, 125}, 37, {{1, 14}, {3, 14}, {2, 9}}},
    // 5 x 4: colour 2's share of 1 is raised to 2 and colour 1 pays for it with two cells, so
    // the plan covers 16 of the 17 cells.
    {"EightColoursOnFiveByFour",
     {150, 50, 100, 100, 100, 100, 100, 100},
     17,
     {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}},
    // Equal weights: colour 1 takes the truncation remainder.
    {"EqualWeights", {100, 100, 100}, 37, {{1, 13}, {2, 12}, {3, 12}}},
    // Only colour 3 could give cells back, and it never does: the plan overshoots the board.
    {"TheLastColourNeverGivesBack", {50, 50, 150}, 7, {{3, 4}, {2, 2}, {1, 2}}},
    // Colour 1's 0 cells become 2; colour 2, the largest that may give back, pays twice.
    {"ASurplusOfTwoIsPaidTwice", {0, 100, 100}, 20, {{3, 10}, {2, 6}, {1, 2}}},
    // Colour 2's share of 1 is raised to 2 and colour 1's 3 pays for it: colour 1 is left a
    // single cell, which the cluster stage does not grow.
    {"AThreeThatPaysIsLeftOne", {100, 60, 140}, 7, {{3, 3}, {2, 2}, {1, 1}}},
};

class PlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanTest, SharesRaisesSmallCountsAndSorts) {
  EXPECT_EQ(ColorPlan(GetParam().weights, GetParam().playable), GetParam().plan);
}

INSTANTIATE_TEST_SUITE_P(Colors, PlanTest, ::testing::ValuesIn(kPlans),
                         [](const auto& tc) { return std::string(tc.param.name); });

using Draws = std::vector<std::array<int, 3>>;

// A 3 x 2 board unless told: cells 1, 3, 4 and 5 are playable (0 and 2 are hidden). Two
// colours unless told.
class TinyBoardTest : public BoardTest {
 protected:
  void Start(std::vector<int> script, int fill, int min, int max, int rows = 2, int colors = 2) {
    auto random = std::make_unique<engine::ScriptedRandom>(std::move(script));
    StartGame({.random = std::move(random)});
    game().packs[0] = {3, rows};
    LayOut(1);
    ASSERT_EQ(game().cellsCols.size(), static_cast<size_t>(3 * rows));
    game().game_colorsTotal = colors;
    game().genFill = fill;
    game().genMin = min;
    game().genMax = max;
    from_ = session().draws().size();
  }
  Draws Made() { return DrawsSince(from_); }

 private:
  size_t from_ = 0;
};

TEST_F(TinyBoardTest, DrawsWeightsThenPerClusterASizeAndItsCells) {
  // Each colour is planned for 2 cells, and every cluster is capped at one cell.
  Start({0, 0}, 5, 1, 2);
  game().CreateColors(0);
  // Colour 1 seeds cell 1, whose ring takes every other free cell, so its second cluster finds
  // none after its size draw. Colour 2 seeds cells 3 and 5; cell 4 is filled with colour 1,
  // the colour with quota left, without a draw.
  EXPECT_EQ(Made(), (Draws{{-5, 6, 0},
                           {-5, 6, 0},
                           {1, 2, 1},
                           {0, 4, 0},
                           {1, 2, 1},
                           {1, 2, 1},
                           {0, 3, 0},
                           {1, 2, 1},
                           {0, 1, 0}}));
  EXPECT_EQ(game().cellsCols, (IntList{0, 1, 0, 2, 1, 2}));
  EXPECT_EQ(game().cids, (IntList{1, 4}));  // colour 1 is finished, and kept on the last board
  EXPECT_EQ(game().cols, (IntList{2}));
  for (int ci = 0; ci < 6; ++ci) EXPECT_EQ(game().cells[ci]->color, game().cellsCols[ci]) << ci;
  EXPECT_EQ(game().cells[1]->animator->stateName(), "SetColor1");
  EXPECT_EQ(game().cells[0]->animator->stateName(), "");
}

TEST_F(TinyBoardTest, StartsOverUntilTheAttemptsRunOut) {
  Start({}, 5, 1, 2);
  game().CreateColors(10);
  // Every board of this script has colour 1 finished: eleven boards of nine draws each.
  const Draws made = Made();
  ASSERT_EQ(made.size(), 99u);
  for (size_t i = 0; i < made.size(); i += 9) EXPECT_EQ(made[i], (std::array<int, 3>{-5, 6, -5}));
  EXPECT_EQ(game().cellsCols, (IntList{0, 1, 0, 2, 1, 2}));
}

TEST_F(TinyBoardTest, AColourPlannedForOneCellIsLeftToTheFillingStage) {
  // A 3 x 3 board has 7 playable cells (1 and 3 to 8). Weights 100, 60 and 140 give colour 3
  // three cells, colour 2 one and colour 1 the other three; colour 2 is raised to 2 and
  // colour 1 pays with two, so colour 1 is planned for a single cell. Clusters are single
  // cells. The last scripted result belongs to no draw the generator should make: it would
  // seed colour 1 at cell 7.
  Start({0, -40, 40, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 1}, 50, 1, 2, 3, 3);
  game().CreateColors(0);
  // Colour 3 seeds cells 1, 6 and 8, colour 2 cells 3 and 5, colour 1 nothing. Filling: cell 4
  // has no candidate but colour 1, the colour no ring cell has, which takes its one cell of
  // quota; cell 7 then has only colour 2, without quota, and draws for it.
  EXPECT_EQ(Made(), (Draws{{-50, 51, 0},
                           {-50, 51, -40},
                           {-50, 51, 40},
                           {1, 2, 1},
                           {0, 7, 0},
                           {1, 2, 1},
                           {0, 3, 0},
                           {1, 2, 1},
                           {0, 1, 0},
                           {1, 2, 1},
                           {0, 4, 0},
                           {1, 2, 1},
                           {0, 2, 0},
                           {0, 1, 0}}));
  EXPECT_EQ(game().cellsCols, (IntList{0, 3, 0, 2, 1, 2, 3, 2, 3}));
  EXPECT_EQ(game().cids, (IntList{4}));
  EXPECT_EQ(game().cols, (IntList{2, 3}));
}

TEST_F(TinyBoardTest, DrawsAmongTheCandidatesWhenNoneHasQuotaLeft) {
  // Colour 1 seeds cells 5 and 3, colour 2 seeds cell 1 and has one cell of quota left. Cell 4
  // would join colour 1 in a group of 3, the only size in range, though colour 1 has no quota.
  Start({0, 0, 3, 3, 3, 0, 3, 0, 3, 0}, 0, 3, 4);
  game().CreateColors(0);
  EXPECT_EQ(Made(), (Draws{{0, 1, 0},
                           {0, 1, 0},
                           {3, 4, 3},
                           {0, 4, 3},
                           {3, 4, 3},
                           {0, 1, 0},
                           {3, 4, 3},
                           {0, 2, 0},
                           {3, 4, 3},
                           {0, 1, 0}}));
  EXPECT_EQ(game().cellsCols, (IntList{0, 2, 0, 1, 1, 1}));
}

TEST_F(BoardTest, SingleCellClustersNeverTouchTheirOwnColour) {
  // Pack 1, two colours, level 2 has clusters of exactly one cell.
  StartGame({.seed = 11});
  Prepare(1, 2, 2);
  ASSERT_EQ(game().genMin, 1);
  ASSERT_EQ(game().genMax, 2);
  Game& g = game();
  std::fill(g.cellsCols.begin(), g.cellsCols.end(), 0);
  const int placed = 8 - g.CreateColor(1, 8);
  ASSERT_GE(placed, 2);
  int colored = 0;
  IntList ring;
  for (int ci = 0; ci < g.w * g.h; ++ci) {
    if (g.cellsCols[ci] == 0) continue;
    ASSERT_EQ(g.cellsCols[ci], 1);
    ++colored;
    ring.clear();
    g.CircleCells(ci, ring);
    for (int z : ring) EXPECT_NE(g.cellsCols[z], 1) << ci << " touches " << z;
  }
  EXPECT_EQ(colored, placed);
}

TEST_F(BoardTest, CreateColorLeavesCountsBelowTwoAlone) {
  StartGame();
  Prepare(1, 2, 1);
  const size_t from = session().draws().size();
  EXPECT_EQ(game().CreateColor(1, 1), 1);
  EXPECT_EQ(game().CreateColor(1, 0), 0);
  EXPECT_EQ(session().draws().size(), from);
  EXPECT_EQ(game().cellsCols, IntList(game().cellsCols.size(), 0));
}

// Every level of a pack for a few seeds: the game's generator against the plain one (same
// boards, same draws, same working lists), and what every accepted board keeps. The 9:16 screen
// gives every pack its most rows; a square one gives pack 1 so few cells that the plan leaves
// some colours a single cell.
struct SweepCase {
  const char* name;
  int width, height, pack;
};

class SweepTest : public BoardTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SweepTest, EveryLevelMatchesThePlainGeneratorAndKeepsTheBoardsRules) {
  auto owned = std::make_unique<ReseedableRandom>();
  ReseedableRandom& random = *owned;
  StartGame({.width = GetParam().width, .height = GetParam().height, .random = std::move(owned)});
  const int pack = GetParam().pack;
  LayOut(pack);
  Game& g = game();
  const int n = g.w * g.h;
  for (int colors = 2; colors <= 8; ++colors) {
    const int levels = static_cast<int>(g.levels[pack - 1][colors - 2].size());
    for (int level = 1; level <= levels; ++level) {
      g.game_colorsTotal = colors;
      g.game_level = level;
      g.SetLevel();
      for (uint64_t seed = 1; seed <= 8; ++seed) {
        std::ostringstream where;
        where << "pack " << pack << ", " << colors << " colours, level " << level << ", seed "
              << seed;
        SCOPED_TRACE(where.str());

        random.Seed(seed);
        const size_t from = session().draws().size();
        g.CreateColors(10);
        const IntList board = g.cellsCols, cids = g.cids, cols = g.cols;
        const Draws draws = DrawsSince(from);

        engine::Pcg32Random source(seed);
        engine::RecordingRandom recorded(source, SIZE_MAX);
        const int boards = ReferenceGenerator{g, recorded}.CreateColors(10);
        ASSERT_EQ(board, g.cellsCols) << BoardText(g);
        ASSERT_EQ(cids, g.cids);
        ASSERT_EQ(cols, g.cols);
        ASSERT_EQ(draws.size(), recorded.draws().size());
        for (size_t i = 0; i < draws.size(); ++i) {
          const auto& d = recorded.draws()[i];
          ASSERT_EQ(draws[i], (std::array<int, 3>{d.a, d.b, d.result})) << "draw " << i;
        }

        for (int ci = 0; ci < n; ++ci) {
          if (g.CheckCell(ci)) {
            ASSERT_GE(board[ci], 1) << ci;
            ASSERT_LE(board[ci], colors) << ci;
          } else {
            ASSERT_EQ(board[ci], 0) << ci;
          }
          ASSERT_EQ(g.cells[ci]->color, board[ci]) << ci;
        }
        if (g.CheckGroups() != GroupsNoneFinished) {
          EXPECT_EQ(boards, 11) << "a finished colour before the last attempt";
        }
      }
    }
  }
}

const SweepCase kSweeps[] = {
    {"Pack1", 1080, 1920, 1},       {"Pack2", 1080, 1920, 2},       {"Pack3", 1080, 1920, 3},
    {"Pack4", 1080, 1920, 4},       {"Pack5", 1080, 1920, 5},       {"Pack6", 1080, 1920, 6},
    {"Pack7", 1080, 1920, 7},       {"Pack8", 1080, 1920, 8},       {"Pack9", 1080, 1920, 9},
    {"SquarePack1", 1000, 1000, 1}, {"SquarePack2", 1000, 1000, 2},
};

INSTANTIATE_TEST_SUITE_P(Colors, SweepTest, ::testing::ValuesIn(kSweeps),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace quorila::testing
