/*
 * Checks how the menu code switches between screens and how it places text and buttons on them.
 * Positions and font sizes are passed as fractions of the menu rectangle, 1080 x 1920 under the
 * fixture, so the expected pixels can be worked out by hand. The fixture starts a fresh game for
 * each of its tests, which call the menu functions directly and read the results back from the
 * scene objects. One test fills in a bare Game instead, to check the position arithmetic alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "printers.h"

namespace quorila::testing {
namespace {

using engine::Color;
using engine::Vec2;

// Passed as a colour, this leaves the colour set in the scene in place.
constexpr Color kKeep{0, 0, 0, 0};

// Shown() reports screens in this order, so expected lists of several screens must follow it too.
const std::vector<std::string> kScreens = {
    "mMain",  "mPlayPacks",     "mPlayLevels", "mScores", "mSettings", "mAbout",
    "mPause", "mLevelComplete", "mQuit",       "mHowTo",  "mHowTo2"};

class MenuLayoutTest : public GameTest {
 protected:
  void SetUp() override { StartGame(); }  // 1080 x 1920: the menu rectangle is the screen

  // Reads each screen's own flag, not whether its parents are active, so a screen left switched on
  // is still reported while the whole menu is hidden.
  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (const std::string& s : kScreens)
      if (Item(s)->activeSelf()) shown.push_back(s);
    return shown;
  }

  // Every call adds another button under the holder, so two buttons in one test do not share
  // state.
  engine::Object& NewLevelButton() {
    return player().Instantiate(*game().levelButtonPrefab, *Item("mPlayLevels/LevelsItems"));
  }
};

TEST_F(MenuLayoutTest, SelectShowsOneScreenAndRemembersIt) {
  SkipIntro();
  EXPECT_EQ(Shown(), std::vector<std::string>{"mMain"});

  game().MenuSelect("mScores");
  EXPECT_EQ(game().activeMenu, "mScores");
  EXPECT_TRUE(game().goMenu->activeSelf());
  EXPECT_EQ(Shown(), std::vector<std::string>{"mScores"});

  // An empty name hides the menu as a whole as well as the last screen.
  game().MenuSelect("");
  EXPECT_EQ(game().activeMenu, "");
  EXPECT_FALSE(game().goMenu->activeSelf());
  EXPECT_FALSE(Item("mScores")->activeSelf());

  game().MenuSelect("mPause");
  EXPECT_TRUE(game().goMenu->activeSelf());
  EXPECT_EQ(Shown(), std::vector<std::string>{"mPause"});

  // Selecting the screen that is already active must not end with it hidden, as would happen if
  // the old screen were switched off after the new one was switched on.
  game().MenuSelect("mPause");
  EXPECT_EQ(Shown(), std::vector<std::string>{"mPause"});
  EXPECT_TRUE(Item("mPause")->activeInHierarchy());
}

// The switcher turns off the one screen named in activeMenu and does not sweep the others, so code
// that activates a screen by itself has to hide it by itself.
TEST_F(MenuLayoutTest, SelectHidesOnlyTheScreenItRecorded) {
  SkipIntro();
  Item("mAbout")->SetActive(true);  // shown behind the switcher's back
  game().MenuSelect("mScores");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"mScores", "mAbout"}));
}

TEST(MenuPosTest, FractionsOfAMenuRectangleBelowAStrip) {
  Game g;
  g.scrMenu = {0, 420, 1080, 1920};
  // The last two arguments are far edges, not sizes: the width is (1.55 - 0.5) * 1080 = 1134 and
  // the height (1 - 0.77) * 1920 = 441.6. The strip's 420 is added to y only: 420 + 0.77 * 1920 =
  // 1898.4.
  engine::Rect r = g.MenuPos(0.5f, 0.77f, 1.55f, 1);
  EXPECT_FLOAT_EQ(r.x, 540);
  EXPECT_NEAR(r.y, 1898.4f, 1e-3f);
  EXPECT_FLOAT_EQ(r.width, 1134);
  EXPECT_NEAR(r.height, 441.6f, 1e-3f);

  // With the far edge below the near one the height stays positive, (0.77 - 0.5) * 1920 = 518.4,
  // and y still comes from the second argument.
  engine::Rect flipped = g.MenuPos(0.5f, 0.77f, 1.55f, 0.5f);
  EXPECT_FLOAT_EQ(flipped.x, 540);
  EXPECT_NEAR(flipped.y, 1898.4f, 1e-3f);
  EXPECT_NEAR(flipped.height, 518.4f, 1e-3f);
}

TEST_F(MenuLayoutTest, ButtonSizeFollowsTheFontAndTheMeasuredLabel) {
  // The font size is the fraction of the menu height cut to a whole number: 0.06 * 1920 = 115.2
  // gives 115. The button is then 1.5 font sizes high, and half a font size wider than its label.
  game().MenuCreateButton("mMain/Play", 0.5f, 0.6f, 0.06f, "Play on", 0, kKeep);
  engine::Object& button = *Item("mMain/Play");
  engine::Label& label = *LabelAt("mMain/Play");
  EXPECT_EQ(label.fontSize, 115);
  const float measured = label.preferredWidth();
  // Guards the width check below, which a label measuring nothing would pass without showing that
  // the text counts.
  ASSERT_GT(measured, 100);
  // A label 300 pixels wide would give 357.5 x 172.5.
  EXPECT_FLOAT_EQ(button.Size().x, 57.5f + measured);
  EXPECT_FLOAT_EQ(button.Size().y, 172.5f);
  EXPECT_EQ(button.ScreenPosition(), (Vec2{540, 1152}));

  // Plain text follows the same rule: 0.047 * 1920 = 90.24 gives 90, so 45 is added to the width
  // and the height is 135.
  game().MenuCreateText("mAbout/Company", 0.5f, 0.61f, 0.047f, "A puzzle", 0, kKeep);
  engine::Label& text = *LabelAt("mAbout/Company");
  EXPECT_EQ(text.fontSize, 90);
  EXPECT_FLOAT_EQ(Item("mAbout/Company")->Size().x, 45 + text.preferredWidth());
  EXPECT_FLOAT_EQ(Item("mAbout/Company")->Size().y, 135);
}

struct PivotCase {
  int align;
  Vec2 label;
  Vec2 button;
};

// The units digit picks the horizontal pivot (1, 2, 3 for 0, 0.5, 1) and the tens digit the
// vertical one (1, 2, 3 for 0, 0.5, 1); another digit keeps that component, so 39 changes only y.
// Buttons respond to the plain codes 1 to 3 here and keep their pivot for the two-digit ones.
TEST_F(MenuLayoutTest, AlignmentCodesChooseThePivot) {
  // Both start from a pivot that no code would choose, so a kept component shows.
  const Vec2 start{0.25f, 0.75f};
  const PivotCase cases[] = {
      {33, {1, 1}, start},         {21, {0, 0.5f}, start},
      {3, {1, 0.75f}, {1, 0.75f}}, {40, start, start},
      {-1, start, start},          {13, {1, 0}, start},
      {1, {0, 0.75f}, {0, 0.75f}}, {2, {0.5f, 0.75f}, {0.5f, 0.75f}},
      {0, start, start},           {12, {0.5f, 0}, start},
      {-13, start, start},         {39, {0.25f, 1}, start},
  };
  for (const PivotCase& c : cases) {
    SCOPED_TRACE(c.align);
    engine::Object& text = *Item("mAbout/Company");
    // Set again for each case, since the previous one may have left its own pivot behind.
    text.SetPivot(start);
    // The position is 0.3 * 1080 = 324 and 0.4 * 1920 = 768 whatever the pivot.
    game().MenuCreateText("mAbout/Company", 0.3f, 0.4f, 0.037f, "", c.align, kKeep);
    EXPECT_EQ(text.rectTransform().pivot, c.label);
    // The chosen point of the label, not the old one, lands on the position.
    EXPECT_NEAR(text.ScreenPosition().x, 324, 1e-3f);
    EXPECT_NEAR(text.ScreenPosition().y, 768, 1e-3f);

    engine::Object& button = *Item("mMain/Play");
    button.SetPivot(start);
    game().MenuCreateButton("mMain/Play", 0.3f, 0.4f, 0.037f, "", c.align, kKeep);
    EXPECT_EQ(button.rectTransform().pivot, c.button);
    EXPECT_NEAR(button.ScreenPosition().x, 324, 1e-3f);
    EXPECT_NEAR(button.ScreenPosition().y, 768, 1e-3f);
  }
}

// Alpha alone does not decide: opaque black and a blue with zero alpha both replace the scene's
// colour, while a colour whose four channels are all nearly zero counts as not given.
TEST_F(MenuLayoutTest, OnlyAVisibleColourReplacesTheScenesColour) {
  const Color scene{0.2f, 0.4f, 0.6f, 1};
  struct {
    Color given;
    bool kept;
  } cases[] = {
      {{0, 0, 0, 0}, true},
      {{0.000001f, 0.000001f, 0.000001f, 0.000001f}, true},
      {{0, 0, 0, 1}, false},
      {{0, 0, 0.5f, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given.a);
    const Color expected = c.kept ? scene : c.given;
    // Restored before each call, because a replaced colour would otherwise carry over into the
    // next case.
    LabelAt("mAbout/Company")->color = scene;
    game().MenuCreateText("mAbout/Company", 0.5f, 0.61f, 0.037f, "", 0, c.given);
    EXPECT_EQ(LabelAt("mAbout/Company")->color, expected);

    LabelAt("mMain/Play")->color = scene;
    game().MenuCreateButton("mMain/Play", 0.5f, 0.6f, 0.06f, "", 0, c.given);
    EXPECT_EQ(LabelAt("mMain/Play")->color, expected);
  }
}

TEST_F(MenuLayoutTest, EmptyTextKeepsTheScenesTextExceptOnLevelButtons) {
  const std::string company = LabelAt("mAbout/Company")->text;
  const std::string play = LabelAt("mMain/Play")->text;
  const std::string back = LabelAt("mScores/Back")->text;
  // Without these the checks for kept text could pass on labels that were empty from the start.
  ASSERT_FALSE(company.empty());
  ASSERT_FALSE(play.empty());
  ASSERT_FALSE(back.empty());

  game().MenuCreateText("mAbout/Company", 0.5f, 0.61f, 0.037f, "", 0, kKeep);
  game().MenuCreateButton("mMain/Play", 0.5f, 0.6f, 0.06f, "", 0, kKeep);
  game().MenuCreateIconButton("mScores/Back", 0.02f, 0.921f, 0.047f, "");
  EXPECT_EQ(LabelAt("mAbout/Company")->text, company);
  EXPECT_EQ(LabelAt("mMain/Play")->text, play);
  EXPECT_EQ(LabelAt("mScores/Back")->text, back);

  game().MenuCreateText("mAbout/Company", 0.5f, 0.61f, 0.037f, "New", 0, kKeep);
  game().MenuCreateButton("mMain/Play", 0.5f, 0.6f, 0.06f, "Go", 0, kKeep);
  game().MenuCreateIconButton("mScores/Back", 0.02f, 0.921f, 0.047f, "Return");
  EXPECT_EQ(LabelAt("mAbout/Company")->text, "New");
  EXPECT_EQ(LabelAt("mMain/Play")->text, "Go");
  EXPECT_EQ(LabelAt("mScores/Back")->text, "Return");

  engine::Object& level = NewLevelButton();
  game().MenuCreateLevelButton(&level, 0.4f, 0.684f, 0.037f, "3", 0);
  EXPECT_EQ(level.GetInChildren<engine::Label>()->text, "3");
  // A level button takes the empty string literally, so the earlier "3" must not survive.
  game().MenuCreateLevelButton(&level, 0.4f, 0.684f, 0.037f, "", 0);
  EXPECT_EQ(level.GetInChildren<engine::Label>()->text, "");
}

TEST_F(MenuLayoutTest, LevelButtonIsASquareWithThePictureOfItsState) {
  engine::Object& open = NewLevelButton();
  const std::string templatePicture = open.Get<engine::Image>()->picture;
  // The font is 0.037 * 1920 = 71.04, cut to 71, and the side is 2.2 * 71 = 156.2 whatever the
  // label's width. The last argument, 0 here, keeps the prefab's picture; 1 below swaps in the
  // sprite for a completed level.
  game().MenuCreateLevelButton(&open, 0.4f, 0.684f, 0.037f, "1", 0);
  EXPECT_EQ(open.GetInChildren<engine::Label>()->fontSize, 71);
  EXPECT_NEAR(open.Size().x, 156.2f, 1e-3f);
  EXPECT_NEAR(open.Size().y, 156.2f, 1e-3f);
  EXPECT_NEAR(open.ScreenPosition().x, 432, 1e-3f);
  EXPECT_NEAR(open.ScreenPosition().y, 1313.28f, 1e-2f);
  EXPECT_EQ(open.Get<engine::Image>()->picture, templatePicture);

  engine::Object& done = NewLevelButton();
  game().MenuCreateLevelButton(&done, 0.54f, 0.684f, 0.037f, "2", 1);
  EXPECT_EQ(done.Get<engine::Image>()->picture, game().levelButtonSprite);
  // If both pictures were the same, the check above would prove nothing.
  EXPECT_NE(game().levelButtonSprite, templatePicture);
}

TEST_F(MenuLayoutTest, IconButtonLeavesRoomForItsIcon) {
  engine::Object& back = *Item("mScores/Back");
  engine::Label& label = *LabelAt("mScores/Back");
  const Color colour = label.color;
  const Vec2 pivot = back.rectTransform().pivot;
  // With a font of 90 the height is 1.3 * 90 = 117. The width is a square of that height for the
  // icon, then the label, then half a font size, 45, of which 22.5 lies to the right of the label.
  game().MenuCreateIconButton("mScores/Back", 0.02f, 0.921f, 0.047f, "");

  EXPECT_EQ(label.fontSize, 90);
  EXPECT_NEAR(back.Size().y, 117, 1e-3f);
  EXPECT_NEAR(back.Size().x, 117 + label.preferredWidth() + 45, 1e-3f);
  engine::Rect outer = back.ScreenRect();
  engine::Rect inner = label.object().ScreenRect();
  EXPECT_NEAR(outer.x + outer.width - (inner.x + inner.width), 22.5f, 1e-3f);
  // This call takes neither a colour nor an alignment, so both must stay as the scene has them.
  EXPECT_EQ(label.color, colour);
  EXPECT_EQ(back.rectTransform().pivot, pivot);
  EXPECT_NEAR(back.ScreenPosition().x, 21.6f, 1e-3f);
  EXPECT_NEAR(back.ScreenPosition().y, 1768.32f, 1e-2f);

  // Laid out again, the label's margin is set, not added to.
  game().MenuCreateIconButton("mScores/Back", 0.02f, 0.921f, 0.047f, "");
  inner = label.object().ScreenRect();
  outer = back.ScreenRect();
  EXPECT_NEAR(outer.x + outer.width - (inner.x + inner.width), 22.5f, 1e-3f);
}

}  // namespace
}  // namespace quorila::testing
