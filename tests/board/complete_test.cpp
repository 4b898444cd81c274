// Completing a level: the level-complete screen's values and buttons, and the saved best.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "board/play_fixture.h"
#include "game/palette.h"
#include "printers.h"

namespace quorila::testing {
namespace {

class CompleteTest : public PlayTest {
 protected:
  engine::Vec2 At(float x, float y) {
    engine::Rect r = game().MenuPos(x, y, 1, 1);
    return {r.x, r.y};
  }
  void ExpectAt(engine::Object* o, float x, float y) {
    engine::Vec2 want = At(x, y), got = o->ScreenPosition();
    EXPECT_NEAR(got.x, want.x, 0.01) << o->name();
    EXPECT_NEAR(got.y, want.y, 0.01) << o->name();
  }
  void Win(int total, int steps = 9) {
    game().state = StatePlay;
    game().game_scoresTotal = total;
    game().game_stepsTotal = steps;
    game().LevelOk();
  }
  engine::KeyValueStore& store() { return player().store(); }
};

TEST_F(CompleteTest, TheScreenOffersTheNextLevelWhenThereIsOne) {
  struct Case {
    int pack, colors, level;
    bool next;
  };
  const Case cases[] = {
      {1, 4, 2, true},   // not the last of its colour count
      {3, 7, 4, true},   // the last of seven colours: level 1 of eight follows
      {1, 2, 2, true},   // pack 1 has two levels of two colours
      {1, 8, 4, false},  // the last level of the pack
      {9, 8, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pack << " " << c.colors << " " << c.level);
    Play(c.pack, c.colors, c.level);
    Win(120);
    engine::Object* next = Item("mLevelComplete/Next");
    EXPECT_EQ(next->activeSelf(), c.next);
    if (c.next) ExpectAt(next, 0.5f, 0.35f);
    ExpectAt(Item("mLevelComplete/Replay"), 0.5f, c.next ? 0.25f : 0.35f);
    ExpectAt(Item("mLevelComplete/Menu"), 0.5f, c.next ? 0.15f : 0.25f);
    EXPECT_EQ(LabelAt("mLevelComplete/Replay")->fontSize,
              static_cast<int>(game().scrMenu.height * 0.06f));
  }
}

TEST_F(CompleteTest, TheScreenShowsPointsTimeAndStepsAndPlayStops) {
  Play(2, 3, 1);
  game().game_timeTotal = 127.5f;
  game().StateTime();
  game().state_scoresTotal = 100;
  Win(230, 17);
  EXPECT_EQ(game().state, StateIdle);
  EXPECT_EQ(game().activeMenu, "mLevelComplete");
  EXPECT_TRUE(Item("mLevelComplete")->activeInHierarchy());
  EXPECT_EQ(game().state_scoresTotal, 230) << "the count-up ended at once";
  EXPECT_EQ(game().txtScoresTotal->text, "230");
  struct Row {
    const char* path;
    float y;
    const char* caption;
    const char* text;
  };
  // The turns are captioned with the status bar's word for them.
  ASSERT_EQ(game().txtSteps->text->rfind("Steps: ", 0), 0u) << game().txtSteps->text;
  for (const Row& r : {Row{"mLevelComplete/Scores", 0.69f, "Points", "230"},
                       Row{"mLevelComplete/Time", 0.61f, "Time", "2:07"},
                       Row{"mLevelComplete/Steps", 0.53f, "Steps", "17"}}) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(LabelAt(r.path)->text, r.caption);
    engine::Object* val = Item(std::string(r.path) + "/Val");
    EXPECT_EQ(val->Get<engine::Label>()->text, r.text);
    EXPECT_EQ(val->Get<engine::Label>()->fontSize,
              static_cast<int>(game().scrMenu.height * 0.047f));
    EXPECT_EQ(val->rectTransform().pivot.x, 0);
    ExpectAt(val, 0.56f, r.y);
  }
  // The clock stays where the win left it.
  Frames(30);
  EXPECT_EQ(game().game_timeTotal, 127.5f);
}

TEST_F(CompleteTest, OnlyAStrictlyBetterTotalIsSavedWithItsTime) {
  Play(3, 5, 2);
  const std::string s = "p2c3l1s", t = "p2c3l1t";
  const auto now = static_cast<int32_t>(kTestNow);

  Win(0);
  EXPECT_FALSE(store().HasKey(s)) << "0 points is no result";
  EXPECT_FALSE(store().HasKey(t));

  Win(120);
  EXPECT_EQ(store().GetInt(s), 120);
  EXPECT_EQ(store().GetInt(t), now);
  EXPECT_EQ(game().saved_levels[2][3][1], (IntList{120, now}));

  clock().Set(kTestNow + 3600.75);
  Win(120);
  EXPECT_EQ(store().GetInt(s), 120);
  EXPECT_EQ(store().GetInt(t), now) << "an equal total keeps the old time";

  Win(121);
  EXPECT_EQ(store().GetInt(s), 121);
  EXPECT_EQ(store().GetInt(t), now + 3600) << "truncated to whole seconds";
  EXPECT_EQ(game().saved_levels[2][3][1], (IntList{121, now + 3600}));
}

TEST_F(CompleteTest, ATimeStampPastTheIntRangeKeepsTheLargestValue) {
  Play(1, 2, 1);
  const double max = std::numeric_limits<int32_t>::max();
  int total = 10;
  for (double utc : {max + 1, max + 4294967296.0 + 5, 1e300}) {
    SCOPED_TRACE(utc);
    clock().Set(utc);
    Win(++total);
    EXPECT_EQ(store().GetInt("p0c0l0t"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(game().saved_levels[0][0][0][1], std::numeric_limits<int32_t>::max());
  }
}

// The screen and its state change at once; only its drawing comes in, so the winning match is
// seen through it, and its buttons answer from the first frame.
TEST_F(CompleteTest, TheScreenFadesInWhileItsButtonsAnswerAtOnce) {
  Play(1, 4, 1);
  Win(120);
  EXPECT_EQ(game().state, StateIdle);
  EXPECT_EQ(game().activeMenu, "mLevelComplete");
  engine::Image& backdrop = *Item("mLevelComplete/Backdrop")->Get<engine::Image>();
  engine::Label& title = *LabelAt("mLevelComplete/LevelComplete");
  EXPECT_EQ(backdrop.color->a, 0);
  EXPECT_EQ(title.color->a, 0);
  Frames(6);  // a tenth of a second: part-way
  EXPECT_GT(backdrop.color->a, 0);
  EXPECT_LT(backdrop.color->a, 0.82f * 0.5f);
  Frames(30);
  EXPECT_NEAR(backdrop.color->a, 0.82f, 1e-5f);
  EXPECT_EQ(title.color->a, 1);

  // A second win, then a click in its first frame: the fade is restarted from where the
  // screen's looks truly are, and the click is taken.
  Win(130);
  EXPECT_EQ(backdrop.color->a, 0);
  Click("mLevelComplete/Replay");
  EXPECT_EQ(game().activeMenu, "");
  EXPECT_EQ(game().state, StatePlay) << "the replay has begun";
}

// A win that saves a new best says so, with the best it beat; a first win says that too, and a
// win that saves nothing shows the best still to beat.
TEST_F(CompleteTest, TheScreenSaysWhenAWinIsANewBest) {
  struct Case {
    int total;
    const char* line;    // "" hidden
    const char* second;  // "" hidden
  };
  const Case wins[] = {
      {0, "", ""},  // nothing saved, no best yet
      {120, "New best!", "First win of this level"},
      {120, "Best: 120", ""},
      {90, "Best: 120", ""},
      {121, "New best!", "Previous best: 120"},
  };
  Play(1, 4, 1);
  for (const Case& c : wins) {
    SCOPED_TRACE(c.total);
    Win(c.total);
    engine::Object* line = Item("mLevelComplete/Best");
    engine::Object* second = Item("mLevelComplete/BestBefore");
    EXPECT_EQ(line->activeSelf(), *c.line != 0);
    EXPECT_EQ(second->activeSelf(), *c.second != 0);
    if (*c.line) {
      EXPECT_EQ(line->Get<engine::Label>()->text, c.line);
      // A new best stands out; the best that stands is a caption like the others (the screen
      // is still fading in).
      engine::Color shown = line->Get<engine::Label>()->color;
      shown.a = 1;
      EXPECT_EQ(shown, *c.second ? kAccent : kMuted);
    }
    if (*c.second) {
      EXPECT_EQ(second->Get<engine::Label>()->text, c.second);
    }
  }
  // Another game on the same store has set a better best meanwhile: that one stands and shows.
  store().SetInt("p0c2l0s", 500);
  Win(200);
  EXPECT_EQ(Item("mLevelComplete/Best")->Get<engine::Label>()->text, "Best: 500");
  EXPECT_FALSE(Item("mLevelComplete/BestBefore")->activeSelf());
  // Between the steps row and the first button: none of the screen's own items moved.
  ExpectAt(Item("mLevelComplete/Steps/Val"), 0.56f, 0.53f);
  ExpectAt(Item("mLevelComplete/Next"), 0.5f, 0.35f);
  const engine::Rect best = Item("mLevelComplete/BestBefore")->ScreenRect();
  EXPECT_GT(best.y, Item("mLevelComplete/Next")->ScreenRect().y +
                        Item("mLevelComplete/Next")->ScreenRect().height - 1);
}

}  // namespace
}  // namespace quorila::testing
