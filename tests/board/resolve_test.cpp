// Colour resolution on hand-painted 7 x 10 boards (rows written top first, as on the screen)
// with scripted recolouring draws, and the scoring formula's worked examples.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "board/play_fixture.h"

namespace quorila::testing {
namespace {

class ResolveTest : public PlayTest {
 protected:
  // The draws made since `from`, as (a, b, result).
  std::vector<std::array<int, 3>> DrawsSince(size_t from) {
    std::vector<std::array<int, 3>> out;
    const auto& all = session().draws();
    for (size_t i = from; i < all.size(); ++i) out.push_back({all[i].a, all[i].b, all[i].result});
    return out;
  }
  static std::vector<std::array<int, 3>> Repeat(std::array<int, 3> d, size_t n) {
    return std::vector<std::array<int, 3>>(n, d);
  }
  static std::vector<std::array<int, 3>> Join(std::vector<std::array<int, 3>> a,
                                              const std::vector<std::array<int, 3>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  // Steps equal to the raw score and twice as many seconds make both factors 1, so the points
  // of the scoring are the raw score itself.
  void BreakEven(int raw) {
    game().game_steps = raw;
    game().game_time = 2.0f * static_cast<float>(raw);
  }
  int Playable() {
    int n = 0;
    for (size_t i = 0; i < game().cellsCols.size(); ++i) n += Hidden(static_cast<int>(i)) ? 0 : 1;
    return n;
  }
  void ExpectWholeBoard(int color) {
    for (size_t i = 0; i < game().cellsCols.size(); ++i) {
      if (Hidden(static_cast<int>(i))) continue;
      ASSERT_EQ(game().cellsCols[i], color) << i;
      ASSERT_EQ(game().cells[i]->color, color) << i;
    }
  }
};

// Five colours, one already gone. Colours 1 (10 cells) and 2 (8 cells) are finished; when their
// cells all take colour 3 they join its two lone cells into one group of 20.
const std::vector<std::string> kChain{
    "4444444", "4444444", "4444444", "4444444", "3422222",
    "1113222", "1111111", "4444444", "4444444", ".4.4.4.",
};

TEST_F(ResolveTest, AChainReactionScoresItsFirstCheckTimesTheColoursAndTheRestOnce) {
  Play(2, 5, 1, true);
  ASSERT_EQ(W(), 7);
  PaintRows(kChain);
  game().game_colors = 1;
  BreakEven(56);
  const size_t from = session().draws().size();
  game().CellsColors(0);

  // 18 cells choose between colours 3 and 4 (the script's 0 is colour 3), then the 20 cells of
  // colour 3 have only colour 4 left.
  EXPECT_EQ(DrawsSince(from), Join(Repeat({0, 2, 0}, 18), Repeat({0, 1, 0}, 20)));
  EXPECT_EQ(game().game_scores, 2 * 18 + 20);
  EXPECT_EQ(game().game_scoresTotal, 56);
  EXPECT_EQ(game().game_colors, 5) << "1 + 3 finished + the one left";
  EXPECT_EQ(Plays(1), 1) << "one match sound for the whole turn";
  ExpectWholeBoard(4);
  // Cells that kept colour 4 were left alone; the others are changing colour.
  for (int ci : {Index(0, 1), Index(9, 6)})
    EXPECT_EQ(game().cells[static_cast<size_t>(ci)]->animator->stateName(), "SetColor4");
  EXPECT_EQ(game().cells[static_cast<size_t>(Index(3, 0))]->animator->stateName(), "UnsetColor1");
  EXPECT_EQ(game().cells[static_cast<size_t>(Index(4, 3))]->animator->stateName(), "UnsetColor3");
  EXPECT_EQ(game().state, StateIdle);
  EXPECT_EQ(game().activeMenu, "mLevelComplete");
}

TEST_F(ResolveTest, ColoursLeftInSeveralGroupsEndTheResolution) {
  // Colours 1 and 2 are finished; taking colour 3 joins the lower band of 3 but not the upper.
  Play(2, 5, 1, true);
  PaintRows({
      "4444444",
      "3333333",
      "4444444",
      "4444444",
      "3333333",
      "2222222",
      "2111111",
      "1111444",
      "4444444",
      ".4.4.4.",
  });
  game().game_colors = 1;
  BreakEven(36);
  const size_t from = session().draws().size();
  game().CellsColors(0);
  EXPECT_EQ(DrawsSince(from), Repeat({0, 2, 0}, 18));
  EXPECT_EQ(game().game_scores, 36);
  EXPECT_EQ(game().game_colors, 3);
  EXPECT_EQ(game().txtColors->text, "Colors: 3/5");
  EXPECT_EQ(Plays(1), 1);
  EXPECT_EQ(game().state, StatePlay);
  EXPECT_EQ(game().cellsCols[static_cast<size_t>(Index(3, 3))], 3);
}

TEST_F(ResolveTest, WithTwoColoursFinishingOneWinsTheLevel) {
  Play(2, 2, 1, true);
  PaintRows({
      "2222222",
      "2222222",
      "2222222",
      "2222222",
      "1111111",
      "1111111",
      "1111111",
      "2222222",
      "2222222",
      ".2.2.2.",
  });
  BreakEven(21);
  game().CellsColors(0);
  EXPECT_EQ(game().game_scores, 21) << "21 cells times one colour";
  EXPECT_EQ(game().game_colors, 2);
  EXPECT_EQ(game().activeMenu, "mLevelComplete");
  ExpectWholeBoard(2);
}

TEST_F(ResolveTest, ATurnThatFinishesNothingChangesNothing) {
  Play(2, 3, 1, true);
  // Columns in three colours: each colour has two or three columns, none touching.
  Paint([this](int ci) { return ci % W() % 3 + 1; });
  const std::vector<int> before = game().cellsCols;
  const size_t from = session().draws().size();
  game().CellsColors(0);
  EXPECT_TRUE(DrawsSince(from).empty());
  EXPECT_EQ(game().cellsCols, before);
  EXPECT_EQ(game().game_scores, 0);
  EXPECT_EQ(game().game_colors, 0);
  EXPECT_EQ(Plays(1), 0);
  EXPECT_EQ(game().state, StatePlay);
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] > 0) {
      EXPECT_EQ(game().cells[i]->animator->stateName(), "SetColor" + std::to_string(before[i]));
    }
  }
}

