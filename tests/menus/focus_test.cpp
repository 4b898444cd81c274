// The menus by keys: where the focus starts, where the arrows and Tab take it, and that Enter
// presses the focused button as a click would.
#include <gtest/gtest.h>

#include "fixture.h"
#include "game/choose_level.h"
#include "saved_results.h"

namespace quorila::testing {
namespace {

using engine::Key;

class FocusTest : public GameTest {
 protected:
  void SetUp() override {
    StartGame();
    SkipIntro();
  }
  void Press(Key key) {
    player().input().FeedKey(key);
    Frames(1);
  }
  // The focused button's path under the menu root, "" for none.
  std::string Focused() {
    std::vector<engine::Object*> buttons = game().KeyButtons();
    if (game().keyFocus < 0 || game().keyFocus >= static_cast<int>(buttons.size())) return "";
    return buttons[static_cast<size_t>(game().keyFocus)]->Path().substr(
        std::string("Canvas/Menu/").size());
  }
  bool Outlined() { return player().Find("KeyFocus")->activeSelf(); }
};

TEST_F(FocusTest, TheFirstKeyShowsTheFocusOnTheFirstButton) {
  EXPECT_FALSE(Outlined());
  Press(Key::Return);
  EXPECT_TRUE(Outlined());
  EXPECT_EQ(game().activeMenu, "mMain") << "the first key presses nothing";
  EXPECT_EQ(Focused(), "mMain/Play");
  // The ring lies round the button, drawn at the button's own scale so that its corners
  // follow the button's.
  engine::Rect button = Item("mMain/Play")->ScreenRect();
  engine::Object& ring = *player().Find("KeyFocus")->FindChild("Ring");
  engine::Rect r = ring.ScreenRect();
  EXPECT_LT(r.x, button.x);
  EXPECT_LT(r.y, button.y);
  EXPECT_GT(r.x + r.width, button.x + button.width);
  EXPECT_GT(r.y + r.height, button.y + button.height);
  EXPECT_FLOAT_EQ(ring.Get<engine::Image>()->sliceScale, button.height / 128);
}

TEST_F(FocusTest, ArrowsFollowTheColumnAndTabGoesRound) {
  Press(Key::Down);
  std::vector<std::string> seen;
  for (Key k : {Key::Down, Key::Down, Key::Up, Key::Left, Key::BackTab, Key::Tab}) {
    Press(k);
    seen.push_back(Focused());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"mMain/Scores", "mMain/Settings", "mMain/Scores",
                                            "mMain/Scores", "mMain/Play", "mMain/Scores"}));
  Press(Key::BackTab);
  Press(Key::BackTab);
  EXPECT_EQ(Focused(), "mMain/Privacy") << "back from the first is the last";
}

TEST_F(FocusTest, EnterPressesTheFocusedButtonAndANewScreenStartsAtItsFirst) {
  Press(Key::Down);
  Press(Key::Down);
  Press(Key::Down);
  ASSERT_EQ(Focused(), "mMain/Settings");
  Press(Key::Space);
  Frames(1);  // the click is delivered with the next frame's clicks
  EXPECT_EQ(game().activeMenu, "mSettings");
  EXPECT_EQ(Focused(), "mSettings/Sound");
  const int sound = game().game_sound;
  Press(Key::Return);
  Frames(1);
  EXPECT_NE(game().game_sound, sound);
  // A click puts the outline away; the next key brings it back where it was.
  player().input().FeedMouseButton(true, {1, 1});
  player().input().FeedMouseButton(false, {1, 1});
  Frames(2);
  EXPECT_FALSE(Outlined());
  Press(Key::Down);
  EXPECT_TRUE(Outlined());
  EXPECT_EQ(Focused(), "mSettings/Sound");
}

// On the levels screen the arrows walk the grid of level buttons.
TEST_F(FocusTest, TheLevelsGridByArrows) {
  game().MenuPlay(1);
  Frames(1);
  Press(Key::Down);
  ASSERT_EQ(Focused(), "mPlayLevels/LevelsItems/Level2_1");
  for (Key k : {Key::Down, Key::Right, Key::Right}) Press(k);
  EXPECT_EQ(Focused(), "mPlayLevels/LevelsItems/Level3_3");
  Press(Key::Return);
  Frames(1);
  EXPECT_EQ(game().game_colorsTotal, 3);
  EXPECT_EQ(game().game_level, 3);
}

