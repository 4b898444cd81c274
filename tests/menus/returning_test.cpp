// What the menus add for a returning player: the rules again from About, the vibration setting
// where something vibrates, and the best results' line of statistics.
#include <gtest/gtest.h>

#include "fixture.h"
#include "saved_results.h"

namespace quorila::testing {
namespace {

class ReturningTest : public GameTest {};

TEST_F(ReturningTest, TheRulesOpenFromAboutAndLeadBackThere) {
  StartGame();
  SkipIntro();
  Click("mMain/About");
  Click("mAbout/HowTo");
  EXPECT_EQ(game().activeMenu, "mHowTo");
  Click("mHowTo/Continue");
  EXPECT_EQ(game().activeMenu, "mHowTo2");
  EXPECT_EQ(LabelAt("mHowTo2/Text3")->text, "Tap to go back");
  Click("mHowTo2/Continue");
  EXPECT_EQ(game().activeMenu, "mAbout");
  EXPECT_EQ(game().state, StateIdle);  // no level was started
  // The back key leads back as well; the how-to before a first game is as it always was.
  Click("mAbout/HowTo");
  player().input().FeedBack();
  Frames(1);
  EXPECT_EQ(game().activeMenu, "mAbout");
  EXPECT_EQ(LabelAt("mHowTo2/Text3")->text, "Tap to start");
  ASSERT_EQ(ChooseLevel(game(), 1, 2, 1, HowTo::Show), "");
  Click("mHowTo/Continue");
  player().input().FeedBack();
  Frames(1);
  EXPECT_EQ(game().activeMenu, "mHowTo2");
  Click("mHowTo2/Continue");
  Frames(2);
  EXPECT_EQ(game().state, StatePlay);
}

TEST_F(ReturningTest, VibrationIsOfferedOnlyWhereSomethingVibratesAndStoredUnderItsOwnKey) {
  StartGame();
  SkipIntro();
  Click("mMain/Settings");
  EXPECT_FALSE(Item("mSettings/Vibration")->activeSelf());
  EXPECT_FALSE(Item("mSettings/VibrationVal")->activeSelf());

  auto haptics = std::make_unique<engine::RecordingHaptics>(true);
  engine::RecordingHaptics& buzzes = *haptics;
  StartGame({.haptics = std::move(haptics)});
  SkipIntro();
  Click("mMain/Settings");
  ASSERT_TRUE(Item("mSettings/VibrationVal")->activeSelf());
  EXPECT_EQ(LabelAt("mSettings/VibrationVal")->text, "On");
  EXPECT_FALSE(player().store().HasKey("vb"));  // nothing written for a setting never touched
  Click("mSettings/VibrationVal");
  EXPECT_EQ(LabelAt("mSettings/VibrationVal")->text, "Off");
  EXPECT_EQ(player().store().GetInt("vb"), 0);
  EXPECT_TRUE(buzzes.buzzes().empty());
  Click("mSettings/VibrationVal");
  EXPECT_EQ(player().store().GetInt("vb"), 1);
  EXPECT_EQ(buzzes.buzzes().size(), 1u);  // turned on, it answers
  // The design's own settings keep their keys and values.
  EXPECT_EQ(player().store().GetInt("ss"), 2);
  EXPECT_FALSE(player().store().HasKey("sy"));
}

TEST_F(ReturningTest, BestResultsCountTheLevelsWonAndTheirPoints) {
  struct Case {
    std::vector<SavedResult> saved;
    const char* line;
    float y;  // where it stands, in fractions of the menu
  };
  std::vector<SavedResult> nine;
  for (int l = 1; l <= 4; ++l) nine.push_back({3, 4, l, 10 * l});
  for (int l = 1; l <= 4; ++l) nine.push_back({3, 5, l, 100 + l});
  nine.push_back({9, 8, 4, 1});
  const Case cases[] = {
      {{}, "Levels won: 0/241   Points: 0", 0.675f},
      {{{1, 2, 1, 50}, {9, 8, 4, 70}, {2, 3, 2, -5}}, "Levels won: 2/241   Points: 120", 0.515f},
      {nine, "Levels won: 9/241   Points: 511", 0.731f},  // a full list: under the title
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    StartGame({.store = StoreWith(c.saved)});
    SkipIntro();
    Click("mMain/Scores");
    engine::Object* line = Item("mScores/Statistics");
    EXPECT_EQ(line->Get<engine::Label>()->text, c.line);
    const engine::Rect at = game().MenuPos(0, c.y, 1, 1);
    EXPECT_NEAR(line->ScreenPosition().y, at.y, 0.5f);
  }
}

}  // namespace
}  // namespace quorila::testing
