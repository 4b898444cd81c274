/*
 * Checks the two screens for choosing a level: the list of packs and the levels of one pack. Tests
 * put saved results into the store, open a screen through MenuPlay and press buttons to see which
 * pack, colour count and level each would start. A pack or colour row resumes at its first level
 * without a positive score, or at the top when all are done. Until some level has been completed,
 * a choice leads to the how-to screens instead of straight into play.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "printers.h"
#include "saved_results.h"

namespace quorila::testing {
namespace {

// What a press selected. The defaulted comparison lets a whole choice be checked at once, and all
// zeros mean that nothing was chosen.
struct Choice {
  int pack, colors, level;
  friend bool operator==(const Choice&, const Choice&) = default;
};

// Found by GoogleTest through argument-dependent lookup, so it has to stay in the same namespace
// as Choice.
void PrintTo(const Choice& c, std::ostream* os) {
  *os << "pack " << c.pack << ", " << c.colors << " colors, level " << c.level;
}

class PlayMenuTest : public GameTest {
 protected:
  // The results must be in the store before the game starts, as they are read from there.
  void Start(const std::vector<SavedResult>& results = {}) {
    StartGame({.store = StoreWith(results)});
    SkipIntro();
  }

  std::string Text(const std::string& path) { return LabelAt(path)->text; }

  // Runs a button's handlers as a press would, without a frame, so that what the handler chose
  // is seen before the next frame acts on it.
  Choice Press(const std::string& path) {
    engine::Object* o = Item(path);
    EXPECT_NE(o, nullptr) << path;
    // EXPECT_NE does not stop the function, and ASSERT cannot be used in one that returns a value,
    // so a missing button is left here before it is dereferenced.
    if (!o) return {};
    // Each press is made on the button's own screen with nothing in play, as a finger finds
    // it, even after an earlier press has started a level.
    game().state = StateIdle;
    // The screen is the part before the first slash: "mPlayLevels/LevelsItems/Level4_3" gives
    // "mPlayLevels".
    game().MenuSelect(path.substr(0, path.find('/')));
    // Cleared so that a handler that sets nothing cannot pass with the values of an earlier press.
    game().game_pack = game().game_colorsTotal = game().game_level = 0;
    o->Get<engine::Button>()->Click();
    return {game().game_pack, game().game_colorsTotal, game().game_level};
  }

  // The level buttons under the holder, by name, once destroyed ones are gone.
  std::vector<std::string> LevelButtons() {
    std::vector<std::string> names;
    engine::Object& items = *Item("mPlayLevels/LevelsItems");
    for (size_t i = 0; i < items.childCount(); ++i) names.push_back(items.child(i).name());
    return names;
  }
};

TEST_F(PlayMenuTest, FirstRunShowsNoProgressAndEveryPackStartsAtTheTop) {
  Start();
  game().MenuPlay(MenuPlayPacks);
  EXPECT_EQ(game().activeMenu, "mPlayPacks");
  for (int n = 1; n <= 9; ++n) {
    SCOPED_TRACE(n);
    const std::string s = std::to_string(n);
    EXPECT_EQ(Text("mPlayPacks/PackComplete" + s), "0");
    // The first pack has two levels of two colours and three of three, the others three and four;
    // with four levels for each of the five higher counts that makes 25 and 27.
    EXPECT_EQ(Text("mPlayPacks/PackTotal" + s), n == 1 ? "/25" : "/27");
    // The board's width grows by two per pack, 2 * 1 + 3 = 5 for the first, while its height comes
    // from the packs table.
    EXPECT_EQ(Text("mPlayPacks/PackName" + s),
              std::to_string(2 * n + 3) + "x" + std::to_string(game().packs[n - 1][1]) + " board");
    EXPECT_EQ(Press("mPlayPacks/PackComplete" + s), (Choice{n, 2, 1}));
    EXPECT_EQ(game().activeMenu, "mHowTo");
    EXPECT_EQ(game().state, StateIdle);
    game().MenuSelect("mPlayPacks");
    EXPECT_EQ(Press("mPlayPacks/PackTotal" + s), (Choice{n, 2, 1}));
    game().MenuSelect("mPlayPacks");
  }
  EXPECT_EQ(Text("mPlayPacks/PackName1"), "5x7 board");
  // MenuPlay takes either MenuPlayPacks for the list or a pack number, counted from 1, for that
  // pack's levels.
  game().MenuPlay(1);
  EXPECT_EQ(Text("mPlayLevels/Levels"), "5x7 board");
  EXPECT_EQ(game().activeMenu, "mPlayLevels");
}

TEST_F(PlayMenuTest, PackNameOpensItsLevels) {
  Start();
  game().MenuPlay(MenuPlayPacks);
  Item("mPlayPacks/PackName4")->Get<engine::Button>()->Click();
  EXPECT_EQ(game().activeMenu, "mPlayLevels");
  EXPECT_EQ(Text("mPlayLevels/Levels"), "11x15 board");
  // The row buttons know the pack only from the screen opened before, so this also shows that pack
  // 4 was carried over.
  EXPECT_EQ(Press("mPlayLevels/LevelButton6"), (Choice{4, 6, 1}));
}

TEST_F(PlayMenuTest, PackRowsStandInAColumnWithTheTotalAfterTheCount) {
  Start();
  game().MenuPlay(MenuPlayPacks);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const std::string s = std::to_string(i + 1);
    // The first row stands at 0.69 * 1920 = 1324.8 and the ninth at 0.05 * 1920 = 96.
    const float y = 1920 * (0.69f - 0.08f * static_cast<float>(i));
    engine::Object& name = *Item("mPlayPacks/PackName" + s);
    engine::Object& count = *Item("mPlayPacks/PackComplete" + s);
    engine::Object& total = *Item("mPlayPacks/PackTotal" + s);
    EXPECT_NEAR(name.ScreenRect().x + name.ScreenRect().width, 0.6f * 1080, 0.01f);
    EXPECT_NEAR(name.ScreenPosition().y, y, 0.01f);
    EXPECT_NEAR(count.ScreenRect().x, 0.65f * 1080, 0.01f);
    EXPECT_NEAR(count.ScreenPosition().y, y, 0.01f);
    // The total starts exactly where the measured count ends, so "0" and "/25" read as one text. A
    // change of the count therefore has to move the total as well.
    const float p = count.GetInChildren<engine::Label>()->preferredWidth();
    EXPECT_NEAR(total.ScreenRect().x, 0.65f * 1080 + p, 0.01f);
    EXPECT_NEAR(total.ScreenPosition().y, y, 0.01f);
    EXPECT_EQ(count.GetInChildren<engine::Label>()->fontSize, 90);
    EXPECT_EQ(count.GetInChildren<engine::Label>()->color,
              (engine::Color{1, 0.6f, 0.20392157f, 1}));
    EXPECT_EQ(total.GetInChildren<engine::Label>()->color, (engine::Color{1, 1, 1, 1}));
  }
}

TEST_F(PlayMenuTest, OneCompletedLevelMovesTheResumePointOn) {
  // A saved result lists pack, colours, level and score.
  Start({{1, 2, 1, 40}});
  game().MenuPlay(MenuPlayPacks);
  EXPECT_EQ(Text("mPlayPacks/PackComplete1"), "1");
  EXPECT_EQ(Text("mPlayPacks/PackTotal1"), "/25");
  EXPECT_EQ(Text("mPlayPacks/PackComplete2"), "0");
  EXPECT_EQ(Press("mPlayPacks/PackComplete1"), (Choice{1, 2, 2}));
  // With progress, a choice starts play at once.
  EXPECT_EQ(game().activeMenu, "");
  EXPECT_FALSE(game().goMenu->activeSelf());
  // Still StateCreate because Press runs no frame; the board is built later.
  EXPECT_EQ(game().state, StateCreate);

  game().MenuPlay(MenuPlayPacks);
  EXPECT_EQ(Press("mPlayPacks/PackTotal1"), (Choice{1, 2, 2}));
  EXPECT_EQ(Press("mPlayPacks/PackTotal2"), (Choice{2, 2, 1}));

  game().MenuPlay(1);
  // The row of two colours resumes at level 2, while the row of three has no result and starts at
  // 1.
  EXPECT_EQ(Press("mPlayLevels/LevelButton2"), (Choice{1, 2, 2}));
  EXPECT_EQ(Press("mPlayLevels/LevelButton3"), (Choice{1, 3, 1}));
  EXPECT_EQ(Item("mPlayLevels/LevelsItems/Level2_1")->Get<engine::Image>()->picture, "level_done");
  EXPECT_EQ(Item("mPlayLevels/LevelsItems/Level2_2")->Get<engine::Image>()->picture, "level_open");
  EXPECT_EQ(Item("mPlayLevels/LevelsItems/Level3_1")->Get<engine::Image>()->picture, "level_open");
}

TEST_F(PlayMenuTest, AGapInTheCompletedLevelsIsWhereTheyResume) {
  // Pack 2: both lower colour counts done, and levels 1 and 3 of four colours.
  Start({{2, 2, 1, 5},
         {2, 2, 2, 5},
         {2, 2, 3, 5},
         {2, 3, 1, 5},
         {2, 3, 2, 5},
         {2, 3, 3, 5},
         {2, 3, 4, 5},
         {2, 4, 1, 5},
         {2, 4, 3, 5},
         {2, 6, 2, 5}});
  game().MenuPlay(MenuPlayPacks);
  EXPECT_EQ(Text("mPlayPacks/PackComplete2"), "10");
  EXPECT_EQ(Press("mPlayPacks/PackComplete2"), (Choice{2, 4, 2}));
  game().MenuPlay(2);
  EXPECT_EQ(Press("mPlayLevels/LevelButton2"), (Choice{2, 2, 1}));  // all done: from the top
  EXPECT_EQ(Press("mPlayLevels/LevelButton4"), (Choice{2, 4, 2}));
  // Level 2 of six colours is done but level 1 is not, so the row goes back to the first gap and
  // not past the last result.
  EXPECT_EQ(Press("mPlayLevels/LevelButton6"), (Choice{2, 6, 1}));
  // A single level's button ignores progress and replays even a completed level.
  EXPECT_EQ(Press("mPlayLevels/LevelsItems/Level4_3"), (Choice{2, 4, 3}));
}

// A negative score, which the game never writes, is read as none: the pack and its colour row
// both resume on it.
TEST_F(PlayMenuTest, ANegativeScoreCountsAsNotCompleted) {
  Start({{1, 2, 1, -5}});
  game().MenuPlay(MenuPlayPacks);
  EXPECT_EQ(Text("mPlayPacks/PackComplete1"), "0");
  EXPECT_EQ(Press("mPlayPacks/PackComplete1"), (Choice{1, 2, 1}));
  // The how-to screen shows that the negative score does not count as progress here either.
  EXPECT_EQ(game().activeMenu, "mHowTo");
  game().MenuPlay(1);
  EXPECT_EQ(Press("mPlayLevels/LevelButton2"), (Choice{1, 2, 1}));
  EXPECT_EQ(Item("mPlayLevels/LevelsItems/Level2_1")->Get<engine::Image>()->picture, "level_open");
}

TEST_F(PlayMenuTest, AFullyCompletedPackStartsOverAtTheTop) {
  std::vector<SavedResult> all;
  // Levels for each colour count of pack 1, starting at two colours, hence the index c - 2 below.
  // They add up to 25, and the scores built from them are all positive.
  const int counts[] = {2, 3, 4, 4, 4, 4, 4};
  for (int c = 2; c <= 8; ++c)
    for (int l = 1; l <= counts[c - 2]; ++l) all.push_back({1, c, l, 10 * c + l});
  StartGame({.store = StoreWith(all)});
  SkipIntro();
  game().MenuPlay(MenuPlayPacks);
  EXPECT_EQ(Text("mPlayPacks/PackComplete1"), "25");
  EXPECT_EQ(Text("mPlayPacks/PackTotal1"), "/25");
  EXPECT_EQ(Press("mPlayPacks/PackComplete1"), (Choice{1, 2, 1}));
  game().MenuPlay(1);
  for (int c = 2; c <= 8; ++c)
    EXPECT_EQ(Press("mPlayLevels/LevelButton" + std::to_string(c)), (Choice{1, c, 1})) << c;
}

TEST_F(PlayMenuTest, ChoosingBeforeAnyProgressShowsHowToPlayFirst) {
  Start();
  game().MenuPlay(MenuPlayPacks);
  game().MenuPlay(9);
  EXPECT_EQ(Press("mPlayLevels/LevelsItems/Level8_4"), (Choice{9, 8, 4}));
  EXPECT_EQ(game().activeMenu, "mHowTo");
  EXPECT_EQ(game().state, StateIdle);
  // The choice has to outlast both how-to screens; pack, colours and level are checked again at
  // the end.
  Click("mHowTo/Continue");
  EXPECT_EQ(game().activeMenu, "mHowTo2");
  // Called directly and not through a click, so that StateCreate is seen before a frame moves on
  // from it.
  game().MenuPlayStart();
  EXPECT_EQ(game().activeMenu, "");
  EXPECT_FALSE(game().goMenu->activeSelf());
  EXPECT_FALSE(Item("mHowTo2")->activeSelf());
  EXPECT_EQ(game().state, StateCreate);
  EXPECT_EQ(game().game_pack, 9);
  EXPECT_EQ(game().game_colorsTotal, 8);
  EXPECT_EQ(game().game_level, 4);
}

TEST_F(PlayMenuTest, EachColourRowHasItsLevelsInAGrid) {
  Start();
  struct {
    int pack;
    std::vector<int> perRow;
  } cases[] = {{1, {2, 3, 4, 4, 4, 4, 4}}, {2, {3, 4, 4, 4, 4, 4, 4}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pack);
    game().MenuPlay(c.pack);
    // Level buttons of the pack shown before are removed only with the frame, so without it the
    // names would include the old ones.
    Frames(1);
    std::vector<std::string> expected;
    // Row k stands for k + 2 colours, and the expected names run row by row in the order the
    // buttons are created.
    for (int k = 0; k < 7; ++k)
      for (int l = 1; l <= c.perRow[k]; ++l)
        expected.push_back("Level" + std::to_string(k + 2) + "_" + std::to_string(l));
    EXPECT_EQ(LevelButtons(), expected);

    for (int k = 0; k < 7; ++k) {
      SCOPED_TRACE(k);
      engine::Object& row = *Item("mPlayLevels/LevelButton" + std::to_string(k + 2));
      EXPECT_EQ(Text("mPlayLevels/LevelButton" + std::to_string(k + 2)),
                std::to_string(k + 2) + " colors");
      EXPECT_NEAR(row.ScreenRect().x + row.ScreenRect().width, 0.36f * 1080, 0.01f);
      EXPECT_NEAR(row.ScreenPosition().y, 1920 * (0.69f - 0.08f * k), 0.01f);
      for (int j = 0; j < c.perRow[k]; ++j) {
        const std::string name = "Level" + std::to_string(k + 2) + "_" + std::to_string(j + 1);
        engine::Object& b = *Item("mPlayLevels/LevelsItems/" + name);
        // For example, Level3_2 has k = 1 and j = 1, which puts it at x = 0.54 * 1080 = 583.2 and
        // y = 0.604 * 1920 = 1159.68.
        EXPECT_NEAR(b.ScreenPosition().x, 1080 * (0.4f + 0.14f * j), 0.01f) << name;
        EXPECT_NEAR(b.ScreenPosition().y, 1920 * (0.684f - 0.08f * k), 0.01f) << name;
        EXPECT_EQ(b.GetInChildren<engine::Label>()->text, std::to_string(j + 1));
        EXPECT_EQ(Press("mPlayLevels/LevelsItems/" + name), (Choice{c.pack, k + 2, j + 1}));
        // With nothing completed the press ended on the how-to screen, so the levels are shown
        // again for the next button.
        game().MenuSelect("mPlayLevels");
      }
    }
  }
}

TEST_F(PlayMenuTest, AnotherPackReplacesTheLevelButtonsAndKeepsTheRows) {
  Start();
  game().MenuPlay(1);
  Frames(1);
  // Raw pointers, to tell later whether the rows are the same objects and not merely new ones with
  // the same names.
  std::vector<engine::Object*> rows;
  for (int c = 2; c <= 8; ++c) rows.push_back(Item("mPlayLevels/LevelButton" + std::to_string(c)));
  const size_t screenChildren = Item("mPlayLevels")->childCount();

  game().MenuPlay(3);
  Frames(1);
  const std::vector<std::string> names = LevelButtons();
  EXPECT_EQ(names.size(), 27u);
  // The set drops duplicates, so 27 distinct names mean that no button of pack 1 was left among
  // them.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 27u);
  EXPECT_EQ(names.front(), "Level2_1");
  EXPECT_EQ(names.back(), "Level8_4");
  EXPECT_EQ(Item("mPlayLevels")->childCount(), screenChildren);
  for (int c = 2; c <= 8; ++c) {
    engine::Object* row = Item("mPlayLevels/LevelButton" + std::to_string(c));
    EXPECT_EQ(row, rows[c - 2]);
    // Opening another pack must replace the row's handler. With one more added on each visit, a
    // press would also run the choice for pack 1.
    EXPECT_EQ(row->Get<engine::Button>()->listenerCount(), 1u);
    EXPECT_EQ(Press("mPlayLevels/LevelButton" + std::to_string(c)), (Choice{3, c, 1}));
    game().MenuSelect("mPlayLevels");
  }
  EXPECT_EQ(Text("mPlayLevels/Levels"), "9x12 board");
  EXPECT_EQ(Press("mPlayLevels/LevelsItems/Level2_3"), (Choice{3, 2, 3}));
}

TEST_F(PlayMenuTest, ASecondPacksScreenCreatesNothingAndRecounts) {
  Start();
  game().MenuPlay(MenuPlayPacks);
  engine::Object& screen = *Item("mPlayPacks");
  // The children are compared by address and in order, so a row that was destroyed and made again
  // would be noticed.
  std::vector<engine::Object*> before;
  for (size_t i = 0; i < screen.childCount(); ++i) before.push_back(&screen.child(i));
  const engine::Rect nameRect = Item("mPlayPacks/PackName1")->ScreenRect();

  // A level won in between, as level completion records it.
  game().saved_levels[0][0][0] = {40, static_cast<int>(kTestNow)};
  game().MenuPlay(MenuPlayPacks);
  Frames(1);
  std::vector<engine::Object*> after;
  for (size_t i = 0; i < screen.childCount(); ++i) after.push_back(&screen.child(i));
  EXPECT_EQ(after, before);
  EXPECT_EQ(Text("mPlayPacks/PackComplete1"), "1");
  // The new count changes neither the place nor the size of the pack's name.
  EXPECT_EQ(Item("mPlayPacks/PackName1")->ScreenRect(), nameRect);
  for (int n = 1; n <= 9; ++n) {
    const std::string s = std::to_string(n);
    for (const char* kind : {"PackName", "PackComplete", "PackTotal"})
      EXPECT_EQ(Item("mPlayPacks/" + std::string(kind) + s)->Get<engine::Button>()->listenerCount(),
                1u)
          << kind << n;
  }
  // The resume point is worked out anew as well: level 1 is now done, so the old button leads to
  // level 2.
  EXPECT_EQ(Press("mPlayPacks/PackTotal1"), (Choice{1, 2, 2}));
}

}  // namespace
}  // namespace quorila::testing
