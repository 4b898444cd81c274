// How the menus' buttons look in the real scene: one corner for every width, the pointer shown
// on them, and the completed level's check standing clear of its number.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "game/choose_level.h"
#include "game/palette.h"
#include "platform/sdl/offscreen.h"
#include "saved_results.h"
#include "scene/art.h"

namespace quorila::testing {
namespace {

using engine::DrawQuad;
using engine::DrawText;
using engine::Rect;

// The prefix also selects the look: "button#" matches only the resting pieces, because a hovered
// or pressed button's picture goes on with "@" after "button". The quads are copied in drawing
// order.
std::vector<DrawQuad> QuadsOf(const engine::DrawList& list, const std::string& picturePrefix) {
  std::vector<DrawQuad> out;
  for (const engine::DrawCommand& c : list.commands)
    if (auto* q = std::get_if<DrawQuad>(&c); q && q->picture.starts_with(picturePrefix))
      out.push_back(*q);
  return out;
}

// The quad whose top-left corner is the rectangle's: a button's top-left piece.
const DrawQuad* TopLeftPiece(const std::vector<DrawQuad>& quads, Rect r) {
  // Corner 3 is the top-left one, with 2 to its right and 0 below it. As y points up, the top edge
  // is r.y + r.height. The result points into the caller's vector, which must outlive it.
  for (const DrawQuad& q : quads)
    if (std::abs(q.corners[3].x - r.x) < 0.01f &&
        std::abs(q.corners[3].y - (r.y + r.height)) < 0.01f)
      return &q;
  return nullptr;
}

class ButtonLookTest : public GameTest {};

// How far in from a button's left edge its rim begins on each of its top rows, read from the
// pixels of the drawn screen: the shape of its top-left corner.
std::vector<int> CornerProfile(const engine::Bitmap& shot, Rect r, int rows) {
  // Four bytes to a pixel, with row 0 at the top of the picture.
  auto at = [&](int x, int y) { return &shot.rgba[(static_cast<size_t>(y) * shot.width + x) * 4]; };
  // Screen rectangles have y up but bitmap rows run down, so the top edge is flipped: at y 1200 on
  // a 1920-pixel screen it is row 720.
  int left = static_cast<int>(std::floor(r.x)),
      top = shot.height - static_cast<int>(r.y + r.height);
  // The background is sampled 4 pixels outside the left edge, so the button needs at least that
  // much plain background beside it.
  const uint8_t* bg = at(left - 4, top + rows);
  std::vector<int> insets;
  // From below the picture's clear margin at the top.
  for (int row = 4; row <= rows; ++row) {
    int inset = 0;
    for (; inset < static_cast<int>(r.width) / 2; ++inset) {
      const uint8_t* p = at(left + inset, top + row);
      // The three channels' differences are summed, so 11 in each (33) already counts as the rim
      // while slight blending does not. If nothing differs, the inset ends at half the width.
      if (std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 30) break;
    }
    insets.push_back(inset);
  }
  return insets;
}

TEST_F(ButtonLookTest, ButtonsOfOneHeightHaveOneCornerWhateverTheirWidth) {
  StartGame({.width = 1080, .height = 1920});
  SkipIntro();
  const std::vector<std::string> names = {"mMain/Play", "mMain/Scores", "mMain/Settings",
                                          "mMain/About"};
  engine::DrawList list = player().BuildDrawList();
  std::vector<DrawQuad> pieces = QuadsOf(list, "button#");
  // Four buttons make 36 quads, which also shows that nothing else on this screen is drawn with
  // the resting button picture.
  ASSERT_EQ(pieces.size(), 9 * names.size()) << "each button in nine pieces";

  Rect play = Item(names[0])->ScreenRect(), scores = Item(names[1])->ScreenRect();
  // Were the shapes alike, a picture simply stretched to fit would pass the corner checks below.
  ASSERT_GT(scores.width / scores.height, 1.5f * play.width / play.height)
      << "the buttons differ in shape";
  const DrawQuad* first = TopLeftPiece(pieces, play);
  ASSERT_NE(first, nullptr);
  // The width of the corner piece on the narrow button is the measure for all the others.
  float side = first->corners[2].x - first->corners[3].x;
  EXPECT_NEAR(first->corners[3].y - first->corners[0].y, side, 1e-3f) << "square";
  for (const std::string& name : names) {
    Rect r = Item(name)->ScreenRect();
    const DrawQuad* corner = TopLeftPiece(pieces, r);
    ASSERT_NE(corner, nullptr) << name;
    EXPECT_NEAR(corner->corners[2].x - corner->corners[3].x, side, 1e-3f) << name;
    EXPECT_NEAR(r.height, play.height, 1e-3f) << name;
  }

  // And as drawn: the same rounding on the narrowest and the widest button.
  sdl::OffscreenRenderer renderer(1080, 1920, player().pictures());
  ASSERT_TRUE(renderer.ok()) << renderer.error();
  renderer.Draw(list);
  engine::Bitmap shot = renderer.Read();
  // Reading as many rows as the corner piece is high covers the whole curve, down to where the
  // edge runs straight.
  int rows = static_cast<int>(side);
  std::vector<int> narrow = CornerProfile(shot, play, rows),
                   wide = CornerProfile(shot, scores, rows);
  ASSERT_GT(narrow.front(), 5) << "a rounded corner starts well in from the edge";
  EXPECT_LE(narrow.back(), 3) << "and reaches the edge, less the picture's clear margin";
  // Insets are whole pixels counted from a rounded-down left edge, so equal curves can still
  // differ by one.
  for (size_t row = 0; row < narrow.size(); ++row)
    EXPECT_NEAR(narrow[static_cast<size_t>(row)], wide[static_cast<size_t>(row)], 1)
        << "row " << row;
}

TEST_F(ButtonLookTest, TheMouseLightensAButtonAndAPressSinksItUntilReleased) {
  StartGame({.width = 1080, .height = 1920});
  SkipIntro();
  engine::Object& play = *Item("mMain/Play");
  engine::Label& label = *play.GetInChildren<engine::Label>();
  Rect r = play.ScreenRect();
  engine::Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
  // Finds the caption "Play" by its four glyphs and its first letter in a freshly built list, so
  // each call shows the current look. An empty DrawText comes back if it is not drawn.
  auto caption = [&] {
    for (const engine::DrawCommand& c : player().BuildDrawList().commands)
      if (auto* t = std::get_if<DrawText>(&c); t && t->glyphs.size() == 4 && t->glyphs[0].cp == 'P')
        return *t;
    return DrawText{};
  };
  const DrawText rest = caption();
  // The shorter prefix "button@" covers the hover and the pressed look at once.
  EXPECT_TRUE(QuadsOf(player().BuildDrawList(), "button@").empty());

  engine::Input& in = player().input();
  in.FeedMouseMove(middle);
  // Fed input takes effect in a frame, so one must run before the drawing is looked at.
  Frames(1);
  EXPECT_EQ(QuadsOf(player().BuildDrawList(), "button@hover#").size(), 9u);
  EXPECT_EQ(caption().color, label.color) << "the face lightens, the caption stays";

  in.FeedMouseButton(true, middle);
  Frames(1);
  engine::DrawList pressed = player().BuildDrawList();
  EXPECT_EQ(QuadsOf(pressed, "button@pressed#").size(), 9u);
  // The pressed look replaces the hover look, although the pointer is still over the button.
  EXPECT_TRUE(QuadsOf(pressed, "button@hover#").empty());
  DrawText down = caption();
  EXPECT_LT(down.color.r, label.color->r) << "dimmed";
  // With y up, a smaller origin is lower on the screen.
  EXPECT_LT(down.origin.y, rest.origin.y) << "sunk";
  EXPECT_EQ(down.origin.x, rest.origin.x);
  EXPECT_EQ(play.ScreenRect(), r) << "the layout does not move";

  in.FeedMouseButton(false, middle);
  Frames(2);
  EXPECT_EQ(game().activeMenu, "mPlayPacks") << "the press was a click";
  EXPECT_TRUE(QuadsOf(player().BuildDrawList(), "button@pressed#").empty());
  in.FeedMouseLeave();
  Frames(1);
  EXPECT_EQ(player().hoveredButton(), nullptr);
}

// Under the mouse every kind of button shows a look of its own, never a dimmed caption: a
// greyed caption is how a button that cannot be pressed looks.
TEST_F(ButtonLookTest, EveryKindOfButtonShowsTheMouseOtherwiseThanADisabledOne) {
  StartGame({.width = 540, .height = 960});
  SkipIntro();
  struct Case {
    const char* path;  // under the canvas
    const char* look;  // the picture it shows under the mouse
  };
  // Each entry pairs a step that opens a screen with the buttons to try there. The level comes
  // last because it leaves the menus, and it skips the how-to, which would otherwise appear since
  // nothing has been won in this game.
  const std::vector<std::pair<std::function<void()>, std::vector<Case>>> screens = {
      {[&] { game().MenuSelect("mMain"); },
       {{"Menu/mMain/Play", "button@hover#"}, {"Menu/mMain/MoreGames", "plate@hover#"}}},
      {[&] { game().MenuPlay(MenuPlayPacks); },
       {{"Menu/mPlayPacks/PackName3", "plate@hover#"},
        {"Menu/mPlayPacks/PackTotal3", "plate@hover#"},
        {"Menu/mPlayPacks/Back", "plate@hover#"}}},
      {[&] { game().MenuPlay(1); },
       {{"Menu/mPlayLevels/LevelsItems/Level3_2", "level_open@hover"},
        {"Menu/mPlayLevels/LevelButton3", "plate@hover#"}}},
      {[&] { ChooseLevel(game(), 1, 2, 1, HowTo::Skip); }, {{"State/Pause", "icon_pause@hover"}}},
  };
  engine::Input& in = player().input();
  for (const auto& [open, cases] : screens) {
    open();
    // A chosen level needs two frames to reach play, so three are enough for the pause button's
    // screen too.
    Frames(3);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.path);
      engine::Object* found = player().FindPath(std::string("Canvas/") + c.path);
      ASSERT_NE(found, nullptr);
      engine::Object& button = *found;
      Rect r = button.ScreenRect();
      in.FeedMouseMove({r.x + r.width / 2, r.y + r.height / 2});
      Frames(1);
      // Makes sure the pointer hit this very button and not another lying over its middle.
      ASSERT_EQ(player().hoveredButton(), &button);
      engine::DrawList list = player().BuildDrawList();
      EXPECT_FALSE(QuadsOf(list, c.look).empty());
      // A button without a "Label" child has no caption to compare and is checked by its picture
      // alone.
      if (engine::Object* labelled = button.FindChild("Label")) {
        const engine::Label& label = *labelled->Get<engine::Label>();
        Rect at = labelled->ScreenRect();
        int drawn = 0;
        // The caption is recognised by an origin exactly at its label's corner. The matches are
        // counted because a caption that was missing or had moved would otherwise skip the colour
        // check unnoticed.
        for (const engine::DrawCommand& d : list.commands)
          if (auto* t = std::get_if<DrawText>(&d);
              t && t->origin.x == at.x && t->origin.y == at.y) {
            EXPECT_EQ(t->color, label.color) << "the caption keeps its colour";
            ++drawn;
          }
        EXPECT_EQ(drawn, 1);
      }
    }
  }
  // With nothing to reset, the reset is grey and does not answer the mouse at all.
  game().MenuSettings();
  Frames(1);
  engine::Object& reset = *Item("mSettings/Reset");
  Rect r = reset.ScreenRect();
  in.FeedMouseMove({r.x + r.width / 2, r.y + r.height / 2});
  Frames(1);
  EXPECT_EQ(player().hoveredButton(), nullptr);
  EXPECT_EQ(reset.GetInChildren<engine::Label>()->color, kDisabledGrey);
  // The pointer rests on the reset button, yet no plate on the screen shows a hover or pressed
  // look.
  EXPECT_TRUE(QuadsOf(player().BuildDrawList(), "plate@").empty());
}

