// The game in each shipped language: how one is chosen, what a change relays out, plurals and
// dates, and every screen's texts fitting their places.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/font.h"
#include "engine/haptics.h"
#include "game/languages.h"

#include "fixture.h"
#include "printers.h"
#include "saved_results.h"

namespace quorila::testing {
namespace {

class LanguageTest : public GameTest {
 protected:
  // A path without a label yields a text naming that path, so a wrong path shows up as a failed
  // comparison that says what was missing, not as a null dereference.
  std::string Caption(const std::string& path) {
    engine::Label* label = LabelAt(path);
    return label ? label->text.get() : "(no label " + path + ")";
  }
};

// The system's list is tried in order and the region need not match. In the fourth case "ja" is
// not shipped, so the next entry "ru_RU" gives "ru" and "de" is never reached. "pt_PT" is served
// by "pt_BR", the one Portuguese there is, and a list with no shipped language, or an empty one,
// ends at English.
TEST_F(LanguageTest, TheSystemsLanguageWhereShippedElseEnglish) {
  struct Case {
    std::vector<std::string> system;
    const char* inUse;
    const char* play;
  };
  const Case cases[] = {
      {{}, "en", "Play"},
      {{"ja_JP", "ko"}, "en", "Play"},
      {{"de_DE"}, "de", "Spielen"},
      {{"ja", "ru_RU", "de"}, "ru", "Играть"},
      {{"pt_PT"}, "pt_BR", "Jogar"},
      {{"en_GB", "de"}, "en", "Play"},
  };
  for (const Case& c : cases) {
    StartGame({.systemLanguages = c.system});
    EXPECT_EQ(game().LanguageInUse(), c.inUse);
    // The intro has not been skipped here, so the main menu's captions must already be in the
    // chosen language when the game starts.
    EXPECT_EQ(Caption("mMain/Play"), c.play);
  }
}

TEST_F(LanguageTest, TheSettingGoesBeforeTheSystemAndAChosenLanguageBeforeBoth) {
  // StartGame takes the store over by move, so each start below builds a new one and writes the
  // setting into it again.
  auto store = StoreWith({});
  store->SetInt("la", LanguageSetting("uk"));
  StartGame({.store = std::move(store), .systemLanguages = {"de"}});
  EXPECT_EQ(game().LanguageInUse(), "uk");
  EXPECT_EQ(Caption("mMain/Settings"), "Налаштування");

  store = StoreWith({});
  store->SetInt("la", LanguageSetting("uk"));
  StartGame({.store = std::move(store), .language = "fr", .systemLanguages = {"de"}});
  EXPECT_EQ(game().LanguageInUse(), "fr");

  // A stored language the game no longer ships is automatic.
  store = StoreWith({});
  // The code "xx" belongs to no language in the list. The expected result is the system's "de",
  // which tells a fall back to automatic apart from a plain fall back to English.
  store->SetInt("la", LanguageSetting("xx"));
  StartGame({.store = std::move(store), .systemLanguages = {"de"}});
  EXPECT_EQ(game().LanguageInUse(), "de");
}

TEST_F(LanguageTest, TheSettingStepsThroughEveryLanguageByItsOwnNameAndStoresEach) {
  StartGame({.systemLanguages = {"it"}});
  SkipIntro();
  Click("mMain/Settings");
  EXPECT_EQ(Caption("mSettings/LanguageVal"), "Automatica");

  std::vector<std::string> shown;
  // The bound is inclusive on purpose: nine languages need nine clicks, and the tenth goes round
  // to automatic, where the test began.
  for (size_t i = 0; i <= Languages().size(); ++i) {
    Click("mSettings/LanguageVal");
    shown.push_back(Caption("mSettings/LanguageVal"));
    // The automatic setting has no language of its own and gives null here, in which case the
    // system's "it" must be in use. That is also why the last caption expected below is the
    // Italian word for automatic.
    const Language* chosen = LanguageOfSetting(player().store().GetInt("la"));
    EXPECT_EQ(game().LanguageInUse(), chosen ? chosen->code : "it");
  }
  const std::vector<std::string> expected = {"English",    "Deutsch",   "Français", "Español",
                                             "Italiano",   "Português", "Polski",   "Русский",
                                             "Українська", "Automatica"};
  EXPECT_EQ(shown, expected);
  // The default of -1 tells a stored 0 from a missing key: going back to automatic has to write
  // its value, not just leave the old one or drop it.
  EXPECT_EQ(player().store().GetInt("la", -1), 0);
}

TEST_F(LanguageTest, AChangeRelaysOutEveryScreenAtOnce) {
  StartGame();
  SkipIntro();
  Click("mMain/Settings");
  // Measured before the language changes, so that the check further down can show the item really
  // was resized.
  const float englishWidth = Item("mMain/Settings")->Size().x;
  while (game().LanguageInUse() != "ru") Click("mSettings/LanguageVal");

  EXPECT_EQ(Caption("mSettings/Settings"), "Настройки");
  EXPECT_EQ(Caption("mSettings/Back"), "Назад");
  EXPECT_EQ(Caption("mSettings/SymbolsVal"), "Выкл.");
  // This screen is not the one open, so its text shows that a change reaches hidden screens too,
  // without waiting for them to be shown.
  EXPECT_EQ(Caption("mHowTo2/Text3"), "Коснитесь, чтобы начать");
  // The fixed screens are laid out around the new texts, not the old ones.
  const engine::Label& main = *LabelAt("mMain/Settings");
  EXPECT_EQ(main.text, "Настройки");
  // The item is as wide as its text plus half the font size: at a font size of 60 that is 30 more
  // than the preferred width. Comparing with the label's present width catches an item still sized
  // for the former text.
  EXPECT_FLOAT_EQ(Item("mMain/Settings")->Size().x,
                  0.5f * static_cast<float>(main.fontSize) + main.preferredWidth());
  // Without this the check above could pass on a Russian text that happened to be as wide as the
  // English one, and would then prove nothing about the new layout.
  EXPECT_NE(Item("mMain/Settings")->Size().x, englishWidth);
  // What the code writes follows too: the packs, then back in English again.
  Click("mSettings/Back");
  Click("mMain/Play");
  EXPECT_EQ(Caption("mPlayPacks/PackName1"), "Поле 5x7");
  Click("mPlayPacks/Back");
  Click("mMain/Settings");
  while (game().LanguageInUse() != "en") Click("mSettings/LanguageVal");
  Click("mSettings/Back");
  Click("mMain/Play");
  EXPECT_EQ(Caption("mPlayPacks/PackName1"), "5x7 board");
  EXPECT_EQ(Caption("mPlayPacks/Packs"), "Choose a board");
}

TEST_F(LanguageTest, PluralsAndDatesFollowTheLanguage) {
  struct Case {
    const char* language;
    const char* date;
    const char* line2;  // 2 colours
    const char* line5;  // 5 colours
    const char* row2;
    const char* row5;
  };
  // The counts 2 and 5 are chosen because Russian, Polish and Ukrainian use different plural forms
  // for them, as in "2 цвета" and "5 цветов". German, English and Portuguese have the same form
  // for both, so there the two columns differ in the number alone.
  const Case cases[] = {
      {"en", "05 Mar 2024, 17:09", "5x7 board, 2 colors, 1 level", "5x7 board, 5 colors, 1 level",
       "2 colors", "5 colors"},
      {"de", "05. März 2024, 17:09", "Brett 5x7, 2 Farben, Level 1", "Brett 5x7, 5 Farben, Level 1",
       "2 Farben", "5 Farben"},
      {"ru", "05 мар. 2024 г., 17:09", "Поле 5x7, 2 цвета, уровень 1",
       "Поле 5x7, 5 цветов, уровень 1", "2 цвета", "5 цветов"},
      {"pl", "05 mar 2024, 17:09", "Plansza 5x7, 2 kolory, poziom 1",
       "Plansza 5x7, 5 kolorów, poziom 1", "2 kolory", "5 kolorów"},
      {"uk", "05 бер. 2024 р., 17:09", "Поле 5x7, 2 кольори, рівень 1",
       "Поле 5x7, 5 кольорів, рівень 1", "2 кольори", "5 кольорів"},
      {"pt_BR", "05 de mar. de 2024, 17:09", "Tabuleiro 5x7, 2 cores, nível 1",
       "Tabuleiro 5x7, 5 cores, nível 1", "2 cores", "5 cores"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    const int now = static_cast<int>(kTestNow);
    // The fields of a result are pack, colours, level, the saved value and the time. Both results
    // carry the same time and level, and the one with 2 colours is expected in row 0, the one with
    // 5 in row 1.
    StartGame(
        {.store = StoreWith({{1, 2, 1, 90, now}, {1, 5, 1, 80, now}}), .language = c.language});
    SkipIntro();
    game().MenuScores();
    EXPECT_EQ(Caption("mScores/ScoresItems/Date0"), c.date);
    EXPECT_EQ(Caption("mScores/ScoresItems/Level0"), c.line2);
    EXPECT_EQ(Caption("mScores/ScoresItems/Level1"), c.line5);
    game().MenuPlay(1);
    // The number in the button's name is its count of colours, not a level.
    EXPECT_EQ(Caption("mPlayLevels/LevelButton2"), c.row2);
    EXPECT_EQ(Caption("mPlayLevels/LevelButton5"), c.row5);
  }
}

TEST_F(LanguageTest, TheStatusBarsLabels) {
  StartGame({.language = "es"});
  SkipIntro();
  // Pack 1 with three colours, level 2. No turn has been made yet, so the colours and the turns
  // both start at 0.
  StartLevel(1, 3, 2);
  EXPECT_EQ(game().txtLevel->text, "Nivel: 2/3");
  EXPECT_EQ(game().txtColors->text, "Colores: 0/3");
  EXPECT_EQ(game().txtSteps->text, "Giros: 0/0");
}

// Every text's box on the screen, as its label lays it out in its rectangle.
struct TextBox {
  std::string path;
  engine::Rect ink;       // where its letters are drawn
  engine::Rect owner;     // the button it is the caption of, or its own rectangle
  bool onButton = false;  // the caption of a button with a face of its own
};

// The path serves as a text's identity: each language runs in a game of its own, so objects cannot
// be compared, but the same label has the same path in both. "Canvas" itself is left out, giving
// for example "Menu/mMain/Play".
std::string PathOf(const engine::Object& o) {
  std::string path = o.name();
  for (const engine::Object* p = o.parent(); p && p->name() != "Canvas"; p = p->parent())
    path = p->name() + "/" + path;
  return path;
}

// A glyph's letters as the renderer draws them, rasterized once for the whole test.
const engine::GlyphBitmap& Ink(const engine::Font& font, char32_t cp, float size) {
  // The size is part of the key because the same character has another bitmap at another size.
  // References into a std::map stay valid as entries are added, so the returned reference can be
  // held while further glyphs are looked up.
  static std::map<std::tuple<const engine::Font*, char32_t, float>, engine::GlyphBitmap> cache;
  auto key = std::make_tuple(&font, cp, size);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, font.Rasterize(cp, size)).first;
  return it->second;
}

// Walks the tree from `o` downwards and adds one box for each visible text. An inactive object
// ends the walk for its whole subtree, since its children are not drawn either. Only `o` and what
// lies below it are checked, so the caller must have shown the screen first.
void Collect(const engine::Object& o, std::vector<TextBox>& out) {
  if (!o.activeSelf()) return;
  if (const engine::Label* label = o.Get<engine::Label>(); label && !label->text->empty()) {
    const engine::Rect r = o.ScreenRect();
    const float size = label->DrawSize();
    const engine::Font& font = label->font();
    // Laid out with the label's own draw size, alignment and wrapping, so the glyphs land where
    // the label would put them, including any that run past the rectangle.
    const engine::TextLayout layout = engine::LayOutText(font, label->text, size, r.width, r.height,
                                                         label->hAlign, label->vAlign, label->wrap);
    TextBox box;
    box.path = PathOf(o);
    // The edges start inside out, so the first glyph with ink sets all four. If there is none,
    // `right` stays below `left` and the box is dropped at the end.
    float left = 1e9f, right = -1e9f, top = -1e9f, bottom = 1e9f;
    for (const engine::PlacedGlyph& g : layout.glyphs) {
      const engine::GlyphBitmap& ink = Ink(font, g.cp, size);
      // A space has no pixels; counting it would stretch the box over empty ground and report
      // overlaps nobody can see.
      if (ink.width == 0) continue;
      left = std::min(left, r.x + g.x + static_cast<float>(ink.left));
      right = std::max(right, r.x + g.x + static_cast<float>(ink.left + ink.width));
      // Y grows upwards, and `ink.top` is the height of the bitmap's upper edge above the
      // baseline. With r.y 100, baseline 20, top 15 and height 18, the ink reaches from 117 to
      // 135, so it hangs 3 below the baseline at 120.
      top = std::max(top, r.y + g.baseline + static_cast<float>(ink.top));
      bottom = std::min(bottom, r.y + g.baseline + static_cast<float>(ink.top - ink.height));
    }
    box.ink = {left, bottom, right - left, top - bottom};
    box.owner = r;
    // The search starts at the label's own object and stops at the nearest button, whose rectangle
    // then replaces the label's as the owner.
    for (const engine::Object* p = &o; p; p = p->parent())
      if (p->Get<engine::Button>()) {
        box.owner = p->ScreenRect();
        const engine::Image* face = p->Get<engine::Image>();
        // A button without an image, or with a fully transparent one, has no visible edge for its
        // caption to cross, so its text is not held to the button's width.
        box.onButton = face && face->color->a > 0;
        break;
      }
    if (right > left) out.push_back(box);
  }
  for (size_t i = 0; i < o.childCount(); ++i) Collect(o.child(i), out);
}

// The boxes must share more than one unit on both axes. With `a` from 0 to 10, a box starting at
// 9.5 only touches it, as 10.5 is not below 10, while one starting at 8 overlaps. Two texts side
// by side on one line therefore do not count.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  constexpr float kTouch = 1;
  return a.x + kTouch < b.x + b.width && b.x + kTouch < a.x + a.width &&
         a.y + kTouch < b.y + b.height && b.y + kTouch < a.y + a.height;
}

struct Screen {
  const char* name;
  std::function<void(GameTest&, Game&)> show;
};

class EveryScreenTest
    : public GameTest,
      public ::testing::WithParamInterface<std::tuple<const char*, engine::Vec2>> {
 protected:
  // Each screen's texts, shown in `language` on a game with results in the largest pack.
  std::vector<std::pair<std::string, std::vector<TextBox>>> Screens(const std::string& language,
                                                                    engine::Vec2 size) {
    // Levels 1 to 9 are saved with 1001 to 1009, so the screens are filled with results and
    // four-digit values.
    std::vector<SavedResult> results;
    for (int level = 1; level <= 9; ++level) results.push_back({9, 8, level, 1000 + level});
    // A device that can vibrate, so the settings show every row they have.
    StartGame({.width = static_cast<int>(size.x),
               .height = static_cast<int>(size.y),
               .store = StoreWith(results),
               .haptics = std::make_unique<engine::RecordingHaptics>(true),
               .language = language});
    SkipIntro();
    const auto select = [](const char* screen) {
      return [screen](GameTest&, Game& g) { g.MenuSelect(screen); };
    };
    const Screen screens[] = {
        {"mMain", select("mMain")},
        {"mPlayPacks", [](GameTest&, Game& g) { g.MenuPlay(MenuPlayPacks); }},
        {"mPlayLevels", [](GameTest&, Game& g) { g.MenuPlay(9); }},
        {"mScores", [](GameTest&, Game& g) { g.MenuScores(); }},
        {"mSettings", [](GameTest&, Game& g) { g.MenuSettings(); }},
        {"mAbout", select("mAbout")},
        {"mHowTo", select("mHowTo")},
        {"mHowTo2", select("mHowTo2")},
        {"mQuit", select("mQuit")},
        {"mReset", select("mReset")},
    };
    std::vector<std::pair<std::string, std::vector<TextBox>>> out;
    for (const Screen& s : screens) {
      s.show(*this, game());
      std::vector<TextBox> boxes;
      // Collecting from the screen's own object keeps the texts of other menus and of the status
      // bar out of its list.
      Collect(*Item(s.name), boxes);
      out.emplace_back(s.name, boxes);
    }
    // The settings with their longest value: the language's own name.
    for (int i = 0; i < 12 && LabelAt("mSettings/LanguageVal")->text !=
                                  FindLanguage(game().LanguageInUse())->name;
         ++i)
      game().MenuLanguage(MenuLanguageStep);
    // The loop above gives up after 12 steps, more than the ten values the setting goes through,
    // so a name that never appears cannot hang the test.
    std::vector<TextBox> settings;
    Collect(*Item("mSettings"), settings);
    out.emplace_back("mSettings (named)", settings);

    // The order of the steps from here on matters: pausing works only during play, and the game
    // has to be resumed before the level is completed. The status bar is read first, while no menu
    // is open.
    StartLevel(9, 8, 4);
    std::vector<TextBox> bar;
    Collect(*player().FindPath("Canvas/State"), bar);
    out.emplace_back("State", bar);
    game().MenuPause();
    std::vector<TextBox> pause;
    Collect(*Item("mPause"), pause);
    out.emplace_back("mPause", pause);
    game().MenuResume();
    game().LevelOk();
    std::vector<TextBox> done;
    Collect(*Item("mLevelComplete"), done);
    out.emplace_back("mLevelComplete", done);
    return out;
  }
};

// The design's own geometry lets some texts touch (the scores' level line and date, a count and
// its total): the English screens say which pairs may, and no language may add another.
TEST_P(EveryScreenTest, EveryTextFitsTheScreenItsButtonAndItsNeighbours) {
  // Every text is checked against the edges of the screen, against its button's sides, and against
  // the other texts of the same screen, with the English run at the same size as the measure for
  // allowed overlaps.
  const auto [language, size] = GetParam();
  // Each call starts its own game. The boxes hold plain copies of paths and rectangles, so the
  // English ones remain usable after the second start.
  const auto english = Screens("en", size);
  const auto shown = Screens(language, size);
  // The two lists are matched by index below, which relies on both runs listing the same screens
  // in the same order.
  ASSERT_EQ(english.size(), shown.size());
  for (size_t s = 0; s < shown.size(); ++s) {
    const auto& [screen, boxes] = shown[s];
    SCOPED_TRACE(std::string(language) + " " + screen);
    // Texts are matched by path and not by position in the list, because a label that is empty in
    // one language is left out of that list and would shift the rest.
    auto touchesInEnglish = [&](const std::string& a, const std::string& b) {
      const std::vector<TextBox>& en = english[s].second;
      for (const TextBox& x : en)
        for (const TextBox& y : en)
          if (x.path == a && y.path == b && Overlap(x.ink, y.ink)) return true;
      return false;
    };
    for (const TextBox& t : boxes) {
      // Half a unit of slack at each edge allows for rounding: on a screen 1080 wide, ink may end
      // at 1080.5 but not at 1081.
      EXPECT_GE(t.ink.x, -0.5f) << t.path;
      EXPECT_LE(t.ink.x + t.ink.width, size.x + 0.5f) << t.path;
      EXPECT_GE(t.ink.y, -0.5f) << t.path;
      EXPECT_LE(t.ink.y + t.ink.height, size.y + 0.5f) << t.path;
      // Only the width is compared with the button; the height is held to the screen and the
      // neighbours alone.
      if (t.onButton) {
        EXPECT_GE(t.ink.x, t.owner.x - 0.5f) << t.path;
        EXPECT_LE(t.ink.x + t.ink.width, t.owner.x + t.owner.width + 0.5f) << t.path;
      }
      // Comparing addresses within one vector takes each pair once and never a text with itself. A
      // failure is added without stopping, so one run reports every clash on every screen.
      for (const TextBox& u : boxes)
        if (&t < &u && Overlap(t.ink, u.ink) && !touchesInEnglish(t.path, u.path))
          ADD_FAILURE() << t.path << " overlaps " << u.path << ": " << t.ink.x << "," << t.ink.y
                        << " " << t.ink.width << "x" << t.ink.height << " and " << u.ink.x << ","
                        << u.ink.y << " " << u.ink.width << "x" << u.ink.height;
    }
  }
}

// Called while the tests are being registered, before any game has started, so the list of
// languages must be available without one.
std::vector<const char*> Codes() {
  std::vector<const char*> codes;
  for (const Language& l : Languages()) codes.push_back(l.code);
  return codes;
}

// Nine languages at five sizes make 45 tests, from a tall phone to a square. English is among them
// and is compared with itself, which still checks it against the screen and its buttons.
INSTANTIATE_TEST_SUITE_P(
    Languages, EveryScreenTest,
    ::testing::Combine(::testing::ValuesIn(Codes()),
                       ::testing::Values(engine::Vec2{1080, 1920}, engine::Vec2{1080, 2520},
                                         engine::Vec2{1536, 2048}, engine::Vec2{1000, 1000},
                                         engine::Vec2{540, 960})),
    [](const auto& param) {
      // Test names may hold only letters, digits and underscores, so the sizes are cast to whole
      // numbers to avoid a decimal point, as in "pt_BR_1080x1920".
      const engine::Vec2 size = std::get<1>(param.param);
      return std::string(std::get<0>(param.param)) + "_" +
             std::to_string(static_cast<int>(size.x)) + "x" +
             std::to_string(static_cast<int>(size.y));
    });

}  // namespace
}  // namespace quorila::testing
