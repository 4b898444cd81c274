#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/font.h"

#include "fixture.h"
#include "printers.h"
#include "saved_results.h"

namespace quorila::testing {
namespace {

constexpr int kNow = static_cast<int>(kTestNow);  // 2024-03-05 16:09 UTC
constexpr int kDay = 86400;

// Where a one-line label's letters stand on the screen, laid out in its rectangle as the
// renderer lays them out: their baseline, the lowest point of any tail below it and their top.
struct Ink {
  float bottom, top, baseline;
};
Ink InkOf(const engine::Label& label) {
  const engine::Rect r = label.object().ScreenRect();
  const auto size = static_cast<float>(label.fontSize);
  const engine::TextLayout layout = engine::LayOutText(
      label.font(), label.text, size, r.width, r.height, label.hAlign, label.vAlign, label.wrap);
  Ink ink{1e9f, -1e9f, 0};
  for (const engine::PlacedGlyph& g : layout.glyphs) {
    const engine::GlyphBitmap bitmap = label.font().Rasterize(g.cp, size);
    if (bitmap.height == 0) continue;
    ink.baseline = r.y + g.baseline;
    const float top = r.y + g.baseline + static_cast<float>(bitmap.top);
    ink.top = std::max(ink.top, top);
    ink.bottom = std::min(ink.bottom, top - static_cast<float>(bitmap.height));
  }
  return ink;
}

class ScoresScreenTest : public GameTest {
 protected:
  void Open(const std::vector<SavedResult>& results, int width = 1080, int height = 1920) {
    StartGame({.width = width, .height = height, .store = StoreWith(results)});
    SkipIntro();
    game().MenuScores();
    Frames(1);  // the rows of an earlier visit leave at the end of a frame
  }
  engine::Object& Rows() { return *Item("mScores/ScoresItems"); }
  engine::Label& Row(const std::string& name) {
    engine::Object* o = Rows().FindChild(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->Get<engine::Label>();
  }
  std::vector<std::string> Points() {
    std::vector<std::string> points;
    for (int i = 0; i < 9; ++i)
      if (engine::Object* o = Rows().FindChild("Scores" + std::to_string(i)))
        points.push_back(o->Get<engine::Label>()->text);
    return points;
  }
};

TEST_F(ScoresScreenTest, NothingCompletedShowsNoRows) {
  Open({{1, 2, 1, 0, kNow}, {3, 4, 2, -5, kNow}});
  EXPECT_EQ(game().activeMenu, "mScores");
  EXPECT_EQ(Rows().childCount(), 0u);
  EXPECT_TRUE(Item("mScores/Scores")->activeSelf());
  EXPECT_TRUE(Item("mScores/Back")->activeSelf());
}

TEST_F(ScoresScreenTest, OnlyTheNineBestAreListed) {
  std::vector<SavedResult> results;
  // Scattered over the catalogue, and not in the order of their scores.
  const int places[12][3] = {{1, 2, 1}, {9, 8, 4}, {4, 5, 2}, {2, 3, 3}, {7, 2, 1}, {1, 8, 4},
                             {5, 5, 1}, {3, 6, 2}, {8, 4, 3}, {6, 7, 1}, {2, 2, 2}, {4, 3, 4}};
  const int scores[12] = {30, 120, 50, 10, 90, 110, 20, 60, 100, 70, 40, 80};
  for (int i = 0; i < 12; ++i)
    results.push_back({places[i][0], places[i][1], places[i][2], scores[i], kNow - i * 60});
  Open(results);
  EXPECT_EQ(Points(),
            (std::vector<std::string>{"120", "110", "100", "90", "80", "70", "60", "50", "40"}));
  EXPECT_EQ(Rows().childCount(), 27u);
  EXPECT_EQ(Row("Level0").text, "21x28 board, 8 colors, 4 level");
  EXPECT_EQ(Row("Level8").text, "7x10 board, 2 colors, 2 level");
}

TEST_F(ScoresScreenTest, EqualScoresListTheMoreRecentFirst) {
  Open({{1, 2, 1, 80, kNow - 3 * kDay}, {5, 3, 2, 80, kNow - kDay}, {2, 2, 1, 30, kNow}});
  EXPECT_EQ(Points(), (std::vector<std::string>{"80", "80", "30"}));
  EXPECT_EQ(Row("Level0").text, "13x17 board, 3 colors, 2 level");
  EXPECT_EQ(Row("Date0").text, "04 Mar 2024, 17:09");
  EXPECT_EQ(Row("Level1").text, "5x7 board, 2 colors, 1 level");
  EXPECT_EQ(Row("Date1").text, "02 Mar 2024, 17:09");
}

TEST_F(ScoresScreenTest, AResultEqualToOneListedIsNotRepeated) {
  Open({{1, 2, 1, 80, kNow}, {2, 2, 1, 80, kNow}, {3, 2, 1, 50, kNow}});
  EXPECT_EQ(Points(), (std::vector<std::string>{"80", "50"}));
  EXPECT_EQ(Row("Level0").text, "5x7 board, 2 colors, 1 level");  // the first in the catalogue
  EXPECT_EQ(Rows().childCount(), 6u);
}

TEST_F(ScoresScreenTest, RowsStepDownTheScreen) {
  Open({{1, 2, 1, 80}, {2, 2, 1, 120}});
  const engine::Color templateColour = game().menuTextPrefab->Get<engine::Label>()->color;
  EXPECT_EQ(Row("Scores0").text, "120");
  EXPECT_EQ(Row("Scores1").text, "80");
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const std::string n = std::to_string(i);
    const float step = 0.08f * static_cast<float>(i);
    engine::Object& date = Row("Date" + n).object();
    engine::Object& level = Row("Level" + n).object();
    engine::Object& points = Row("Scores" + n).object();

    // The date ends at 0.7 of the width; the level line's top-right corner is there too.
    EXPECT_NEAR(date.ScreenRect().x + date.ScreenRect().width, 756, 0.01f);
    EXPECT_NEAR(date.ScreenPosition().y, 1920 * (0.69f - step), 0.01f);
    // The date and the points hang from their heights, below the level line's top.
    EXPECT_NEAR(date.ScreenRect().y + date.ScreenRect().height, 1920 * (0.69f - step), 0.01f);
    EXPECT_NEAR(level.ScreenRect().x + level.ScreenRect().width, 756, 0.01f);
    EXPECT_NEAR(level.ScreenRect().y + level.ScreenRect().height, 1920 * (0.707f - step), 0.01f);
    EXPECT_NEAR(points.ScreenRect().x, 810, 0.01f);
    EXPECT_NEAR(points.ScreenPosition().y, 1920 * (0.684f - step), 0.01f);
    EXPECT_NEAR(points.ScreenRect().y + points.ScreenRect().height, 1920 * (0.684f - step), 0.01f);

    EXPECT_EQ(Row("Date" + n).fontSize, 76);
    EXPECT_EQ(Row("Level" + n).fontSize, 51);
    EXPECT_EQ(Row("Scores" + n).fontSize, 90);
    EXPECT_EQ(Row("Date" + n).color, templateColour);
    EXPECT_EQ(Row("Level" + n).color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Row("Scores" + n).color, (engine::Color{1, 0.6f, 0.20392157f, 1}));
  }
}

// The small level line stands just above its date, on every screen shape: its baseline is above
// the top of the date's letters (only the tails of its commas reach lower), close to it, and its
// letters stay clear of the row above.
TEST_F(ScoresScreenTest, LevelLineStandsJustAboveItsDate) {
  const struct { int width, height; } screens[] = {{1080, 1920}, {720, 1440}, {1536, 2048}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    Open({{1, 2, 1, 80}, {9, 8, 4, 1234567}, {4, 5, 2, 120}}, screen.width, screen.height);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const std::string n = std::to_string(i);
      const Ink level = InkOf(Row("Level" + n));
      const Ink date = InkOf(Row("Date" + n));
      EXPECT_GT(level.baseline, date.top);
      EXPECT_LT(level.baseline - date.top, 0.25f * (date.top - date.baseline));
      if (i > 0) {
        EXPECT_LT(level.top, InkOf(Row("Date" + std::to_string(i - 1))).bottom);
      }
    }
  }
}

TEST_F(ScoresScreenTest, LevelLineNamesTheBoardOfThisScreen) {
  Open({{2, 4, 1, 77}}, 720, 1440);
  EXPECT_EQ(Row("Level0").text, "7x11 board, 4 colors, 1 level");
}

TEST_F(ScoresScreenTest, DatesShowTheDevicesLocalTime) {
  struct {
    int stamp;
    const char* shown;
  } cases[] = {
      {kNow, "05 Mar 2024, 17:09"},        // 16:09 UTC, one hour ahead here
      {1704065400, "01 Jan 2024, 00:30"},  // 23:30 UTC on new year's eve
      {kNow - 40 * kDay + 59, "25 Jan 2024, 17:09"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    Open({{3, 5, 2, 64, c.stamp}});
    EXPECT_EQ(Row("Date0").text, c.shown);
  }
}

TEST_F(ScoresScreenTest, OpeningTwiceLeavesOneSetOfRows) {
  Open({{1, 2, 1, 80}, {2, 2, 1, 120}});
  game().MenuScores();
  game().MenuScores();
  Frames(1);
  ASSERT_EQ(Rows().childCount(), 6u);
  std::vector<std::string> names;
  for (size_t i = 0; i < Rows().childCount(); ++i) names.push_back(Rows().child(i).name());
  EXPECT_EQ(names,
            (std::vector<std::string>{"Date0", "Level0", "Scores0", "Date1", "Level1", "Scores1"}));
  EXPECT_EQ(game().activeMenu, "mScores");
}

}  // namespace
}  // namespace quorila::testing
