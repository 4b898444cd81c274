// Every screen at the phone and tablet shapes the game is played on: every button that can be
// pressed lies on the screen, is the button a press at its centre reaches, and holds its caption;
// every label's text lies on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/widgets.h"
#include "fixture.h"
#include "game/choose_level.h"
#include "menus/fixed_place.h"
#include "saved_results.h"

namespace quorila::testing {
namespace {

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{1080, 1920}, {1080, 2340}, {1080, 2520}, {1536, 2048}, {1000, 1000}};

// Where the screens' own geometry puts two things on one another, by design: a pack's count of
// completed levels and its total are one caption in two colours, each a button over the other
// (keys take them as one stop); a scores row's level line and its date share the row; a how-to
// screen's first paragraph stands in a rectangle that reaches up to the heading, so the box of
// its first line meets the heading's (the letters do not).
const std::set<std::pair<std::string, std::string>> kTouching = {
    {"PackComplete", "PackTotal"},
    {"Level", "Date"},
    {"HowTo", "Text1"},
};

// The rows of the levels screen ("2 colors" ...) are right-aligned at 0.36 of the menu's width,
// so at a phone's width their padding reaches a few pixels past the left edge; their captions
// lie on the screen, and that is what is held to it.
const std::set<std::string> kPaddingOverTheEdge = {"LevelButton"};

// Where a label's text is drawn, by its alignment at its measured size (a wrapped one as the
// lines it breaks into in its rectangle).
engine::Rect TextBox(const engine::Object& o, const engine::FontSet& fonts) {
  const engine::Label& l = *o.Get<engine::Label>();
  const engine::Rect r = o.ScreenRect();
  float w = l.preferredWidth(), h = l.preferredHeight();
  if (l.wrap) {
    engine::TextLayout lines =
        engine::LayOutText(fonts.Face(l.bold), l.text, static_cast<float>(l.fontSize), r.width,
                           r.height, l.hAlign, l.vAlign, true);
    w = lines.width;
    h = lines.height;
  }
  const float x = l.hAlign == engine::HAlign::Left    ? r.x
                  : l.hAlign == engine::HAlign::Right ? r.x + r.width - w
                                                      : r.x + (r.width - w) / 2;
  const float y = l.vAlign == engine::VAlign::Bottom ? r.y
                  : l.vAlign == engine::VAlign::Top  ? r.y + r.height - h
                                                     : r.y + (r.height - h) / 2;
  return {x, y, w, h};
}

bool OnScreen(const engine::Rect& r, float W, float H) {
  constexpr float kSlack = 0.5f;  // the rounding of positions
  return r.x >= -kSlack && r.y >= -kSlack && r.x + r.width <= W + kSlack &&
         r.y + r.height <= H + kSlack;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  constexpr float kSlack = 1;
  return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width &&
         a.y + kSlack < b.y + b.height && b.y + kSlack < a.y + a.height;
}

// The object's name without its number ("PackTotal3" is a "PackTotal").
std::string Kind(const engine::Object& o) {
  std::string name = o.name();
  while (!name.empty() && name.back() >= '0' && name.back() <= '9') name.pop_back();
  return name;
}

bool Touching(const engine::Object& a, const engine::Object& b) {
  for (const std::string& x : {a.name(), Kind(a)})
    for (const std::string& y : {b.name(), Kind(b)})
      if (kTouching.contains({x, y}) || kTouching.contains({y, x})) return true;
  return false;
}

class ScreensLayoutTest : public GameTest {
 protected:
  // Results in three packs, so that the scores screen has rows with dates and the packs counts
  // of completed levels, the last a best of five digits (more than a level of the largest board
  // gives but for one turn that finishes six colours at once); none where the how-to screens are
  // wanted, which show on a first run.
  void Start(Size size, bool results) {
    StartGame({.width = size.width,
               .height = size.height,
               .store = results ? StoreWith({{1, 2, 1, 310}, {5, 6, 2, 1250}, {9, 8, 4, 99999}})
                                : engine::MakeMemoryStore()});
    W = static_cast<float>(size.width);
    H = static_cast<float>(size.height);
    SkipIntro();
  }

