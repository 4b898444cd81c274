// Taking turns back: the board, the colours in play, the points and the random generator return
// to where they were, the effort counters do not, and a won level stays won.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/play_fixture.h"
#include "board/turns.h"

namespace quorila::testing {
namespace {

struct Standing {
  IntList cellsCols, cols;
  int colors, scores, scoresTotal;
  bool operator==(const Standing&) const = default;
};

class UndoTest : public PlayTest {
 protected:
  Standing Now() {
    const Game& g = game();
    return {g.cellsCols, g.cols, g.game_colors, g.game_scores, g.game_scoresTotal};
  }
  void Turn(int ci, int sector) {
    Drag(ci, sector, 20);
    Release(ci);
  }
  void ClickUndo() {
    player().QueueClick(*game().goState->FindChild("Undo"));
    Frames(1);
  }
  bool UndoPressable() {
    return game().goState->FindChild("Undo")->Get<engine::Button>()->interactable;
  }
  // A turn that finishes a colour without winning, on a seeded board of five colours.
  JudgedTurn FinishingTurn() {
    std::vector<JudgedTurn> turns = JudgeEveryTurn(game());
    auto t = std::find_if(turns.begin(), turns.end(), [](const auto& j) { return j.finishes; });
    return t == turns.end() ? JudgedTurn{} : *t;
  }
};

TEST_F(UndoTest, TakesBackAFinishingTurnAndTheSameTurnRecoloursTheSame) {
  Play(2, 5, 1);
  EXPECT_FALSE(UndoPressable());  // greyed on a fresh board
  const JudgedTurn t = FinishingTurn();
  ASSERT_NE(t.cell, -1) << "the seed's board has no turn that finishes a colour";

  // One turn that finishes nothing first, so that steps and time have something to carry.
  Turn(t.cell, t.sector == 1 ? 5 : 1);
  Frames(30);
  ClickUndo();
  const Standing before = Now();
  Frames(30);
  Turn(t.cell, t.sector);
  const Standing after = Now();
  ASSERT_GT(after.colors, before.colors);
  ASSERT_GT(after.scoresTotal, before.scoresTotal);
  EXPECT_TRUE(UndoPressable());
  const float clock = game().game_timeTotal;

  ClickUndo();
  EXPECT_EQ(Now(), before);
  for (size_t i = 0; i < game().cells.size(); ++i)
    if (game().cellsCols[i] > 0) {
      EXPECT_EQ(game().cells[i]->color, game().cellsCols[i]) << i;
    }
  EXPECT_EQ(game().txtScoresTotal->text, std::to_string(before.scoresTotal));
  // Every turn made still counts, the undone ones too, and the clock went on.
  EXPECT_EQ(game().game_stepsTotal, 2);
  EXPECT_EQ(game().game_steps, 2);
  EXPECT_GE(game().game_timeTotal, clock);
  EXPECT_GT(game().game_time, 0.5f);
  EXPECT_FALSE(UndoPressable());  // back at the first board

  Turn(t.cell, t.sector);
  EXPECT_EQ(Now().cellsCols, after.cellsCols);
  EXPECT_EQ(Now().colors, after.colors);
  EXPECT_EQ(game().game_stepsTotal, 3);
}

TEST_F(UndoTest, GoesBackTurnByTurnByEveryKeyAndNeverPastAWin) {
  Play(1, 8, 1);
  Paint([](int ci) { return ci % 8 + 1; });  // no colour touches itself: no turn finishes
  const IntList first = game().cellsCols;
  Turn(Index(3, 2), 1);
  const IntList second = game().cellsCols;
  Turn(Index(3, 2), 2);
  ASSERT_EQ(game().undoTurns.size(), 2u);

  player().input().FeedKey(engine::Key::Undo);
  Frames(1);
  EXPECT_EQ(game().cellsCols, second);
  EXPECT_FALSE(game().keysInUse);  // the undo key shows no cursor
  player().input().FeedKey(engine::Key::Undo);
  Frames(1);
  EXPECT_EQ(game().cellsCols, first);
  EXPECT_FALSE(game().MenuUndo());

  // Two colours, one turn from the end: the winning turn cannot be taken back.
  Play(1, 2, 1);
  const JudgedTurn win = FinishingTurn();
  ASSERT_NE(win.cell, -1);
  Turn(win.cell, win.sector);
  ASSERT_EQ(game().activeMenu, "mLevelComplete");
  EXPECT_TRUE(game().undoTurns.empty());
  EXPECT_FALSE(game().MenuUndo());
  EXPECT_FALSE(UndoPressable());
}

}  // namespace
}  // namespace quorila::testing
