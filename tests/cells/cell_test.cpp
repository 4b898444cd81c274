// A cell made from the scene's template: which animation state each call starts, at what
// normalized time, and the clips' end calls that finish a recolouring and hide the marker.
#include <gtest/gtest.h>

#include <string>

#include "cells/cell.h"
#include "engine/player.h"
#include "engine/widgets.h"
#include "fixture.h"

namespace quorila::testing {
namespace {

class CellTest : public GameTest {
 protected:
  void SetUp() override { StartGame(); }

  // A fresh cell from the template, started as the board's cells are; under the game's object,
  // it follows the game's symbols setting.
  Cell& NewCell(bool ofTheGame = false) {
    engine::Object& holder = ofTheGame ? game().object() : player().CreateObject("Holder");
    engine::Object& o = player().Instantiate(*game().cellPrefab, holder);
    o.SetPosition({3, -2, 0});
    Frames(1);
    return *o.Get<Cell>();
  }

  // Runs frames until the animator's state changes or the clip would long have ended.
  void UntilStateChanges(const engine::Animator& a) {
    const std::string from = a.stateName();
    for (int i = 0; i < 120 && a.stateName() == from; ++i) Frames(1);
  }
};

TEST_F(CellTest, StartsBlankWithItsMarkerHidden) {
  Cell& cell = NewCell();
  engine::Object* marker = cell.object().FindChild("Select");
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(cell.select, marker->Get<Select>());
  EXPECT_EQ(cell.animator, cell.object().Get<engine::Animator>());
  EXPECT_EQ(cell.select->render, marker->Get<engine::SpriteRenderer>());
  EXPECT_EQ(cell.select->animator, marker->Get<engine::Animator>());
  EXPECT_EQ(cell.state, 0);
  EXPECT_EQ(cell.color, 0);
  EXPECT_EQ(cell.pos, (engine::Vec3{3, -2, 0}));
  EXPECT_FALSE(cell.select->render->enabled);
}

struct ColorCall {
  const char* name;
  int stored;  // the colour the cell holds before the call (stored without playing)
  bool set;    // ActionColorSet rather than ActionColor
  int arg;
  const char* state;  // the state started; "" for none
  float time;
  int color;
};

const ColorCall kColorCalls[] = {
    {"BlankCellShowsTheNewColourDirectly", 0, false, 3, "SetColor3", 0, 3},
    {"SameColourStillDisappearsFirst", 3, false, 3, "UnsetColor3", 0, 3},
    {"OldColourDisappearsNewOneIsStored", 3, false, 5, "UnsetColor3", 0, 5},
    {"StoredColourOutOfRangePlaysNothing", 9, false, 2, "", 0, 2},
    {"SetShowsTheColourAtOnce", 3, true, 5, "SetColor5", 1, 5},
    {"SetZeroReplaysTheStoredColour", 4, true, 0, "SetColor4", 0, 4},
    {"SetNegativeReplaysTheStoredColour", 4, true, -1, "SetColor4", 0, 4},
    {"SetZeroOnABlankCellPlaysNothing", 0, true, 0, "", 0, 0},
    {"SetOutOfRangeStoresButPlaysNothing", 2, true, 9, "", 0, 9},
};

class ColorCallTest : public CellTest, public ::testing::WithParamInterface<ColorCall> {};

TEST_P(ColorCallTest, StartsItsState) {
  const ColorCall& c = GetParam();
  Cell& cell = NewCell();
  cell.SetColor(c.stored);
  if (c.set)
    cell.ActionColorSet(c.arg);
  else
    cell.ActionColor(c.arg);
  EXPECT_EQ(cell.animator->stateName(), c.state);
  EXPECT_EQ(cell.animator->normalizedTime(), c.time);
  EXPECT_EQ(cell.color, c.color);
}

INSTANTIATE_TEST_SUITE_P(Cell, ColorCallTest, ::testing::ValuesIn(kColorCalls),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(CellTest, TheNewColourAppearsWhenTheOldOnesDisappearanceEnds) {
  Cell& cell = NewCell();
  cell.ActionColorSet(3);
  cell.ActionColor(5);
  ASSERT_EQ(cell.animator->stateName(), "UnsetColor3");
  UntilStateChanges(*cell.animator);
  EXPECT_EQ(cell.animator->stateName(), "SetColor5");
  EXPECT_EQ(cell.animator->normalizedTime(), 0);  // it plays from the next frame on
  EXPECT_EQ(cell.color, 5);
}

// A cell showing its colour steadily starts going without working its look out again; either
// way it must look as the first frame of its going does, with the symbols on and off, from the
// paused board's look (which has no symbol) and from the middle of its appearance.
TEST_F(CellTest, ACellStartsGoingWithTheLookOfTheClipsFirstFrame) {
  struct Look {
    engine::Color body;
    float scale;
    std::string symbol;
    engine::Color tone;
    float symbolScale;
    bool symbolShown;
    bool operator==(const Look&) const = default;
  };
  auto look = [](const Cell& c) {
    const auto& body = *c.object().Get<engine::SpriteRenderer>();
    return Look{body.color,      body.scale,      c.symbol->picture,
                c.symbol->color, c.symbol->scale, c.symbol->enabled};
  };
  enum From { Steady, Paused, Appearing };
  for (int symbols : {0, 1})
    for (From from : {Steady, Paused, Appearing}) {
      game().game_symbols = symbols;
      Cell* cells[2] = {&NewCell(true), &NewCell(true)};
      ASSERT_EQ(cells[0]->game, &game());
      for (Cell* c : cells) {
        if (from == Paused) {
          c->ActionColorPaused();
        } else if (from == Steady) {
          c->ActionColorSet(3);
        } else {
          c->SetColor(3);
          c->ActionColorSet(0);
        }
      }
      Frames(from == Appearing ? 3 : 30);
      Cell& cell = *cells[0];
      Cell& clip = *cells[1];
      const int shown = cell.color;
      cell.ActionColor(5);
      clip.pausedLook = false;
      clip.animator->Play(clip.unsetColorState[shown], 0);
      const std::string name = std::to_string(symbols) + " " + std::to_string(from);
      EXPECT_EQ(cell.animator->stateName(), clip.animator->stateName()) << name;
      EXPECT_EQ(cell.animator->normalizedTime(), 0) << name;
      EXPECT_TRUE(look(cell) == look(clip)) << name;
      // Both go on alike.
      Frames(2);
      EXPECT_TRUE(look(cell) == look(clip)) << name;
    }
}

TEST_F(CellTest, AFinishedSelectFadesOutFromTheStartAndThenHides) {
  Cell& cell = NewCell();
  cell.ActionSelect();
  EXPECT_EQ(cell.state, 1);
  EXPECT_TRUE(cell.select->render->enabled);
  EXPECT_EQ(cell.select->animator->stateName(), "Select");
  EXPECT_EQ(cell.select->animator->normalizedTime(), 0);
  Frames(30);
  ASSERT_EQ(cell.select->animator->normalizedTime(), 1);

  cell.ActionSelect();
  EXPECT_EQ(cell.state, 0);
  EXPECT_EQ(cell.select->animator->stateName(), "Unselect");
  EXPECT_EQ(cell.select->animator->normalizedTime(), 0);
  Frames(1);
  EXPECT_TRUE(cell.select->render->enabled);  // still fading
  Frames(30);
  EXPECT_FALSE(cell.select->render->enabled);
}

TEST_F(CellTest, DeselectingTheFrameAfterSelectingReversesTheFadeFromWhereItWas) {
  Cell& cell = NewCell();
  cell.ActionSelect();
  Frames(1);
  const float t = cell.select->animator->normalizedTime();
  ASSERT_GT(t, 0);
  ASSERT_LT(t, 1);
  cell.ActionSelect();
  EXPECT_EQ(cell.select->animator->stateName(), "Unselect");
  EXPECT_FLOAT_EQ(cell.select->animator->normalizedTime(), 1 - t);
  // Hidden exactly when the clip ends, which is about a frame later: it runs back only as far
  // as "Select" had come.
  for (int i = 0; i < 30 && cell.select->animator->normalizedTime() < 1; ++i) {
    EXPECT_TRUE(cell.select->render->enabled) << i;
    Frames(1);
  }
  EXPECT_EQ(cell.select->animator->normalizedTime(), 1);
  EXPECT_FALSE(cell.select->render->enabled);
}

TEST_F(CellTest, ReselectingDuringTheFadeOutReversesItToo) {
  Cell& cell = NewCell();
  cell.ActionSelect();
  Frames(30);
  cell.ActionSelect();
  Frames(3);
  const float t = cell.select->animator->normalizedTime();
  ASSERT_GT(t, 0);
  ASSERT_LT(t, 1);
  cell.ActionSelect();
  EXPECT_EQ(cell.select->animator->stateName(), "Select");
  EXPECT_FLOAT_EQ(cell.select->animator->normalizedTime(), 1 - t);
}

TEST_F(CellTest, TwoSelectCallsInARowLeaveTheMarkerFadingOut) {
  Cell& cell = NewCell();
  cell.ActionSelect();
  cell.ActionSelect();
  EXPECT_EQ(cell.state, 0);
  // "Select" was at its start, so "Unselect" starts at its end.
  EXPECT_EQ(cell.select->animator->stateName(), "Unselect");
  EXPECT_EQ(cell.select->animator->normalizedTime(), 1);
  EXPECT_TRUE(cell.select->render->enabled);
  Frames(1);
  EXPECT_FALSE(cell.select->render->enabled);
}

TEST_F(CellTest, MarkerStartsEachFadeFromTheBeginningWhenNothingHasPlayed) {
  Select& a = *NewCell().select;
  a.ActionSelect();
  EXPECT_EQ(a.animator->normalizedTime(), 0);
  Select& b = *NewCell().select;
  b.ActionUnselect();  // at its end at once: there is nothing to fade out
  EXPECT_EQ(b.animator->stateName(), "Unselect");
  EXPECT_EQ(b.animator->normalizedTime(), 1);
}

// A press right after the cue of one that could not turn: its pulse is cut short, and the
// marker fades in from nothing as on any fresh selection.
TEST_F(CellTest, ASelectionCuttingAPulseShortFadesInFromTheStart) {
  Cell& cell = NewCell();
  cell.ActionNudge();
  Frames(3);
  ASSERT_EQ(cell.select->animator->stateName(), "Nudge");
  ASSERT_GT(cell.select->animator->normalizedTime(), 0);
  cell.ActionSelect();
  EXPECT_EQ(cell.select->animator->stateName(), "Select");
  EXPECT_EQ(cell.select->animator->normalizedTime(), 0);
}

TEST_F(CellTest, SelectIgnoresAStateOtherThanOnOrOff) {
  Cell& cell = NewCell();
  cell.state = 2;
  cell.ActionSelect();
  EXPECT_EQ(cell.state, 2);
  EXPECT_EQ(cell.select->animator->stateName(), "");
  EXPECT_FALSE(cell.select->render->enabled);
}

}  // namespace
}  // namespace quorila::testing