// When one check finds every colour on the board finished, the one with the most cells stays
// (the lowest among equals) and takes the others' cells: one scoring, one win.
TEST_F(ResolveTest, EveryColourFinishedAtOnceLeavesTheLargest) {
  struct Case {
    std::vector<std::string> rows;
    int kept;
    int moved;  // cells of the other colours
  };
  const Case cases[] = {
      {{"3333333", "3333333", "3333333", "2222222", "2222222", "1111111", "1111111", "1111111",
        "1111111", ".1.1.1."},
       1,
       35},
      {{"3333333", "3333333", "3333333", "3333333", "2222222", "2222222", "2222222", "2222222",
        "1111111", ".1.1.1."},
       2,
       38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    Play(2, 3, 1, true);
    PaintRows(c.rows);
    const int raw = 2 * c.moved;
    BreakEven(raw);
    const size_t from = session().draws().size();
    game().CellsColors(0);
    EXPECT_EQ(DrawsSince(from), Repeat({0, 1, 0}, static_cast<size_t>(c.moved)));
    EXPECT_EQ(game().game_scores, raw) << "two colours finished";
    EXPECT_EQ(game().game_colors, 3);
    EXPECT_EQ(Plays(1), 1);
    EXPECT_EQ(game().state, StateIdle);
    EXPECT_EQ(game().activeMenu, "mLevelComplete");
    EXPECT_EQ(game().saved_levels[1][1][0][0], raw) << "saved once, as one win";
    ExpectWholeBoard(c.kept);
    EXPECT_EQ(Playable(), 66);
  }
}

TEST_F(ResolveTest, TheScoreFollowsTheWorkedExamples) {
  struct Case {
    int raw, steps;
    float seconds;
    int points;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {12, 3, 10, 21},
      {12, 20, 60, 5},
      {5, 1, 2, 9},
      {30, 30, 60, 30},
      {30, 0, 0, 67},  // both factors at their top, 1.5
      // Counters that leave no number to score: 0/0, x/inf, NaN.
      {0, 0, 0, 0},
      {0, 5, 0, 0},
      {12, 3, inf, 0},
      {12, 3, std::nanf(""), 0},
      {INT_MAX, 0, 0, INT_MAX},  // 2.25 times more than an int holds
  };
  Play(1, 5, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.raw << " " << c.steps << " " << c.seconds);
    game().game_steps = c.steps;
    game().game_time = c.seconds;
    game().game_scoresTotal = 40;
    game().game_colors = 0;
    game().state_scores = 21;
    game().MatchOk(c.raw, 1);
    EXPECT_EQ(game().game_scores, c.points);
    EXPECT_EQ(game().game_scoresTotal, c.points == INT_MAX ? INT_MAX : 40 + c.points);
    EXPECT_EQ(game().game_steps, 0);
    EXPECT_EQ(game().game_time, 0);
    EXPECT_EQ(game().state_scores, 0);
    EXPECT_EQ(game().game_colors, 1);
  }
}

TEST_F(ResolveTest, ScoringCountsTheLastColourAndShowsTheCounters) {
  Play(1, 5, 1);
  game().game_colors = 1;
  game().game_steps = 3;
  game().game_time = 10;
  game().MatchOk(12, 2);
  EXPECT_EQ(game().game_colors, 3) << "two colours still in play";
  EXPECT_EQ(game().txtColors->text, "Colors: 3/5");
  EXPECT_EQ(game().txtScores->text, "+21");
  EXPECT_EQ(game().txtSteps->text, "Steps: 0/0");
  game().MatchOk(12, 1);
  EXPECT_EQ(game().game_colors, 5) << "the one colour left counts as finished";
  EXPECT_EQ(Plays(1), 2);
}

#ifdef NDEBUG
constexpr bool kAsserts = false;
#else
constexpr bool kAsserts = true;
#endif

// A board holding a colour the level cannot have stops a debug build at once; a release build
// leaves the turn unresolved rather than index the per-colour lists with it.
TEST_F(ResolveTest, ABoardWithAColourOutsideTheLevelIsNotResolved) {
  Play(1, 5, 1);
  Paint([](int ci) { return ci % 2 + 1; });
  game().cellsCols[7] = 6;
  const std::vector<int> board = game().cellsCols;
  EXPECT_DEBUG_DEATH(game().CellsColors(0), "outside the level's range");
  if (kAsserts) return;

  game().CellsColors(0);
  EXPECT_EQ(game().cellsCols, board);
  EXPECT_EQ(game().game_colors, 0);
  EXPECT_EQ(Plays(1), 0) << "nothing scored";
  EXPECT_EQ(game().state, StatePlay);
}

}  // namespace
}  // namespace quorila::testing
