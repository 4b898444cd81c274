// The hint: its quick reckoning of every turn against the game's own group check, the turn it
// picks, and what showing it does to the game.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/hint.h"
#include "board/play_fixture.h"
#include "board/turns.h"

namespace quorila::testing {
namespace {

using engine::TouchPhase;

struct Level {
  int pack, colors, level;
};

void PrintTo(const Level& l, std::ostream* out) {
  *out << "pack " << l.pack << ", " << l.colors << " colours, level " << l.level;
}

class HintOnLevel : public PlayTest, public ::testing::WithParamInterface<Level> {};

// Large clusters and single cells, few colours and many, the smallest board and the largest.
INSTANTIATE_TEST_SUITE_P(Boards, HintOnLevel,
                         ::testing::Values(Level{1, 2, 1}, Level{1, 8, 4}, Level{2, 5, 1},
                                           Level{4, 3, 4}, Level{9, 8, 1}, Level{9, 4, 4}));

TEST_P(HintOnLevel, ReckonsEveryTurnAsTheGroupCheckDoesAndPicksTheBest) {
  const Level l = GetParam();
  Play(l.pack, l.colors, l.level);
  Game& g = game();
  std::vector<JudgedTurn> judged = JudgeEveryTurn(g);
  ASSERT_FALSE(judged.empty());

  TurnOutcomes outcomes(g);
  int centre = -1;
  bool turns = false;
  for (const JudgedTurn& t : judged) {
    SCOPED_TRACE(::testing::Message() << "cell " << t.cell << ", sector " << t.sector);
    if (t.cell != centre) turns = outcomes.Centre(centre = t.cell);
    if (!turns) {
      EXPECT_FALSE(t.changes);
      continue;
    }
    TurnOutcomes::Outcome o = outcomes.Turn(t.sector);
    ASSERT_EQ(o.changes, t.changes);
    if (!t.changes) continue;
    EXPECT_EQ(o.finishes, t.finishes);
    EXPECT_EQ(o.groups, t.groups);
  }

  // A finishing turn whenever there is one, else the fewest groups left.
  const bool canFinish =
      std::any_of(judged.begin(), judged.end(), [](const auto& t) { return t.finishes; });
  int fewest = 1 << 30;
  for (const JudgedTurn& t : judged)
    if (t.changes && t.finishes == canFinish) fewest = std::min(fewest, t.groups);
  std::optional<HintTurn> hint = g.FindHint();
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->finishes, canFinish);
  EXPECT_EQ(hint->groups, fewest);
}

class HintTest : public PlayTest {};

// A board of three colours on which one turn finishes a colour: colour 3 is two cells, the upper
// right of the cell at row 3, column 2, and the cell below the one below it, which a turn of two
// sixths joins.
TEST_F(HintTest, NamesATurnThatFinishesAColourAndShowsItUntilTheNextPress) {
  Play(1, 3, 1);
  ASSERT_EQ(W(), 5);
  Paint([](int ci) { return ci % 2 + 1; });
  Game& g = game();
  const int centre = Index(3, 2);
  IntList ring;
  g.CircleCells(centre, ring);
  g.cellsCols[static_cast<size_t>(ring[0])] = 3;
  g.cellsCols[static_cast<size_t>(Index(1, 2))] = 3;
  ASSERT_EQ(g.CheckGroups(), GroupsNoneFinished);
  const IntList board = g.cellsCols, cids = g.cids, cols = g.cols;
  const size_t draws = session().draws().size();

  g.MenuHint();
  ASSERT_TRUE(g.hintShown);
  EXPECT_TRUE(g.hintShown->finishes);
  // The turn it names finishes a colour by the game's own check.
  const std::vector<JudgedTurn> judged = JudgeEveryTurn(g);
  auto named = std::find_if(judged.begin(), judged.end(), [&](const JudgedTurn& t) {
    return t.cell == g.hintShown->cell && t.sector == g.hintShown->sector;
  });
  ASSERT_NE(named, judged.end());
  EXPECT_TRUE(named->finishes);
  // Finding it changed nothing but the steps, which it counts, and drew no random number.
  g.CheckGroups();
  EXPECT_EQ(g.cellsCols, board);
  EXPECT_EQ(g.cids, cids);
  EXPECT_EQ(g.cols, cols);
  EXPECT_EQ(session().draws().size(), draws);
  EXPECT_EQ(g.game_steps, 1);
  EXPECT_EQ(g.game_stepsTotal, 1);

  // Drawn on its cell until the next press; a second hint meanwhile counts nothing.
  Frames(1);
  engine::Object* marker = player().Find("HintMarker");
  ASSERT_TRUE(marker->activeSelf());
  EXPECT_EQ(marker->position().x, Home(g.hintShown->cell).x);
  EXPECT_EQ(marker->FindChild("Arrow")->Get<engine::SpriteRenderer>()->picture,
            "hint_arc" + std::to_string(g.hintShown->sector));
  g.MenuHint();
  EXPECT_EQ(g.game_stepsTotal, 1);
  Touch(TouchPhase::Began, Screen(Home(Index(0, 1))));
  EXPECT_FALSE(g.hintShown);
  EXPECT_FALSE(marker->activeSelf());
}

TEST_F(HintTest, ComesByKeyAndByItsButtonAndNotOffThePlayScreen) {
  Play(2, 4, 1);
  Game& g = game();
  player().input().FeedKey(engine::Key::Hint);
  Frames(1);
  ASSERT_TRUE(g.hintShown);
  EXPECT_FALSE(g.keysInUse);  // the hint key shows no cursor
  g.hintShown.reset();
  player().QueueClick(*g.goState->FindChild("Hint"));
  Frames(1);
  EXPECT_TRUE(g.hintShown);

  // Paused, the hint's marker is put away and its button cannot be pressed.
  g.MenuPause();
  Frames(1);
  EXPECT_FALSE(player().Find("HintMarker")->activeSelf());
  const int steps = g.game_stepsTotal;
  player().input().FeedKey(engine::Key::Hint);
  Frames(1);
  EXPECT_EQ(g.game_stepsTotal, steps);
}

}  // namespace
}  // namespace quorila::testing
