// Choosing a level by its numbers, as the window's --level, the headless "level" command and
// the tests do.
#include "game/choose_level.h"

#include <gtest/gtest.h>

#include <string>

#include "fixture.h"

namespace quorila::testing {
namespace {

class ChooseLevelTest : public GameTest {
 protected:
  void SetUp() override {
    StartGame();
    SkipIntro();
  }
  // Some level won, so that nothing shows the how-to any more.
  void WinSomething() { game().saved_levels[0][0][0] = {40, static_cast<int>(kTestNow)}; }
};

// Pack 1 on a 1080 x 1920 screen has two levels with 2 colours and four with 8; there are nine
// packs.
TEST_F(ChooseLevelTest, NumbersOutsideTheCatalogueAreRefusedAndChooseNothing) {
  struct Case {
    int pack, colors, level;
    std::string problem;
  };
  const Case cases[] = {
      {0, 2, 1, "no pack 0"},
      {10, 2, 1, "no pack 10"},
      {-3, 2, 1, "no pack -3"},
      {1, 1, 1, "pack 1 has no 1 colors"},
      {1, 9, 1, "pack 1 has no 9 colors"},
      {1, 2, 0, "no level 0 with 2 colors in pack 1"},
      {1, 2, 3, "no level 3 with 2 colors in pack 1"},
      {9, 8, 5, "no level 5 with 8 colors in pack 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    EXPECT_EQ(LevelProblem(game(), c.pack, c.colors, c.level), c.problem);
    for (HowTo howTo : {HowTo::Show, HowTo::Skip})
      EXPECT_EQ(ChooseLevel(game(), c.pack, c.colors, c.level, howTo), c.problem);
    EXPECT_EQ(game().activeMenu, "mMain");
    EXPECT_EQ(game().state, StateIdle);
    EXPECT_EQ(game().game_pack, 0);
  }
  EXPECT_EQ(LevelProblem(game(), 1, 2, 2), "");
  EXPECT_EQ(LevelProblem(game(), 9, 8, 4), "");
}

TEST_F(ChooseLevelTest, AFirstRunShowsTheHowToUnlessItIsSkipped) {
  EXPECT_EQ(ChooseLevel(game(), 3, 4, 2, HowTo::Show), "");
  EXPECT_EQ(game().activeMenu, "mHowTo");
  EXPECT_EQ(game().state, StateIdle);
  EXPECT_EQ(game().game_pack, 3);
  EXPECT_EQ(game().game_colorsTotal, 4);
  EXPECT_EQ(game().game_level, 2);

  game().MenuSelect("mMain");
  EXPECT_EQ(ChooseLevel(game(), 2, 5, 1, HowTo::Skip), "");
  EXPECT_EQ(game().activeMenu, "");
  EXPECT_EQ(game().state, StateCreate);
  EXPECT_EQ(game().game_pack, 2);
  EXPECT_EQ(game().game_colorsTotal, 5);
  EXPECT_EQ(game().game_level, 1);
  Frames(2);
  EXPECT_EQ(game().state, StatePlay);
}

TEST_F(ChooseLevelTest, OnceSomethingIsWonEitherWayStartsAtOnce) {
  WinSomething();
  for (HowTo howTo : {HowTo::Show, HowTo::Skip}) {
    game().MenuSelect("mPlayPacks");
    game().state = StateIdle;
    EXPECT_EQ(ChooseLevel(game(), 4, 3, 1, howTo), "");
    EXPECT_EQ(game().activeMenu, "");
    EXPECT_EQ(game().state, StateCreate);
  }
}

}  // namespace
}  // namespace quorila::testing