// The glyphs' box of a text as drawn (screen pixels, y up).
Rect InkBox(const DrawText& t) {
  // The limits start inside out so that the first glyph replaces them all. A text without glyphs
  // would give a box of negative size, so callers need at least one.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const engine::PlacedGlyph& g : t.glyphs) {
    // Rasterizing at the drawn size gives the visible ink, which is tighter than the line's height
    // and the glyph's advance.
    engine::GlyphBitmap b = t.font->Rasterize(g.cp, t.size);
    float left = t.origin.x + g.x + static_cast<float>(b.left);
    float top = t.origin.y + g.baseline + static_cast<float>(b.top);
    x0 = std::min(x0, left);
    x1 = std::max(x1, left + static_cast<float>(b.width));
    y1 = std::max(y1, top);
    // The bitmap's top is measured upwards from the baseline, so its bottom lies b.height below
    // that.
    y0 = std::min(y0, top - static_cast<float>(b.height));
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// The comparisons are strict: boxes from 0 to 10 and from 10 to 20 touch but do not overlap.
bool Overlap(Rect a, Rect b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class CheckMarkTest : public ButtonLookTest,
                      public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(CheckMarkTest, StandsClearOfTheLevelsNumber) {
  auto [width, height] = GetParam();
  StartGame({.width = width,
             .height = height,
             .store = StoreWith({{1, 4, 1, 500}, {1, 4, 2, 500}, {1, 4, 3, 500}, {1, 4, 4, 500}})});
  SkipIntro();
  game().MenuPlay(1);
  Frames(1);

  // The badge as painted: the white of the completed tile, in fractions of it (y up).
  const engine::Bitmap& done = *player().pictures().Get("level_done");
  // An empty box, inside out; bx1 stays -1 when no pixel qualifies, which the assertion after the
  // loop catches.
  int bx0 = done.width, by0 = done.height, bx1 = -1, by1 = -1;
  for (int y = 0; y < done.height; ++y)
    for (int x = 0; x < done.width; ++x) {
      const uint8_t* p = &done.rgba[(static_cast<size_t>(y) * done.width + x) * 4];
      // Near white means that even the weakest channel is above 200; the alpha limit leaves out
      // the faintest pixels, whatever their colour.
      if (p[3] > 60 && std::min({p[0], p[1], p[2]}) > 200) {
        bx0 = std::min(bx0, x), bx1 = std::max(bx1, x);
        by0 = std::min(by0, y), by1 = std::max(by1, y);
      }
    }
  ASSERT_GE(bx1, 0) << "the completed tile shows its mark";
  // The found limits are inclusive, hence the + 1, and rows are flipped to y up. In a picture 100
  // high, rows 10 to 29 give y = 1 - 30 / 100 = 0.7 and a height of 0.2.
  Rect badge{static_cast<float>(bx0) / done.width, 1 - static_cast<float>(by1 + 1) / done.height,
             static_cast<float>(bx1 + 1 - bx0) / done.width,
             static_cast<float>(by1 + 1 - by0) / done.height};
  Rect painted = LevelCheckBox();
  // The measured corner may be off by 2% of the tile from the box that LevelCheckBox gives.
  EXPECT_NEAR(badge.x, painted.x, 0.02f);
  EXPECT_NEAR(badge.y, painted.y, 0.02f);

  engine::DrawList list = player().BuildDrawList();
  for (int level = 1; level <= 4; ++level) {
    engine::Object& tile = *Item("mPlayLevels/LevelsItems/Level4_" + std::to_string(level));
    // All four levels of 4 colours were stored as won; a tile with another picture would have no
    // mark to compare.
    ASSERT_EQ(tile.Get<engine::Image>()->picture, "level_done");
    Rect t = tile.ScreenRect();
    Rect mark{t.x + badge.x * t.width, t.y + badge.y * t.height, badge.width * t.width,
              badge.height * t.height};
    const DrawText* number = nullptr;
    // The number is the single digit whose origin lies in this tile. Moving the point in by one
    // pixel keeps an origin on the tile's very edge from being missed, and comparing one character
    // works because the levels stop at 4.
    for (const engine::DrawCommand& c : list.commands)
      if (auto* d = std::get_if<DrawText>(&c); d && d->glyphs.size() == 1 &&
                                               d->glyphs[0].cp == U'0' + level &&
                                               t.Contains({d->origin.x + 1, d->origin.y + 1}))
        number = d;
    ASSERT_NE(number, nullptr) << level;
    // Clear by a margin, not only apart: a mark that grazes the digit reads as part of it.
    Rect ink = InkBox(*number);
    // On a tile 100 pixels wide the ink's box grows by 4 pixels on every side, so by 8 in width
    // and height.
    float gap = 0.04f * t.width;
    ink = {ink.x - gap, ink.y - gap, ink.width + 2 * gap, ink.height + 2 * gap};
    EXPECT_FALSE(Overlap(mark, ink))
        << "level " << level << ": mark " << mark.x << "," << mark.y << " " << mark.width << "x"
        << mark.height << ", number " << ink.x << "," << ink.y << " " << ink.width << "x"
        << ink.height;
  }
}

// The first two sizes share one shape at full and half scale, where rounding weighs differently;
// the others are a squarer screen (0.75) and a taller one (0.45).
INSTANTIATE_TEST_SUITE_P(ScreenSizes, CheckMarkTest,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{540, 960},
                                           std::pair{1536, 2048}, std::pair{1080, 2400}));

}  // namespace
}  // namespace quorila::testing
