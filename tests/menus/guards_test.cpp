// The operations that change screens or levels do nothing where the game never calls them, and
// the sequences that once got there (presses behind a menu, two presses in one frame, a choice
// made during play) leave the game in a state it can go on from.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/play_fixture.h"
#include "saved_results.h"

namespace quorila::testing {
namespace {

using engine::TouchPhase;

class GuardsTest : public PlayTest {
 protected:
  void Back() {
    player().input().FeedBack();
    Frames(1);
  }
  engine::Object& PauseButton() { return *player().FindPath("Canvas/State/Pause"); }
  engine::Vec2 PauseCentre() {
    const engine::Rect r = PauseButton().ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void PressPauseButton() {
    player().QueueClick(PauseButton());
    Frames(1);
  }
  // A level chosen on a first run, as the runner's `level` does, then both how-to screens.
  void ChooseThroughHowTo(int pack, int colors, int level) {
    game().MenuPlayOk(pack, colors, level);
    ASSERT_EQ(game().activeMenu, "mHowTo");
    Frames(1);
    Click("mHowTo/Continue");
    Click("mHowTo2/Continue");
    Frames(2);
    ASSERT_EQ(game().state, StatePlay);
  }
  // One sixth about a centre cell of pack 1's board, released.
  void Turn() {
    Drag(17, 1, 20);
    Release(17);
    Frames(2);
  }
  // Every playable cell holds a colour of the level and shows it.
  void ExpectPlayable() {
    const Game& g = game();
    for (size_t i = 0; i < g.cellsCols.size(); ++i) {
      if (Hidden(static_cast<int>(i))) continue;
      ASSERT_GE(g.cellsCols[i], 1) << i;
      ASSERT_LE(g.cellsCols[i], g.game_colorsTotal) << i;
      ASSERT_EQ(g.cells[i]->color, g.cellsCols[i]) << i;
    }
  }
};

// ---- the sequences that broke the game ----

TEST_F(GuardsTest, ThePauseButtonOnTheMainMenuDoesNothingSoRestartHasNoLevelToPlay) {
  StartGame();
  SkipIntro();
  PressPauseButton();
  EXPECT_EQ(game().state, StateIdle);
  EXPECT_EQ(game().activeMenu, "mMain");
  Click("mPause/Restart");  // delivered although hidden
  Frames(1);
  EXPECT_EQ(game().state, StateIdle);
  EXPECT_EQ(game().activeMenu, "mMain");
  EXPECT_EQ(game().game_pack, 0);
}

TEST_F(GuardsTest, ALevelChosenDuringPlayIsIgnoredAndTheTurnResolvesWithinTheColourCount) {
  StartGame();
  SkipIntro();
  ChooseThroughHowTo(1, 8, 1);
  game().MenuPlayOk(1, 2, 1);
  EXPECT_EQ(game().activeMenu, "");
  EXPECT_EQ(game().state, StatePlay);
  EXPECT_EQ(game().game_colorsTotal, 8);
  Turn();
  EXPECT_EQ(game().game_stepsTotal, 1);
  EXPECT_EQ(game().cellsGroups.size(), 9u);
  ExpectPlayable();
}

TEST_F(GuardsTest, ThePauseButtonBehindTheHowToCannotResumeTheOldBoardUnderANewColourCount) {
  StartGame();
  SkipIntro();
  ChooseThroughHowTo(1, 8, 1);
  Back();
  ASSERT_EQ(game().activeMenu, "mPause");
  Click("mPause/Menu");
  game().MenuPlayOk(1, 2, 1);
  ASSERT_EQ(game().activeMenu, "mHowTo");
  const std::vector<int> board = game().cellsCols;

  PressPauseButton();
  EXPECT_EQ(game().activeMenu, "mHowTo");
  Click("mPause/Resume");
  EXPECT_EQ(game().state, StateIdle);
  EXPECT_EQ(game().activeMenu, "mHowTo");
  Turn();
  EXPECT_EQ(game().cellsCols, board) << "nothing is played under the how-to";

  // The chosen level is still the one that starts.
  Click("mHowTo/Continue");
  Click("mHowTo2/Continue");
  Frames(2);
  EXPECT_EQ(game().state, StatePlay);
  EXPECT_EQ(game().game_colorsTotal, 2);
  ExpectPlayable();
}

// As with a finger, the first press hides its screen, so the second (Menu) reaches nothing and
// the level that the first started or resumed is played, never a level under the menus.
TEST_F(GuardsTest, OfTwoPressesInOneFrameTheSecondOnAButtonTheFirstHidGoesNowhere) {
  struct Case {
    bool won;  // on the level-complete screen, else paused
    const char* first;
  };
  const Case cases[] = {
      {false, "mPause/Restart"},
      {false, "mPause/Resume"},
      {true, "mLevelComplete/Replay"},
      {true, "mLevelComplete/Next"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    StartGame();
    SkipIntro();
    ChooseThroughHowTo(1, 8, 1);
    if (c.won)
      game().LevelOk();
    else
      Back();
    const std::string screen = c.won ? "mLevelComplete" : "mPause";
    ASSERT_EQ(game().activeMenu, screen);
    player().QueueClick(*Item(c.first));
    player().QueueClick(*Item(screen + "/Menu"));
    Frames(2);
    EXPECT_EQ(game().activeMenu, "");
    EXPECT_EQ(game().state, StatePlay);
    ExpectPlayable();
  }
}

TEST_F(GuardsTest, APauseLandingDuringLevelSetUpIsIgnoredSoNoBlankBoardIsPlayed) {
  StartGame();
  SkipIntro();
  ChooseThroughHowTo(1, 8, 1);
  Back();
  Click("mPause/Menu");
  game().MenuPlayOk(2, 8, 1);  // another pack: a new board, not coloured yet
  Click("mHowTo/Continue");
  ASSERT_EQ(game().activeMenu, "mHowTo2");

  // The queued click hides the menus first, so the touch lands on the status bar's pause.
  player().QueueClick(*Item("mHowTo2/Continue"));
  player().input().FeedTouch(TouchPhase::Began, PauseCentre());
  Frames(1);
  ASSERT_EQ(game().state, StateInit);
  player().input().FeedTouch(TouchPhase::Ended, PauseCentre());
  Frames(1);
  EXPECT_EQ(game().state, StatePlay);
  EXPECT_EQ(game().activeMenu, "");

  Click("mPause/Resume");
  EXPECT_EQ(game().state, StatePlay);
  EXPECT_EQ(game().game_pack, 2);
  ExpectPlayable();
}

// ---- each operation, where the game never calls it ----

// What an operation that does nothing leaves as it was.
struct Seen {
  int state;
  std::optional<std::string> menu;
  bool menuShown;
  int pack, colors, level;
  std::vector<int> cols, shown;
};

class OffDesignTest : public GuardsTest {
 public:
  using GuardsTest::Frames;
  using GuardsTest::game;
  using GuardsTest::StartGame;
  // Saved progress, so that a chosen level starts at once, except where the how-to is wanted.
  void Menus(bool firstRun = false) {
    StartGame({.store = firstRun ? nullptr : StoreWith({{1, 2, 1, 40}})});
    SkipIntro();
  }
  void Choose() { game().MenuPlayOk(1, 8, 1); }
  void Playing() {
    Menus();
    Choose();
    Frames(2);
    ASSERT_EQ(game().state, StatePlay);
  }
  Seen Look() {
    Seen s{game().state,
           game().activeMenu,
           game().goMenu->activeSelf(),
           game().game_pack,
           game().game_colorsTotal,
           game().game_level,
           game().cellsCols,
           {}};
    for (Cell* c : game().cells) s.shown.push_back(c->color);
    return s;
  }
  void ExpectSame(const Seen& a, const Seen& b) {
    EXPECT_EQ(a.state, b.state);
    EXPECT_EQ(a.menu, b.menu);
    EXPECT_EQ(a.menuShown, b.menuShown);
    EXPECT_EQ(a.pack, b.pack);
    EXPECT_EQ(a.colors, b.colors);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.cols, b.cols);
    EXPECT_EQ(a.shown, b.shown);
  }
};

// Where the game can stand when an operation is called.
struct Situation {
  const char* name;
  std::function<void(OffDesignTest&)> reach;
  bool settled;  // the next frame changes nothing by itself
};

const Situation kIntro{"Intro",
                       [](OffDesignTest& t) {
                         t.StartGame({.store = StoreWith({{1, 2, 1, 40}})});
                       },
                       false};
const Situation kMainMenu{"MainMenu", [](OffDesignTest& t) { t.Menus(); }, true};
const Situation kHowTo{"HowTo",
                       [](OffDesignTest& t) {
                         t.Menus(true);
                         t.Choose();
                       },
                       true};
const Situation kBoardLayout{"BoardLayout",
                             [](OffDesignTest& t) {
                               t.Menus();
                               t.Choose();
                             },
                             false};
const Situation kLevelSetUp{"LevelSetUp",
                            [](OffDesignTest& t) {
                              t.Menus();
                              t.Choose();
                              t.Frames(1);
                            },
                            false};
const Situation kPlay{"Play", [](OffDesignTest& t) { t.Playing(); }, true};
const Situation kPause{"Pause",
                       [](OffDesignTest& t) {
                         t.Playing();
                         t.game().MenuPause();
                       },
                       true};
const Situation kLevelComplete{"LevelComplete",
                               [](OffDesignTest& t) {
                                 t.Playing();
                                 t.game().LevelOk();
                               },
                               true};

struct Refused {
  const char* operation;
  std::function<void(Game&)> call;
  std::vector<Situation> where;
};

const Refused kRefused[] = {
    {"MenuPause",
     [](Game& g) { g.MenuPause(); },
     {kIntro, kMainMenu, kHowTo, kBoardLayout, kLevelSetUp, kPause, kLevelComplete}},
    {"MenuResume",
     [](Game& g) { g.MenuResume(); },
     {kIntro, kMainMenu, kHowTo, kBoardLayout, kLevelSetUp, kPlay, kLevelComplete}},
    {"MenuReplay",
     [](Game& g) { g.MenuReplay(); },
     {kIntro, kMainMenu, kHowTo, kBoardLayout, kLevelSetUp, kPlay}},
    {"MenuPlayNext",
     [](Game& g) { g.MenuPlayNext(); },
     {kIntro, kMainMenu, kHowTo, kBoardLayout, kLevelSetUp, kPlay}},
    {"MenuPlayOk",
     [](Game& g) { g.MenuPlayOk(2, 3, 1); },
     {kIntro, kBoardLayout, kLevelSetUp, kPlay}},
    {"MenuPlayStart",
     [](Game& g) { g.MenuPlayStart(); },
     {kIntro, kMainMenu, kBoardLayout, kLevelSetUp, kPlay, kPause, kLevelComplete}},
};

TEST_F(OffDesignTest, EachOperationDoesNothingWhereTheGameNeverCallsIt) {
  for (const Refused& op : kRefused) {
    for (const Situation& s : op.where) {
      SCOPED_TRACE(::testing::Message() << op.operation << " in " << s.name);
      s.reach(*this);
      const Seen before = Look();
      op.call(game());
      ExpectSame(Look(), before);
      if (!s.settled) continue;
      // Nor does the next frame find anything left to act on.
      Frames(1);
      ExpectSame(Look(), before);
    }
  }
}

}  // namespace
}  // namespace quorila::testing
