// Play by keys: the cursor's steps over the turnable cells, and turns by key that come out as
// the same turn by touch would.
#include <gtest/gtest.h>

#include <string>

#include "board/play_fixture.h"
#include "cells/cell.h"

namespace quorila::testing {
namespace {

using engine::Key;

class KeyboardTest : public PlayTest {
 protected:
  void Press(Key key, int frames = 1) {
    player().input().FeedKey(key);
    Frames(frames);
  }
  // Puts the cursor on (row, col), its markers shown.
  void CursorTo(int row, int col) {
    game().keysInUse = true;
    game().keyCursor = Index(row, col);
  }
  bool CursorShown() { return player().Find("KeyCursor")->activeSelf(); }
  // A board with no two equal neighbours in any ring, so every turn shows.
  void PaintStripes() {
    Paint([this](int ci) { return 1 + (ci % W() + 2 * (ci / W())) % 3; });
  }
};

struct StepCase {
  int row, col;
  Key key;
  int toRow, toCol;
};

std::string StepName(const ::testing::TestParamInfo<StepCase>& info) {
  static const char* const kNames[] = {"Left", "Right", "Up", "Down", "Tab"};
  const StepCase& c = info.param;
  return "Row" + std::to_string(c.row) + "Col" + std::to_string(c.col) +
         kNames[static_cast<int>(c.key)];
}

class CursorStep : public KeyboardTest, public ::testing::WithParamInterface<StepCase> {};

// The 5 x 7 board turns about columns 1 to 3 of rows 1 to 5, and in row 1 only the raised odd
// columns.
TEST_P(CursorStep, MovesToTheTurnableCellThatWay) {
  Play(1, 3, 1);
  const StepCase c = GetParam();
  EXPECT_EQ(game().KeyStep(Index(c.row, c.col), c.key), Index(c.toRow, c.toCol));
}

INSTANTIATE_TEST_SUITE_P(
    Board5x7, CursorStep,
    ::testing::Values(StepCase{3, 2, Key::Up, 4, 2}, StepCase{3, 2, Key::Down, 2, 2},
                      StepCase{3, 2, Key::Left, 3, 1}, StepCase{3, 2, Key::Right, 3, 3},
                      // At the edge of the turnable cells it stays.
                      StepCase{5, 2, Key::Up, 5, 2}, StepCase{3, 3, Key::Right, 3, 3},
                      StepCase{2, 2, Key::Down, 2, 2},
                      // Sideways from row 1 the lowered even column's other neighbour.
                      StepCase{1, 1, Key::Right, 2, 2}, StepCase{1, 3, Key::Left, 2, 2},
                      StepCase{2, 1, Key::Down, 1, 1}, StepCase{3, 2, Key::Tab, 3, 2}),
    StepName);

TEST_F(KeyboardTest, TheFirstKeyShowsTheCursorAndATouchPutsItAway) {
  Play(1, 3, 1);
  EXPECT_FALSE(CursorShown());
  Press(Key::Up);
  EXPECT_TRUE(CursorShown());
  const int home = game().keyCursor;
  EXPECT_TRUE(game().KeyTurnable(home));
  Press(Key::Up);
  EXPECT_EQ(game().keyCursor, game().KeyStep(home, Key::Up));
  Touch(engine::TouchPhase::Began, Screen(Home(Index(6, 0))));  // on an edge cell: no turn
  Touch(engine::TouchPhase::Ended, Screen(Home(Index(6, 0))));
  EXPECT_FALSE(CursorShown());
  EXPECT_FALSE(game().keysInUse);
}

// Asked every frame, the answer is kept while nothing moves, and found again once a cell has.
TEST_F(KeyboardTest, ACellOffItsPlaceIsNotTurnableUntilItIsBack) {
  Play(1, 3, 1);
  const int ci = Index(3, 2);
  engine::Object& cell = game().cells[static_cast<size_t>(ci)]->object();
  const engine::Vec3 home = cell.position();
  ASSERT_TRUE(game().KeyTurnable(ci));
  cell.SetPosition({home.x + 5, home.y, home.z});
  EXPECT_FALSE(game().KeyTurnable(ci));
  cell.SetPosition(home);
  EXPECT_TRUE(game().KeyTurnable(ci));
}

// A turn by key and the same turn by touch: the same colours, step and clicks.
TEST_F(KeyboardTest, AKeyTurnIsTheTouchTurn) {
  struct Way {
    std::vector<int> ring;
    int steps, clicks;
  };
  auto byTouch = [this](int sixths) {
    Play(1, 3, 1);
    PaintStripes();
    const int before = Plays(SoundRotate);
    Drag(Index(3, 2), sixths);
    Release(Index(3, 2));
    IntList ring;
    game().CircleCells(Index(3, 2), ring);
    return Way{Colors(ring), game().game_stepsTotal, Plays(SoundRotate) - before};
  };
  auto byKeys = [this](Key key, int presses) {
    Play(1, 3, 1);
    PaintStripes();
    CursorTo(3, 2);
    const int before = Plays(SoundRotate);
    for (int i = 0; i < presses; ++i) Press(key);
    Frames(60);
    EXPECT_EQ(game().sel.size(), 7u) << "the ring is held until Enter";
    Press(Key::Return);
    IntList ring;
    game().CircleCells(Index(3, 2), ring);
    return Way{Colors(ring), game().game_stepsTotal, Plays(SoundRotate) - before};
  };
  for (auto [key, presses, sixths] : {std::tuple{Key::E, 1, 1}, std::tuple{Key::E, 2, 2},
                                      std::tuple{Key::Q, 1, 5}, std::tuple{Key::Q, 2, 4}}) {
    Way touch = byTouch(sixths), keys = byKeys(key, presses);
    EXPECT_EQ(keys.ring, touch.ring) << sixths;
    EXPECT_EQ(keys.steps, 1) << sixths;
    EXPECT_EQ(keys.clicks, touch.clicks) << sixths;
    EXPECT_TRUE(game().sel.empty());
  }
}

TEST_F(KeyboardTest, TurningBackAndLettingGoChangesNothing) {
  Play(1, 3, 1);
  PaintStripes();
  const IntList cols = game().cellsCols;
  CursorTo(3, 2);
  Press(Key::E);
  Press(Key::Q, 30);
  Press(Key::Return);
  EXPECT_EQ(game().cellsCols, cols);
  EXPECT_EQ(game().game_stepsTotal, 0);
  EXPECT_TRUE(game().sel.empty());
}

// Escape with a ring in hand pauses as with a finger down; the turn is dropped, not settled.
TEST_F(KeyboardTest, PausingDropsTheTurnInHand) {
  Play(1, 3, 1);
  PaintStripes();
  const IntList cols = game().cellsCols;
  CursorTo(3, 2);
  Press(Key::E, 5);
  player().input().FeedBack();
  Frames(1);
  EXPECT_EQ(game().activeMenu, "mPause");
  EXPECT_TRUE(game().sel.empty());
  EXPECT_FALSE(game().keyTurning);
  player().input().FeedBack();
  Frames(1);
  Press(Key::Return, 5);
  EXPECT_EQ(game().state, StatePlay);
  EXPECT_EQ(game().cellsCols, cols);
  EXPECT_EQ(game().game_stepsTotal, 0);
  EXPECT_TRUE(game().sel.empty());
}

}  // namespace
}  // namespace quorila::testing
