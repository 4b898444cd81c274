/*
 * Runs a game under the fixture and checks which screen and state it ends up in. A test starts
 * with StartGame, mostly skips the intro, then presses keys, clicks, pauses the application or
 * calls the game directly, and lets frames pass so that it can respond. Results are read from
 * activeMenu and state, while leaving the game shows up as a moveTaskToBack call in the session
 * activity's log.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fixture.h"
#include "saved_results.h"

namespace quorila::testing {
namespace {

class GameControlTest : public GameTest {
 protected:
  void Back() {
    player().input().FeedBack();
    Frames(1);
  }
  // Counts over the activity's whole log, so the number is a running total: it still reads 1 a
  // frame after the press that caused the call.
  size_t MovesToBack() {
    size_t n = 0;
    for (const auto& call : session().activity()->calls())
      if (call.method == "moveTaskToBack") ++n;
    return n;
  }
};

TEST_F(GameControlTest, StartUpLeavesTheIntroShowingAndTheMenusHidden) {
  StartGame();
  EXPECT_EQ(game().state, StateIntro);
  EXPECT_EQ(game().state_time, 0);
  // No value means that no menu has been chosen yet, which differs from the empty name found once
  // a level starts.
  EXPECT_FALSE(game().activeMenu.has_value());
  EXPECT_EQ(game().goIntro, player().FindPath("Canvas/Intro"));
  EXPECT_EQ(game().goMenu, player().FindPath("Canvas/Menu"));
  EXPECT_EQ(game().goState, player().FindPath("Canvas/State"));
  EXPECT_TRUE(game().goIntro->activeSelf());
  EXPECT_FALSE(game().goMenu->activeSelf());
  // Width over height of the fixture's default screen: 1080 / 1920 = 0.5625.
  EXPECT_FLOAT_EQ(game().scrRatio, 0.5625f);
}

TEST_F(GameControlTest, BackKeyActsOnTheVisibleScreen) {
  // The two how-to screens are their own successors: there the back key must change nothing.
  struct {
    const char* shown;
    const char* after;
  } cases[] = {
      {"mPlayPacks", "mMain"}, {"mPlayLevels", "mPlayPacks"}, {"mScores", "mMain"},
      {"mSettings", "mMain"},  {"mAbout", "mMain"},           {"mLevelComplete", "mMain"},
      {"mQuit", "mMain"},      {"mHowTo", "mHowTo"},          {"mHowTo2", "mHowTo2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    StartGame();
    SkipIntro();
    game().MenuSelect(c.shown);
    Back();
    EXPECT_EQ(game().activeMenu, c.after);
    EXPECT_TRUE(Item(c.after)->activeSelf());
    EXPECT_EQ(game().state, StateIdle);
    EXPECT_EQ(MovesToBack(), 0u);
  }
}

TEST_F(GameControlTest, BackKeyOnTheMainScreenSendsTheGameToTheBackground) {
  StartGame();
  SkipIntro();
  Back();
  ASSERT_EQ(MovesToBack(), 1u);
  const auto& call = session().activity()->calls().back();
  ASSERT_EQ(call.args.size(), 1u);
  EXPECT_EQ(std::get<bool>(call.args[0]), true);
  // It keeps running where it was.
  EXPECT_EQ(game().activeMenu, "mMain");
  EXPECT_EQ(game().state, StateIdle);
  Frames(1);
  EXPECT_EQ(MovesToBack(), 1u);  // one press, one call
}

// In the desktop window leaving ends the game, so the back key on the main screen asks first:
// No stays, and only Yes leaves.
TEST_F(GameControlTest, WhereLeavingEndsTheGameTheBackKeyOnTheMainScreenAsksFirst) {
  StartGame({.quitAsks = true});
  SkipIntro();
  Back();
  EXPECT_EQ(game().activeMenu, "mQuit");
  EXPECT_EQ(LabelAt("mQuit/Confirmation")->text, "Leave Quorila? Your progress is saved.");
  Click("mQuit/No");
  EXPECT_EQ(game().activeMenu, "mMain");
  Back();
  Back();  // the back key on the question is its No too
  EXPECT_EQ(game().activeMenu, "mMain");
  EXPECT_EQ(MovesToBack(), 0u);
  // The question was closed again by the last press, so it has to be reopened before Yes can be
  // clicked.
  Back();
  Click("mQuit/Yes");
  EXPECT_EQ(MovesToBack(), 1u);
}

TEST_F(GameControlTest, BackKeyDuringTheIntroDoesNothing) {
  StartGame();
  Frames(1, 1);
  Back();
  EXPECT_EQ(game().state, StateIntro);
  EXPECT_FALSE(game().activeMenu.has_value());
  EXPECT_EQ(MovesToBack(), 0u);
  EXPECT_TRUE(game().goIntro->activeSelf());
}

TEST_F(GameControlTest, BackKeyDuringPlayPauses) {
  StartGame();
  SkipIntro();
  StartLevel(1, 2, 1);
  Back();
  EXPECT_EQ(game().activeMenu, "mPause");
  EXPECT_EQ(game().state, StateIdle);
  EXPECT_EQ(MovesToBack(), 0u);
}

TEST_F(GameControlTest, SendingTheGameAwayInAMenuChangesNothing) {
  for (const char* screen : {"mMain", "mScores", "mHowTo"}) {
    SCOPED_TRACE(screen);
    StartGame();
    SkipIntro();
    game().MenuSelect(screen);
    // A frame follows both the pause and the return, so a reaction to either would show.
    player().SetApplicationPaused(true);
    Frames(1);
    player().SetApplicationPaused(false);
    Frames(1);
    EXPECT_EQ(game().activeMenu, screen);
    EXPECT_EQ(game().state, StateIdle);
    EXPECT_EQ(MovesToBack(), 0u);
  }
  StartGame();
  player().SetApplicationPaused(true);
  Frames(1, 1);
  EXPECT_EQ(game().state, StateIntro);
  EXPECT_FALSE(game().activeMenu.has_value());
}

TEST_F(GameControlTest, AChosenLevelIsPlayedAfterTwoFrames) {
  // With one level already won the how-to no longer comes first, and the choice leads straight to
  // StateCreate.
  StartGame({.store = StoreWith({{1, 2, 1, 40}})});
  SkipIntro();
  game().MenuPlayOk(2, 5, 3);
  EXPECT_EQ(game().state, StateCreate);
  EXPECT_EQ(game().activeMenu, "");
  // Each frame moves one state on: Create to Init, then Init to Play.
  Frames(1);
  EXPECT_EQ(game().state, StateInit);
  Frames(1);
  EXPECT_EQ(game().state, StatePlay);
  EXPECT_EQ(game().game_pack, 2);
  EXPECT_EQ(game().game_colorsTotal, 5);
  EXPECT_EQ(game().game_level, 3);
  // The third of this colour count's levels has the share 10; genMax is exclusive, so 2 and 5 span
  // 2 to 4.
  EXPECT_EQ(game().genFill, 10);
  EXPECT_EQ(game().genMin, 2);
  EXPECT_EQ(game().genMax, 5);
}

}  // namespace
}  // namespace quorila::testing