// Where no keyboard is known of (a phone), the how-to names no keys until a key or a gamepad
// button has been pressed, and from then on names them on both screens; on a desktop at once.
class KeysLinesTest : public GameTest {};

TEST_F(KeysLinesTest, TheHowToNamesTheKeysOnceOneIsPressed) {
  for (bool desktop : {false, true}) {
    SCOPED_TRACE(desktop ? "desktop" : "phone");
    StartGame({.keys = desktop});
    SkipIntro();
    auto shown = [&] {
      return std::vector<bool>{Item("mHowTo/Keys")->activeSelf(),
                               Item("mHowTo2/Keys")->activeSelf()};
    };
    ASSERT_EQ(ChooseLevel(game(), 1, 2, 1, HowTo::Show), "");
    Frames(1);
    ASSERT_EQ(game().activeMenu, "mHowTo");
    EXPECT_EQ(shown(), std::vector<bool>(2, desktop));
    // A touch is no key.
    player().input().FeedTouch(engine::TouchPhase::Began, {10, 10});
    Frames(1);
    EXPECT_EQ(shown(), std::vector<bool>(2, desktop));
    player().input().FeedKey(Key::Down);
    Frames(1);
    EXPECT_EQ(shown(), std::vector<bool>(2, true));
    EXPECT_EQ(game().activeMenu, "mHowTo") << "the key showed the focus only";
  }
}

// With a result saved, so that the reset can be pressed.
class SettingsFocusTest : public FocusTest {
 protected:
  void SetUp() override {
    StartGame({.store = StoreWith({{1, 2, 1, 40}})});
    SkipIntro();
    game().MenuSettings();
    Frames(1);
    Press(Key::Down);  // shows the focus
  }
};

// A setting's name and its value are one stop, so the arrows walk the column of settings and
// Tab stops once on each.
TEST_F(SettingsFocusTest, EachSettingIsOneStopAndTheArrowsReachTheReset) {
  ASSERT_EQ(Focused(), "mSettings/Sound");
  struct Step {
    Key key;
    const char* to;
  };
  for (Step step : {Step{Key::Down, "mSettings/Reset"},
                    {Key::Down, "mSettings/Symbols"},
                    {Key::Up, "mSettings/Reset"},
                    {Key::Up, "mSettings/Sound"},
                    {Key::Tab, "mSettings/Reset"},
                    {Key::Tab, "mSettings/Symbols"},
                    {Key::Tab, "mSettings/Language"},
                    {Key::Tab, "mSettings/Back"},
                    {Key::Tab, "mSettings/Sound"}}) {
    Press(step.key);
    EXPECT_EQ(Focused(), step.to);
  }
  // The ring stands round the name and its value together.
  engine::Rect ring = player().Find("KeyFocus")->FindChild("Ring")->ScreenRect();
  engine::Rect name = Item("mSettings/Sound")->ScreenRect();
  engine::Rect value = Item("mSettings/SoundVal")->ScreenRect();
  EXPECT_LT(ring.x, name.x);
  EXPECT_GT(ring.x + ring.width, value.x + value.width);
}

// One key must not wipe every result: the question opens on No, Enter there keeps everything,
// and the focus comes back to the reset whichever way the question is left.
TEST_F(SettingsFocusTest, TheResetQuestionOpensOnNoAndLeavesTheFocusOnTheReset) {
  Press(Key::Down);
  ASSERT_EQ(Focused(), "mSettings/Reset");
  for (bool byBackKey : {false, true}) {
    SCOPED_TRACE(byBackKey ? "back key" : "No");
    Press(Key::Return);
    Frames(1);
    ASSERT_EQ(game().activeMenu, "mReset");
    EXPECT_EQ(Focused(), "mReset/No");
    if (byBackKey) {
      player().input().FeedBack();
      Frames(1);
    } else {
      Press(Key::Return);
      Frames(1);
    }
    EXPECT_EQ(game().activeMenu, "mSettings");
    EXPECT_EQ(Focused(), "mSettings/Reset");
    EXPECT_EQ(player().store().GetInt("p0c0l0s", -1), 40);
  }
}

}  // namespace
}  // namespace quorila::testing
