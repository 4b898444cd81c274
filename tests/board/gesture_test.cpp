// The rotation gesture driven by scripted touches on a hand-painted 5 x 7 board whose eight
// colours never touch themselves, so that no turn here finishes a colour.
#include <gtest/gtest.h>

#include <cmath>

#include "board/play_fixture.h"

namespace quorila::testing {
namespace {

using engine::TouchPhase;

// Row 3, column 2, and its ring clockwise from the upper right.
constexpr int kCentre = 17;
const std::vector<int> kRing{18, 13, 12, 11, 16, 22};

class GestureTest : public PlayTest {
 protected:
  void SetUp() override {
    Play(1, 8, 1);
    ASSERT_EQ(W(), 5);
    Paint([](int ci) { return ci % 8 + 1; });
  }

  // Every selected cell back at home, unturned, its marker off.
  void ExpectAtRest(const std::vector<int>& cellsToCheck) {
    for (int ci : cellsToCheck) {
      SCOPED_TRACE(ci);
      EXPECT_EQ(ObjectOf(ci).position(), Home(ci));
      EXPECT_EQ(ObjectOf(ci).rotation(), engine::Quat::Identity());
      EXPECT_EQ(game().cells[static_cast<size_t>(ci)]->state, 0);
    }
  }

  std::vector<int> Seven(int centre, const std::vector<int>& ring) {
    std::vector<int> all{centre};
    all.insert(all.end(), ring.begin(), ring.end());
    return all;
  }
};

TEST_F(GestureTest, APressSelectsTheCentreAndItsRingInFrontAndATapChangesNothing) {
  const std::vector<int> before = game().cellsCols;
  Touch(TouchPhase::Began, Screen(Home(kCentre)));
  EXPECT_EQ(game().sel, Seven(kCentre, kRing));
  EXPECT_EQ(game().rotStart, -1);
  for (int ci : game().sel) {
    SCOPED_TRACE(ci);
    EXPECT_EQ(game().cells[static_cast<size_t>(ci)]->state, 1);
    EXPECT_EQ(ObjectOf(ci).position().z, -1);
    EXPECT_EQ(ObjectOf(ci).position().x, Home(ci).x);
  }
  // A wobble inside the centre's circle is still a tap.
  Touch(TouchPhase::Moved, Around(kCentre, 90, 0.9f));
  EXPECT_EQ(game().rotStart, -1);
  Touch(TouchPhase::Ended, Around(kCentre, 90, 0.9f));
  EXPECT_TRUE(game().sel.empty());
  EXPECT_EQ(game().cellsCols, before);
  EXPECT_EQ(game().game_steps, 0);
  EXPECT_EQ(game().game_stepsTotal, 0);
  ExpectAtRest(Seven(kCentre, kRing));
}

struct Turn {
  const char* name;
  int sixths;
  std::vector<int> ring;  // colours after the turn, in ring order
};

class GestureTurnTest : public GestureTest, public ::testing::WithParamInterface<Turn> {};

// Before every turn the ring reads 3, 6, 5, 4, 1, 7.
TEST_P(GestureTurnTest, MovesTheRingBySixths) {
  const Turn& t = GetParam();
  ASSERT_EQ(Colors(kRing), (std::vector<int>{3, 6, 5, 4, 1, 7}));
  Drag(kCentre, t.sixths);
  EXPECT_EQ(game().rotStart, 0);
  EXPECT_EQ(game().rotSector, (t.sixths + 6) % 6);
  Release(kCentre);
  EXPECT_EQ(Colors(kRing), t.ring);
  EXPECT_EQ(game().cellsCols[kCentre], 2) << "the centre keeps its colour";
  for (int ci : kRing)
    EXPECT_EQ(game().cells[static_cast<size_t>(ci)]->color,
              game().cellsCols[static_cast<size_t>(ci)]);
  EXPECT_EQ(game().game_steps, 1);
  EXPECT_EQ(game().game_stepsTotal, 1);
  EXPECT_EQ(game().txtSteps->text, "Steps: 1/1");
  EXPECT_EQ(game().game_colors, 0) << "the painted board finishes nothing";
  ExpectAtRest(Seven(kCentre, kRing));
}

INSTANTIATE_TEST_SUITE_P(Gesture, GestureTurnTest,
                         ::testing::Values(
                             // Upper right to lower right, ..., above to upper right.
                             Turn{"OneSixthClockwise", 1, {7, 3, 6, 5, 4, 1}},
                             Turn{"OneSixthAnticlockwise", -1, {6, 5, 4, 1, 7, 3}},
                             Turn{"TwoSixthsClockwise", 2, {1, 7, 3, 6, 5, 4}}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(GestureTest, TheRingTurnsRigidlyTowardsItsSixthWhileTheFingerIsDown) {
  Drag(kCentre, 1, 1);
  // Part of the way after one frame: a tenth of a turn per tenth of a second, eased.
  float first = 360 - ObjectOf(kCentre).rotation().EulerZ();
  EXPECT_GT(first, 5);
  EXPECT_LT(first, 30);
  Frames(90);
  EXPECT_NEAR(ObjectOf(kCentre).rotation().EulerZ(), 300, 0.01);
  // Each ring cell stands where its clockwise neighbour's home is, in front of the board.
  for (size_t i = 0; i < kRing.size(); ++i) {
    SCOPED_TRACE(i);
    engine::Vec3 at = ObjectOf(kRing[i]).position();
    engine::Vec3 next = Home(kRing[(i + 1) % 6]);
    EXPECT_NEAR(at.x, next.x, 0.01);
    EXPECT_NEAR(at.y, next.y, 0.01);
    EXPECT_EQ(at.z, -1);
    EXPECT_EQ(ObjectOf(kRing[i]).rotation(), ObjectOf(kCentre).rotation());
  }
  EXPECT_EQ(Colors(kRing), (std::vector<int>{3, 6, 5, 4, 1, 7})) << "colours move on release";
}

TEST_F(GestureTest, ATurnThatComesBackChangesNothing) {
  const std::vector<int> before = game().cellsCols;
  Drag(kCentre, 2, 30);
  Touch(TouchPhase::Moved, Around(kCentre, 350, 1.5f), 30);
  EXPECT_EQ(game().rotSector, 0);
  Release(kCentre);
  EXPECT_EQ(game().cellsCols, before);
  EXPECT_EQ(game().game_steps, 0);
  EXPECT_EQ(game().txtSteps->text, "Steps: 0/0");
  ExpectAtRest(Seven(kCentre, kRing));
}

TEST_F(GestureTest, TheTurnCountsFromWhereTheFingerLeftTheCircle) {
  Touch(TouchPhase::Began, Screen(Home(kCentre)));
  Touch(TouchPhase::Moved, Around(kCentre, 120, 0.95f));
  EXPECT_EQ(game().rotStart, -1) << "still inside the centre's circle";
  Touch(TouchPhase::Moved, Around(kCentre, 120, 1.05f));
  EXPECT_EQ(game().rotStart, 2);
  EXPECT_EQ(game().rotSector, 0);
  Touch(TouchPhase::Moved, Around(kCentre, 175, 1.5f));
  EXPECT_EQ(game().rotSector, 1);
  Touch(TouchPhase::Moved, Around(kCentre, 60, 1.5f));
  EXPECT_EQ(game().rotSector, 5);
}

TEST_F(GestureTest, NearTheCentreTheChosenTurnStands) {
  Drag(kCentre, 1, 1);
  ASSERT_EQ(game().rotSector, 1);
  Touch(TouchPhase::Moved, Around(kCentre, 240, 0.45f));
  EXPECT_EQ(game().rotSector, 1) << "within 0.5 of the centre";
  Touch(TouchPhase::Moved, Around(kCentre, 240, 0.55f));
  EXPECT_EQ(game().rotSector, 4);
  Release(kCentre);
  EXPECT_EQ(Colors(kRing), (std::vector<int>{5, 4, 1, 7, 3, 6})) << "four sixths clockwise";
}

TEST_F(GestureTest, AReleaseBeforeTheRingArrivesPlaysOneMoreClick) {
  ASSERT_GT(game().game_sound, 0);
  // Late: the one click sounds as the ring passes half a sixth, none on release.
  Drag(kCentre, 1, 60);
  EXPECT_EQ(Plays(0), 1);
  Release(kCentre);
  EXPECT_EQ(Plays(0), 1);
  // Early: the ring has only started to turn, so the snap clicks.
  Drag(kCentre, 1, 1);
  EXPECT_EQ(Plays(0), 1);
  Release(kCentre);
  EXPECT_EQ(Plays(0), 2);
  EXPECT_EQ(game().game_steps, 2);
  // Silent with the sound off.
  game().game_sound = 0;
  Drag(kCentre, 1, 1);
  Release(kCentre);
  Drag(kCentre, 2, 60);
  Release(kCentre);
  EXPECT_EQ(Plays(0), 2);
}

TEST_F(GestureTest, OnlyRingCellsWhoseColourChangedAreRedrawn) {
  // Upper right and lower right share colour 3: after one sixth clockwise the lower right cell
  // has the colour it had.
  Paint([](int ci) { return ci == 13 ? 3 : ci % 8 + 1; });
  Drag(kCentre, 1);
  for (int ci : kRing) game().cells[static_cast<size_t>(ci)]->animator->Play("SetColor8", 0.25f);
  Release(kCentre);
  ASSERT_EQ(Colors(kRing), (std::vector<int>{7, 3, 3, 5, 4, 1}));
  for (int ci : kRing) {
    SCOPED_TRACE(ci);
    const engine::Animator& a = *game().cells[static_cast<size_t>(ci)]->animator;
    if (ci == 13) {
      EXPECT_EQ(a.stateName(), "SetColor8") << "left alone";
    } else {
      EXPECT_EQ(a.stateName(), "SetColor" + std::to_string(game().cellsCols[ci]));
      EXPECT_EQ(a.normalizedTime(), 1) << "shown at once";
    }
  }
}

TEST_F(GestureTest, APressThatFindsNoCentreCellOnlyPulsesTheNearestCell) {
  const std::vector<int> before = game().cellsCols;
  // A border cell, and a hexagon's corner outside every inner circle, nearest its own centre.
  engine::Vec3 border = Home(Index(3, 0));
  engine::Vec3 corner = Home(kCentre) + engine::Vec3{1.1f, 0.05f, 0};
  for (auto [at, cue] : {std::pair{border, Index(3, 0)}, std::pair{corner, kCentre}}) {
    Select& marker = *game().cells[static_cast<size_t>(cue)]->select;
    Touch(TouchPhase::Began, Screen(at));
    EXPECT_TRUE(game().sel.empty());
    EXPECT_EQ(marker.animator->stateName(), "Nudge");
    EXPECT_TRUE(marker.render->enabled);
    EXPECT_EQ(game().cells[static_cast<size_t>(cue)]->state, 0) << "a cue, not a selection";
    Touch(TouchPhase::Moved, Screen(at + engine::Vec3{0, 1.5f, 0}));
    Touch(TouchPhase::Moved, Screen(at + engine::Vec3{1.5f, 0, 0}), 10);
    Touch(TouchPhase::Ended, Screen(at + engine::Vec3{1.5f, 0, 0}), 20);
    EXPECT_FALSE(marker.render->enabled) << "the pulse is over";
  }
  EXPECT_EQ(game().cellsCols, before);
  EXPECT_EQ(game().game_steps, 0);
  // A press beyond the board's edge is near no cell: nothing answers it.
  Touch(TouchPhase::Began, Screen(Home(Index(3, 0)) + engine::Vec3{-3, 0, 0}));
  for (Cell* cell : game().cells) EXPECT_FALSE(cell->select->render->enabled);
  Touch(TouchPhase::Ended, Screen(Home(Index(3, 0)) + engine::Vec3{-3, 0, 0}));
}

TEST_F(GestureTest, APressWhileASelectionIsHeldAbandonsItFirst) {
  const std::vector<int> before = game().cellsCols;
  // The release of a half-turned ring never arrives.
  Drag(kCentre, 1, 3);
  ASSERT_NE(ObjectOf(kCentre).rotation(), engine::Quat::Identity());
  const int other = Index(5, 3);
  const std::vector<int> otherRing{34, 29, 23, 27, 32, 33};
  Touch(TouchPhase::Began, Screen(Home(other)));
  EXPECT_EQ(game().sel, Seven(other, otherRing));
  EXPECT_EQ(game().rotStart, -1);
  ExpectAtRest(Seven(kCentre, kRing));
  EXPECT_EQ(game().cellsCols, before) << "the abandoned turn is not settled";
  EXPECT_EQ(game().game_steps, 0);
  // Pressing the same centre again still holds seven cells, all marked.
  Touch(TouchPhase::Began, Screen(Home(other)));
  EXPECT_EQ(game().sel.size(), 7u);
  for (int ci : game().sel) EXPECT_EQ(game().cells[static_cast<size_t>(ci)]->state, 1);
  Touch(TouchPhase::Ended, Screen(Home(other)));
  ExpectAtRest(Seven(other, otherRing));
}

TEST_F(GestureTest, TheClockRunsWithPlay) {
  Frames(24, 0.125f);
  EXPECT_EQ(game().game_timeTotal, 3.0f);
  EXPECT_EQ(game().game_time, 3.0f);
  EXPECT_EQ(game().txtTime->text, "0:03");
}

// The same gesture by the mouse, which drives touch 0 on the desktop.
TEST_F(GestureTest, TheMouseTurnsTheRingAsATouchDoes) {
  engine::Input& input = player().input();
  input.FeedMouseButton(true, Screen(Home(kCentre)));
  Frames(1);
  EXPECT_EQ(game().sel, Seven(kCentre, kRing));
  input.FeedMouseMove(Around(kCentre, 0, 1.5f));
  Frames(1);
  EXPECT_EQ(game().rotStart, 0);
  input.FeedMouseMove(Around(kCentre, 60, 1.5f));
  Frames(60);
  EXPECT_EQ(game().rotSector, 1);
  EXPECT_NEAR(ObjectOf(kCentre).rotation().EulerZ(), 300, 0.01);
  input.FeedMouseButton(false, Around(kCentre, 60, 1.5f));
  Frames(1);
  EXPECT_EQ(Colors(kRing), (std::vector<int>{7, 3, 6, 5, 4, 1}));
  EXPECT_EQ(game().game_steps, 1);
  ExpectAtRest(Seven(kCentre, kRing));
}

}  // namespace
}  // namespace quorila::testing
