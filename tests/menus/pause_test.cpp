// Pausing and resuming a level, replaying it and going on to the next one.
#include <gtest/gtest.h>

#include "board/play_fixture.h"

namespace quorila::testing {
namespace {

using engine::TouchPhase;

// Starts each test on pack 1 with eight colours and paints the cells 1 to 8 in turn by index, so
// index 7 gets 8 and index 8 gets 1 again. A known pattern lets the tests tell kept colours from
// fresh ones.
class PauseTest : public PlayTest {
 protected:
  void SetUp() override {
    Play(1, 8, 1);
    Paint([](int ci) { return ci % 8 + 1; });
  }
  // The key press is only queued, and the frame delivers it. The same key pauses a running level
  // and resumes a paused one.
  void Back() {
    player().input().FeedBack();
    Frames(1);
  }
  // Compares what the cells display, which pausing changes, and not the stored cellsCols, which it
  // must leave alone.
  void ExpectShown(const std::vector<int>& cols) {
    for (size_t i = 0; i < cols.size(); ++i) EXPECT_EQ(game().cells[i]->color, cols[i]) << i;
  }
};

TEST_F(PauseTest, PausingMidTurnAbandonsItAndHidesTheColoursUntilResumed) {
  const std::vector<int> before = game().cellsCols;
  const int centre = 17;
  Drag(centre, 2, 4);
  // A copy, because pausing empties the selection and the cells are still needed to check that
  // they went home.
  const std::vector<int> seven = game().sel;
  ASSERT_EQ(seven.size(), 7u);
  // The displayed total lags behind this value while it counts up; pausing must jump straight to
  // 50.
  game().game_scoresTotal = 50;  // a count-up in progress

  Back();
  EXPECT_EQ(game().state, StateIdle);
  EXPECT_EQ(game().activeMenu, "mPause");
  EXPECT_TRUE(Item("mPause")->activeInHierarchy());
  EXPECT_TRUE(game().sel.empty());
  for (int ci : seven) {
    SCOPED_TRACE(ci);
    EXPECT_EQ(ObjectOf(ci).position(), Home(ci));
    EXPECT_EQ(ObjectOf(ci).rotation(), engine::Quat::Identity());
    EXPECT_EQ(game().cells[static_cast<size_t>(ci)]->state, 0);
  }
  EXPECT_EQ(game().cellsCols, before);
  EXPECT_EQ(game().txtScoresTotal->text, "50") << "the count-up ended";
  // While paused every cell with a colour displays 8, whichever colour it holds, and the others 0.
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(game().cells[i]->color, before[i] > 0 ? 8 : 0) << i;

  // The finger lifts while paused: nothing is settled, the clock stands still.
  const float clockAtPause = game().game_timeTotal;
  // Ending the touch would normally settle the turn, so the step count is checked to show that the
  // abandoned drag is not picked up again.
  Touch(TouchPhase::Ended, Around(centre, 120, 1.5f), 120);
  EXPECT_EQ(game().game_timeTotal, clockAtPause);
  EXPECT_EQ(game().game_steps, 0);

  Back();
  EXPECT_EQ(game().state, StatePlay);
  EXPECT_EQ(game().activeMenu, "");
  EXPECT_FALSE(game().goMenu->activeSelf());
  ExpectShown(before);
  EXPECT_EQ(game().cellsCols, before);
  EXPECT_EQ(game().game_steps, 0);
  // Six frames of 0.5 s move the clock on by exactly 3, so the time spent paused was not added.
  Frames(6, 0.5f);
  EXPECT_FLOAT_EQ(game().game_timeTotal, clockAtPause + 3);
}

TEST_F(PauseTest, TheApplicationGoingToTheBackgroundPausesAndComingBackDoesNot) {
  player().SetApplicationPaused(true);
  EXPECT_EQ(game().activeMenu, "mPause");
  player().SetApplicationPaused(false);
  // Several frames, to show that the level does not resume a little later either.
  Frames(10);
  EXPECT_EQ(game().state, StateIdle);
  EXPECT_EQ(game().activeMenu, "mPause");
  Click("mPause/Resume");
  EXPECT_EQ(game().state, StatePlay);
}

TEST_F(PauseTest, TheStatusBarsPauseButtonPauses) {
  engine::Object* pause = player().FindPath("Canvas/State/Pause");
  ASSERT_NE(pause, nullptr);
  player().QueueClick(*pause);
  // The click is queued, so it needs a frame to take effect.
  Frames(1);
  EXPECT_EQ(game().activeMenu, "mPause");
}

TEST_F(PauseTest, ReplayRestartsTheLevelOnTheSameBoard) {
  Cell* first = game().cells[1];
  const std::vector<int> painted = game().cellsCols;
  // Every counter is moved off zero first, so that the zeros checked after the restart prove a
  // reset.
  game().game_steps = 3;
  game().game_stepsTotal = 7;
  game().game_colors = 2;
  game().game_scoresTotal = 90;
  game().game_timeTotal = 40;
  game().MenuPause();
  Click("mPause/Restart");
  EXPECT_EQ(game().activeMenu, "");
  EXPECT_EQ(game().state, StatePlay) << "initialised in the frame after the click";
  EXPECT_EQ(game().game_pack, 1);
  EXPECT_EQ(game().game_colorsTotal, 8);
  EXPECT_EQ(game().game_level, 1);
  EXPECT_EQ(game().game_steps, 0);
  EXPECT_EQ(game().game_stepsTotal, 0);
  EXPECT_EQ(game().game_colors, 0);
  EXPECT_EQ(game().game_scoresTotal, 0);
  // Not exactly zero, since the clock may already have run for a frame after the reset.
  EXPECT_LT(game().game_timeTotal, 0.1f);
  EXPECT_EQ(game().cells[1], first) << "the board was recoloured, not rebuilt";
  EXPECT_NE(game().cellsCols, painted) << "coloured afresh";
  for (size_t i = 0; i < game().cellsCols.size(); ++i)
    EXPECT_EQ(game().cells[i]->color, game().cellsCols[i]) << i;
}

// Next moves to the following level, then to level 1 of the next colour count, so 7 colours level
// 4 leads to 8 colours level 1. After the pack's last level it stays where it is.
TEST_F(PauseTest, NextGoesOnWithinThePackFromTheLevelCompleteAndPauseScreens) {
  struct Case {
    int colors, level;
    int nextColors, nextLevel;
  };
  const Case cases[] = {
      {4, 2, 4, 3}, {7, 4, 8, 1}, {8, 4, 8, 4},  // the last level of the pack is played again
  };
  for (const bool won : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message()
                   << c.colors << " " << c.level << (won ? " won" : " paused"));
      Play(3, c.colors, c.level);
      Cell* first = game().cells[1];
      game().game_stepsTotal = 5;
      if (won)
        game().LevelOk();
      else
        game().MenuPause();
      game().MenuPlayNext();
      EXPECT_EQ(game().activeMenu, "");
      // StateInit, where a choice from the menus leaves StateCreate: the board is already there,
      // so the cell objects must survive.
      EXPECT_EQ(game().state, StateInit);
      Frames(1);
      EXPECT_EQ(game().state, StatePlay);
      EXPECT_EQ(game().game_pack, 3);
      EXPECT_EQ(game().game_colorsTotal, c.nextColors);
      EXPECT_EQ(game().game_level, c.nextLevel);
      EXPECT_EQ(game().game_stepsTotal, 0);
      EXPECT_EQ(game().cells[1], first);
    }
  }
}

}  // namespace
}  // namespace quorila::testing
