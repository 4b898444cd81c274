// The status bar: its lines, the play time, the total counting up and the latest score's flash
// and place beside the total.
#include <gtest/gtest.h>

#include "board/play_fixture.h"

namespace quorila::testing {
namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kOrange{1, 0.6f, 0.20392157f, 1};

class StatusBarTest : public PlayTest {
 protected:
  // A scoring as the resolution leaves it: the total and the latest score jump, the display
  // still shows the old total.
  void Scored(int total, int latest) {
    game().game_scoresTotal = total;
    game().game_scores = latest;
    game().state_scores = 0;
    game().StateText();
  }
  engine::Label& Total() { return *game().txtScoresTotal; }
  engine::Label& Latest() { return *game().txtScores; }
  void ExpectColor(engine::Color got, engine::Color want) {
    EXPECT_FLOAT_EQ(got.r, want.r);
    EXPECT_FLOAT_EQ(got.g, want.g);
    EXPECT_FLOAT_EQ(got.b, want.b);
    EXPECT_FLOAT_EQ(got.a, want.a);
  }
};

TEST_F(StatusBarTest, ALevelStartsWithClearedLines) {
  Play(2, 5, 2);
  EXPECT_EQ(Total().text, "0");
  EXPECT_EQ(Latest().text, "");
  EXPECT_EQ(game().txtTime->text, "0:00");
  EXPECT_EQ(game().txtLevel->text, "Level: 2/4");
  EXPECT_EQ(game().txtColors->text, "Colors: 0/5");
  EXPECT_EQ(game().txtSteps->text, "Steps: 0/0");
}

TEST_F(StatusBarTest, TheLinesShowTheCounters) {
  Play(2, 5, 2);
  game().game_colors = 1;
  game().game_steps = 2;
  game().game_stepsTotal = 4;
  game().StateText();
  EXPECT_EQ(game().txtLevel->text, "Level: 2/4");
  EXPECT_EQ(game().txtColors->text, "Colors: 1/5");
  EXPECT_EQ(game().txtSteps->text, "Steps: 2/4");
  // Pack 1 has two levels of two colours; the total is left to the count-up once it is not 0.
  game().game_pack = 1;
  game().game_colorsTotal = 2;
  game().game_level = 1;
  Total().text = "17";
  game().game_scoresTotal = 40;
  game().game_scores = 0;
  game().StateText();
  EXPECT_EQ(game().txtLevel->text, "Level: 1/2");
  EXPECT_EQ(Total().text, "17");
  EXPECT_EQ(Latest().text, "") << "no points, no label";
}

TEST_F(StatusBarTest, ThePlayTimeReadsInMinutesOrHours) {
  Play(1, 2, 1);
  struct Case {
    float seconds;
    const char* text;
  };
  const Case cases[] = {
      {0, "0:00"},           {7, "0:07"},         {59.9f, "0:59"},   {60, "1:00"},
      {754, "12:34"},        {3599, "59:59"},     {3600, "1:00:00"}, {7509, "2:05:09"},
      {86399, "23:59:59"},   {86405, "24:00:05"},  // whole hours go on past a day
      {360000, "100:00:00"},
  };
  for (const Case& c : cases) {
    game().game_timeTotal = c.seconds;
    game().StateTime();
    EXPECT_EQ(game().txtTime->text, c.text) << c.seconds;
  }
}

TEST_F(StatusBarTest, TheTotalCountsUpAtAHundredPointsASecond) {
  Play(1, 2, 1);
  game().state_scoresTotal = 40;
  Total().text = "40";
  Scored(61, 21);
  Frames(1, 0.05f);
  EXPECT_FLOAT_EQ(game().state_scoresTotal, 45);
  EXPECT_EQ(Total().text, "45");
  Frames(1, 0.0125f);
  EXPECT_EQ(Total().text, "46") << "the whole part of 46.25";
  Frames(20, 0.05f);
  EXPECT_EQ(game().state_scoresTotal, 61) << "never above the total";
  EXPECT_EQ(Total().text, "61");
  // A long frame shows the final total at once.
  Scored(82, 21);
  Frames(1, 1.0f);
  EXPECT_EQ(Total().text, "82");
}

TEST_F(StatusBarTest, TheLatestScoreFlashesFromWhiteToOrangeInAQuarterSecond) {
  Play(1, 2, 1);
  Scored(21, 21);
  EXPECT_EQ(Latest().text, "+21");
  Frames(1, 0.125f);
  EXPECT_FLOAT_EQ(game().state_scores, -0.5f);
  ExpectColor(Latest().color, {1, 0.8f, 0.6019608f, 1});  // half way
  Frames(1, 0.125f);
  EXPECT_EQ(game().state_scores, 21);
  ExpectColor(Latest().color, kOrange);
  // It stays orange with the same number until the next scoring.
  Latest().color = kWhite;
  Frames(10);
  ExpectColor(Latest().color, kWhite);
  // A new flash starts white-ish even when the number repeats.
  Scored(42, 21);
  Frames(1, 0.01f);
  EXPECT_FLOAT_EQ(Latest().color->g, 1 - 0.4f * 0.04f);
}

TEST_F(StatusBarTest, AScoringOfNothingStartsNoFlash) {
  Play(1, 2, 1);
  Latest().color = kWhite;
  Scored(0, 0);
  Frames(5);
  EXPECT_EQ(Latest().text, "");
  ExpectColor(Latest().color, kWhite);
}

TEST_F(StatusBarTest, EndingTheAnimationsShowsTheirLastFrames) {
  Play(1, 2, 1);
  Scored(61, 21);
  Frames(1, 0.01f);
  game().StateScores(true);
  EXPECT_EQ(Total().text, "61");
  EXPECT_EQ(game().state_scores, 21);
  ExpectColor(Latest().color, kOrange);
}

// Worked out for pack 1 on the fixture's 1080 x 1920 screen: the bar is the whole width and
// 0.14 x 1920 = 268.8 high, from y = 1651.2; the total stands at (0.135 x 1080,
// 1651.2 + 0.46 x 268.8) = (145.8, 1774.848) in 91-pixel type (0.34 of the bar), the latest
// score in 59-pixel type (0.22). Both are Inter SemiBold, 2816 units to the em: '9' advances
// 1825 units, '1' 1354 and '0' 1878, with no kerning between digits, and a line is
// 2728 + 680 units high. So "99" is 3650 x 91 / 2816 = 117.951 pixels wide and "100"
// 5110 x 91 / 2816 = 165.131; the latest score stands 0.3 x 59 = 17.7 pixels right of the
// total's end, and (91 - 59) x (2 - 3408 / 2816) = 25.273 pixels above its reference point.
TEST_F(StatusBarTest, TheLatestScoreStandsJustRightOfTheTotal) {
  Play(1, 2, 1);
  game().state_scoresTotal = 99;
  Total().text = "99";
  Scored(100, 1);
  Frames(1, 0.001f);
  ASSERT_EQ(Total().text, "99");
  ASSERT_EQ(Total().fontSize, 91);
  ASSERT_EQ(Latest().fontSize, 59);
  const engine::Vec2 narrow = Latest().object().ScreenPosition();
  EXPECT_NEAR(narrow.x, 145.8f + 117.951f + 17.7f, 0.01f);
  EXPECT_NEAR(narrow.y, 1774.848f + 25.273f, 0.01f);
  EXPECT_NEAR(Latest().object().Size().x, 1080, 0.01f) << "as wide as the bar";
  EXPECT_NEAR(Latest().object().Size().y, 268.8f, 0.01f) << "as high as the bar";
  Frames(1, 0.1f);
  ASSERT_EQ(Total().text, "100");
  const engine::Vec2 wide = Latest().object().ScreenPosition();
  EXPECT_NEAR(wide.x, 145.8f + 165.131f + 17.7f, 0.01f) << "moved right as the total grew";
  EXPECT_NEAR(wide.y, narrow.y, 1e-3f);
}

}  // namespace
}  // namespace quorila::testing
