/*
 * Starts a game on a prepared store, works the settings screen and checks what it shows against
 * what the game holds and what the store keeps. A test starts the game before it touches the
 * screen, then opens the screen with MenuSettings where it needs its state brought up to date.
 * Settings change by direct calls, by Click or by Tap, which sends touches through the player's
 * input. The sound is kept under "ss" and the symbols under "sy".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "printers.h"
#include "saved_results.h"

namespace quorila::testing {
namespace {

using engine::Color;

// White is for a setting that is off and for a reset that can be pressed, orange for a setting
// that is on, grey for a reset with nothing to wipe.
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kOrange{1, 0.6f, 0.20392157f, 1};
constexpr Color kGrey{0.60784316f, 0.60784316f, 0.60784316f, 1};

class SettingsScreenTest : public GameTest {
 protected:
  // A sound left out gives the default of 2, while 0 is a stored choice and shows as "Off"; hence
  // the optional instead of a plain number.
  void Start(const std::vector<SavedResult>& results = {}, std::optional<int> sound = {}) {
    StartGame({.store = StoreWith(results, sound)});
    SkipIntro();
  }
  engine::Label& Value() { return *LabelAt("mSettings/SoundVal"); }
  engine::Label& ResetLabel() { return *LabelAt("mSettings/Reset"); }
  bool ResetPressable() { return Item("mSettings/Reset")->Get<engine::Button>()->interactable; }
  // -1 is no volume, so a missing key can't pass for a stored 0.
  int StoredSound() { return player().store().GetInt("ss", -1); }

  // A finger down and up on the middle of a button, as a player would press it.
  void Tap(const std::string& path) {
    engine::Rect r = Item(path)->ScreenRect();
    engine::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    // The press and the release each get a frame of their own, so the game handles the one before
    // the other arrives.
    player().input().FeedTouch(engine::TouchPhase::Began, centre);
    Frames(1);
    player().input().FeedTouch(engine::TouchPhase::Ended, centre);
    Frames(1);
  }
};

TEST_F(SettingsScreenTest, FirstRunShowsTheDefaultVolumeAndNothingToReset) {
  Start();
  game().MenuSettings();
  EXPECT_EQ(game().activeMenu, "mSettings");
  EXPECT_EQ(Value().text, "2");
  EXPECT_EQ(Value().color, kOrange);
  EXPECT_EQ(ResetLabel().color, kGrey);
  EXPECT_FALSE(ResetPressable());
  // The default is in the store by now though no sound button was pressed; the symbols setting
  // differs, and writes nothing until it is pressed.
  EXPECT_EQ(StoredSound(), 2);
}

TEST_F(SettingsScreenTest, SoundTakesAStepOrFoldsToOff) {
  // A val from 0 to 5 is taken as it is, one above 5 turns the sound off, and a negative one of
  // whatever size goes one step up from the present volume: 3 with -5 gives 4, and 5 with -1
  // passes the top and gives 0.
  struct {
    int from, val, to;
  } cases[] = {
      {2, 7, 0}, {2, 3, 3}, {0, -1, 1}, {5, -1, 0}, {4, -1, 5},
      {2, 6, 0}, {4, 0, 0}, {3, -5, 4}, {1, 5, 5},
  };
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " with " + std::to_string(c.val));
    // Sets the starting volume, as all the cases share one game and would otherwise start from the
    // last result.
    game().MenuSound(c.from);
    game().MenuSound(c.val);
    EXPECT_EQ(game().game_sound, c.to);
    EXPECT_EQ(StoredSound(), c.to);
    EXPECT_EQ(Value().text, c.to == 0 ? "Off" : std::to_string(c.to));
    EXPECT_EQ(Value().color, c.to == 0 ? kWhite : kOrange);
  }
}

TEST_F(SettingsScreenTest, EachPressOfTheSoundButtonsIsStored) {
  Start();
  game().MenuSettings();
  // One whole round from the default of 2, so the last press must bring it back to 2.
  const std::vector<std::string> shown = {"3", "4", "5", "Off", "1", "2"};
  for (size_t i = 0; i < shown.size(); ++i) {
    // The caption and the value are both buttons for the same step, pressed in turn here.
    Click(i % 2 ? "mSettings/Sound" : "mSettings/SoundVal");
    EXPECT_EQ(Value().text, shown[i]);
    EXPECT_EQ(StoredSound(), game().game_sound);
  }
  EXPECT_EQ(StoredSound(), 2);
}

TEST_F(SettingsScreenTest, AStoredOffIsShownAsOff) {
  Start({}, 0);
  game().MenuSettings();
  EXPECT_EQ(Value().text, "Off");
  EXPECT_EQ(Value().color, kWhite);
  EXPECT_EQ(StoredSound(), 0);
}

TEST_F(SettingsScreenTest, ValueButtonFitsItsText) {
  Start();
  game().MenuSettings();
  engine::Object& button = *Item("mSettings/SoundVal");
  const float height = button.Size().y;
  EXPECT_NEAR(height, 135, 1e-3f);  // laid out at start-up with a 90-pixel font

  game().MenuSound(0);
  const float offWidth = button.Size().x, offText = Value().preferredWidth();
  game().MenuSound(3);
  const float digitWidth = button.Size().x, digitText = Value().preferredWidth();

  // The button is as wide as its text plus its own height, so the padding is the same 135 for
  // "Off" and for "3".
  EXPECT_NEAR(offWidth, offText + height, 1e-3f);
  EXPECT_NEAR(digitWidth, digitText + height, 1e-3f);
  EXPECT_GT(offWidth, digitWidth);
  EXPECT_NEAR(offWidth - digitWidth, offText - digitText, 1e-3f);
  EXPECT_NEAR(button.Size().y, height, 1e-3f);
}

TEST_F(SettingsScreenTest, ResetIsPressableOnlyWithProgressAndGreysAtOnce) {
  // A volume other than the default, so that a reset which also put the sound back to 2 would
  // show.
  Start({{1, 2, 1, 40}, {3, 4, 2, 75}}, 3);
  game().MenuSettings();
  EXPECT_EQ(ResetLabel().color, kWhite);
  EXPECT_TRUE(ResetPressable());

  Tap("mSettings/Reset");
  Tap("mReset/Yes");
  // Keys count from 0 and colors from 2: the result {1, 2, 1} is p0c0l0s and {3, 4, 2} is p2c2l1s.
  // A wiped score is written as 0; a removed key would read as -1 here.
  EXPECT_EQ(player().store().GetInt("p0c0l0s", -1), 0);
  EXPECT_EQ(player().store().GetInt("p2c2l1s", -1), 0);
  EXPECT_FALSE(game().CheckProgress());
  EXPECT_EQ(ResetLabel().color, kGrey);
  EXPECT_FALSE(ResetPressable());
  EXPECT_EQ(game().activeMenu, "mSettings");
  EXPECT_EQ(game().game_sound, 3);
  EXPECT_EQ(StoredSound(), 3);
  EXPECT_EQ(Value().text, "3");

  // A greyed reset does not take a press, even with a result to wipe.
  player().store().SetInt("p0c0l0s", 9);
  game().saved_levels[0][0][0] = {9, static_cast<int>(kTestNow)};
  Tap("mSettings/Reset");
  EXPECT_EQ(player().store().GetInt("p0c0l0s", -1), 9);
  EXPECT_EQ(game().saved_levels[0][0][0][0], 9);
}

// One stray tap must not wipe every result: the reset asks, and No or the back key leave
// everything as it was.
TEST_F(SettingsScreenTest, ResetAsksFirstAndNoOrBackKeepsEveryResult) {
  Start({{1, 2, 1, 40}});
  game().MenuSettings();
  Tap("mSettings/Reset");
  EXPECT_EQ(game().activeMenu, "mReset");
  EXPECT_EQ(LabelAt("mReset/Confirmation")->text, "Reset all progress?");
  // Asking alone wipes nothing.
  EXPECT_EQ(player().store().GetInt("p0c0l0s", -1), 40);

  Tap("mReset/No");
  EXPECT_EQ(game().activeMenu, "mSettings");
  Tap("mSettings/Reset");
  player().input().FeedBack();
  Frames(1);
  EXPECT_EQ(game().activeMenu, "mSettings");
  EXPECT_EQ(player().store().GetInt("p0c0l0s", -1), 40);
  EXPECT_TRUE(game().CheckProgress());
  EXPECT_TRUE(ResetPressable());
}

TEST_F(SettingsScreenTest, SymbolsAreOffUntilChosenAndEachPressIsStored) {
  Start();
  game().MenuSettings();
  // The same label is read after each press, since its text and color change in place.
  engine::Label& value = *LabelAt("mSettings/SymbolsVal");
  EXPECT_EQ(value.text, "Off");
  EXPECT_EQ(value.color, kWhite);
  EXPECT_FALSE(player().store().HasKey("sy")) << "an untouched setting writes nothing";

  Tap("mSettings/SymbolsVal");
  EXPECT_EQ(game().game_symbols, 1);
  EXPECT_EQ(value.text, "On");
  EXPECT_EQ(value.color, kOrange);
  EXPECT_EQ(player().store().GetInt("sy", -1), 1);
  Tap("mSettings/Symbols");
  EXPECT_EQ(value.text, "Off");
  EXPECT_EQ(player().store().GetInt("sy", -1), 0);
  // Its value button fits its text as the sound's does.
  engine::Object& button = *Item("mSettings/SymbolsVal");
  EXPECT_NEAR(button.Size().x, value.preferredWidth() + button.Size().y, 1e-3f);
  // The sound setting is untouched by it.
  EXPECT_EQ(StoredSound(), 2);
}

TEST_F(SettingsScreenTest, StoredSymbolsAreOnFromTheStart) {
  auto store = StoreWith({});
  // Stored before the game starts, as the store is moved into it on the next line.
  store->SetInt("sy", 1);
  StartGame({.store = std::move(store)});
  SkipIntro();
  EXPECT_EQ(game().game_symbols, 1);
  // The symbol layers must be opaque already, before the settings or a how-to screen has been
  // opened.
  for (const char* layer : {"mHowTo/Img1/Symbols", "mHowTo/Img2/Symbols", "mHowTo2/Img1/Symbols"})
    EXPECT_EQ(Item(layer)->Get<engine::Image>()->color->a, 1) << layer;
  game().MenuSettings();
  EXPECT_EQ(LabelAt("mSettings/SymbolsVal")->text, "On");
}

TEST_F(SettingsScreenTest, ProgressMadeAfterAVisitShowsOnTheNext) {
  Start();
  game().MenuSettings();
  EXPECT_FALSE(ResetPressable());
  game().saved_levels[0][0][0] = {40, static_cast<int>(kTestNow)};  // a level won since
  // The button keeps the state of the last visit; only the next MenuSettings looks at the progress
  // again.
  EXPECT_FALSE(ResetPressable());
  game().MenuSettings();
  EXPECT_TRUE(ResetPressable());
  EXPECT_EQ(ResetLabel().color, kWhite);
}

}  // namespace
}  // namespace quorila::testing