  void Collect(engine::Object& o, std::vector<engine::Object*>& buttons,
               std::vector<engine::Object*>& labels) {
    if (!o.activeSelf() || o.destroyed()) return;
    if (o.hasRect()) {
      auto* b = o.Get<engine::Button>();
      engine::Rect r = o.ScreenRect();
      if (b && b->interactable && r.width > 0 && r.height > 0) buttons.push_back(&o);
      auto* l = o.Get<engine::Label>();
      if (l && !l->text->empty()) labels.push_back(&o);
    }
    for (size_t i = 0; i < o.childCount(); ++i) Collect(o.child(i), buttons, labels);
  }

  // The checks on whatever the screen shows now.
  void Check(const std::string& screen) {
    SCOPED_TRACE(screen + " at " + std::to_string(static_cast<int>(W)) + "x" +
                 std::to_string(static_cast<int>(H)));
    // What a player can press now: the screen on show, or in play the status bar.
    std::vector<engine::Object*> buttons, labels;
    Collect(screen == "play" ? *game().goState : *Item(screen), buttons, labels);
    ASSERT_FALSE(buttons.empty());
    for (engine::Object* o : buttons) {
      const engine::Rect r = o->ScreenRect();
      auto* own = o->GetInChildren<engine::Label>();
      if (kPaddingOverTheEdge.contains(Kind(*o)) && own) {
        EXPECT_TRUE(OnScreen(TextBox(own->object(), player().fonts()), W, H))
            << o->Path() << "'s caption";
      } else {
        EXPECT_TRUE(OnScreen(r, W, H)) << o->Path() << " lies off the screen";
      }
      const engine::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
      engine::Button* at = player().ButtonAt(centre);
      if (at != o->Get<engine::Button>() && !(at && Touching(at->object(), *o))) {
        engine::Object* top = player().PointerTargetAt(centre);
        ADD_FAILURE() << o->Path() << " is covered at its centre by "
                      << (top ? top->Path() : std::string("nothing"));
      }
      if (engine::Label* caption = o->GetInChildren<engine::Label>();
          caption && !caption->text->empty() && !caption->wrap) {
        const engine::Rect c = caption->object().ScreenRect();
        EXPECT_LE(caption->preferredWidth(), c.width + 0.5f)
            << o->Path() << ": \"" << caption->text << "\" is wider than its button";
        EXPECT_LE(caption->preferredHeight(), c.height + 0.5f)
            << o->Path() << ": \"" << caption->text << "\" is taller than its button";
      }
    }
    // Every label's text on the screen, and no two texts on one another.
    for (engine::Object* o : labels) {
      const engine::Rect box = TextBox(*o, player().fonts());
      const std::string& text = o->Get<engine::Label>()->text;
      EXPECT_TRUE(OnScreen(box, W, H)) << o->Path() << ": \"" << text << "\" runs off the screen ("
                                       << box.x << " to " << box.x + box.width << ")";
      for (engine::Object* other : labels)
        if (other < o && other->parent() != o && o->parent() != other && !Touching(*o, *other) &&
            !Touching(*o->parent(), *other->parent()) &&
            Overlap(box, TextBox(*other, player().fonts())))
          ADD_FAILURE() << o->Path() << ": \"" << text << "\" lies over " << other->Path();
    }
  }

  // Each screen as a player reaches it, from the main menu.
  void Reach(const std::string& screen) {
    if (screen == "mPlayPacks" || screen == "mPlayLevels") Click("mMain/Play");
    if (screen == "mPlayLevels") {
      game().MenuPlay(8);  // the largest pack
      Frames(1);
    }
    if (screen == "mScores") Click("mMain/Scores");
    if (screen == "mSettings" || screen == "mReset") Click("mMain/Settings");
    if (screen == "mReset") Click("mSettings/Reset");
    if (screen == "mAbout") Click("mMain/About");
    if (screen == "mQuit") {
      game().MenuSelect("mQuit");
      Frames(1);
    }
    if (screen == "mHowTo" || screen == "mHowTo2") {
      ASSERT_EQ(ChooseLevel(game(), 1, 2, 1, HowTo::Show), "");
      Frames(1);
    }
    if (screen == "mHowTo2") Click("mHowTo/Continue");
    if (screen == "play" || screen == "mPause") StartLevel(9, 8, 4);
    if (screen == "mPause") {
      game().MenuPause();
      Frames(1);
    }
    if (screen == "mLevelComplete") {
      StartLevel(1, 4, 2);
      game().game_scoresTotal = 123456;
      game().game_stepsTotal = 999;
      game().LevelOk();
      Frames(1);
    }
    if (screen != "play") {
      ASSERT_EQ(game().activeMenu, screen);
    }
  }

  float W = 0, H = 0;
};

const char* const kScreens[] = {"mMain",  "mPlayPacks", "mPlayLevels",   "mScores", "mSettings",
                                "mReset", "mAbout",     "mQuit",         "mHowTo",  "mHowTo2",
                                "play",   "mPause",     "mLevelComplete"};

TEST_F(ScreensLayoutTest, EveryScreenFitsEveryShape) {
  for (Size size : kSizes)
    for (const char* screen : kScreens) {
      Start(size, !std::string_view(screen).starts_with("mHowTo"));
      Reach(screen);
      Check(screen);
    }
}

void VisitPlaced(const engine::Object& o,
                 const std::function<void(const engine::Object&, const FixedPlace&)>& f) {
  if (const FixedPlace* place = o.Get<FixedPlace>()) f(o, *place);
  for (size_t i = 0; i < o.childCount(); ++i) VisitPlaced(o.child(i), f);
}

// Every item the scene places at start-up stands where the scene's place for it says, at every
// shape: its pivot on its point of the menu rectangle, or on the corner of a rectangle of its
// own with that rectangle's size, and its text at its font size, a share of the menu's height.
TEST_F(ScreensLayoutTest, EveryFixedItemStandsWhereTheSceneSays) {
  for (Size size : kSizes) {
    Start(size, true);
    const engine::Rect m = game().scrMenu;
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    std::set<std::string> screensPlaced;
    VisitPlaced(*game().goMenu, [&](const engine::Object& o, const FixedPlace& place) {
      if (!place.onCreate) return;
      SCOPED_TRACE(o.Path());
      screensPlaced.insert(
          o.Path().substr(0, o.Path().find('/', game().goMenu->Path().size() + 1)));
      const engine::Vec2 at = o.ScreenPosition();
      if (place.hasRect) {
        EXPECT_NEAR(at.x, m.x + m.width * place.rx, 0.01f);
        EXPECT_NEAR(at.y, m.y + m.height * place.ry, 0.01f);
        EXPECT_NEAR(o.Size().x, m.width * (place.rx2 - place.rx), 0.01f);
        EXPECT_NEAR(o.Size().y, m.height * (place.ry2 - place.ry), 0.01f);
      } else {
        EXPECT_NEAR(at.x, m.x + m.width * place.x, 0.01f);
        EXPECT_NEAR(at.y, m.y + m.height * place.y, 0.01f);
      }
      if (place.builder != Place::Builder::None) {
        const engine::Label* label = o.GetInChildren<engine::Label>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->fontSize, static_cast<int>(m.height * place.font));
      }
    });
    // Each screen is placed from the scene, not only some.
    for (size_t i = 0; i < game().goMenu->childCount(); ++i) {
      const engine::Object& screen = game().goMenu->child(i);
      EXPECT_TRUE(screensPlaced.contains(screen.Path())) << screen.Path() << " has no place";
    }
  }
}

}  // namespace
}  // namespace quorila::testing
