// The scene tree. Every screen is written out here, in the order it is drawn, with its texts,
// where the layout puts each item and what its buttons call; the game finds these objects by
// name.
#include "scene/scene.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/bar_place.h"
#include "board/screen_fade.h"
#include "diag/cam.h"
#include "engine/widgets.h"
#include "game/game.h"
#include "game/sayings.h"
#include "game/text.h"
#include "menus/fixed_place.h"
#include "scene/art.h"
#include "scene/art_symbols.h"
#include "sound/peltavox.h"

namespace quorila {

namespace {

using engine::HAlign;
using engine::Object;
using engine::RectTransform;
using engine::VAlign;
using engine::Vec2;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kBottomLeft{0, 0};
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kTopCentre{0.5f, 1};
constexpr Vec2 kBottomCentre{0.5f, 0};
constexpr Vec2 kLeftMiddle{0, 0.5f};
constexpr Vec2 kRightMiddle{1, 0.5f};
constexpr Vec2 kBottomRight{1, 0};

// Where the layout puts an item (see FixedPlace): by a builder at a point of the menu rectangle
// with a font size, fractions of it, and/or in a rectangle of it. The fractions are the game's
// design; the texts are measured when the screen's size is known.
using Builder = FixedPlace::Builder;
constexpr Builder T = Builder::Text;
constexpr Builder B = Builder::Button;
constexpr Builder I = Builder::IconButton;
constexpr Builder L = Builder::LevelButton;

struct At {
  Builder builder;
  float x, y, font;
  int align = AlignKeep;
};
struct In {
  float x, y, x2, y2;
};

// From one item of a list to the next: rows stand 0.08 of the menu's height apart downwards.
constexpr Vec2 kNextRow{0, -0.08f};

quorila::Place PlaceAt(At at, Vec2 step = {0, 0}) {
  quorila::Place place;
  place.builder = at.builder;
  place.x = at.x;
  place.y = at.y;
  place.font = at.font;
  place.align = at.align;
  place.dx = step.x;
  place.dy = step.y;
  return place;
}

// The helpers that add a component to an item are kept out of line: the scene is built once, and
// a copy of each at every one of the hundred items made the menus' building the largest function
// the page runs, all of which the browser compiles before the first frame. For the same reason
// the helpers take their names and texts as views, not as strings made at every call.
[[gnu::noinline]] FixedPlace& PlaceOf(Object& o) {
  FixedPlace* place = o.Get<FixedPlace>();
  return place ? *place : o.Add<FixedPlace>();
}

// Before any rectangle of its own (Place with In). Out of line, as PlaceOf.
[[gnu::noinline]] Object& Place(Object& o, At at) {
  static_cast<quorila::Place&>(PlaceOf(o)) = PlaceAt(at);
  return o;
}

Object& Place(Object& o, In in) {
  FixedPlace& place = PlaceOf(o);
  place.hasRect = true;
  place.rx = in.x;
  place.ry = in.y;
  place.rx2 = in.x2;
  place.ry2 = in.y2;
  return o;
}

Object& Place(Object& o, At at, In in) {
  return Place(Place(o, at), in);
}

// Placed only when the game fills the item in.
Object& PlaceLater(Object& o, At at) {
  Place(o, at).Get<FixedPlace>()->onCreate = false;
  return o;
}

// Where else the game may put the item (Fill::place from 1).
Object& Also(Object& o, At at) {
  o.Get<FixedPlace>()->others.push_back(PlaceAt(at));
  return o;
}

// The ways the item reads when the game fills it in (Fill::way from 0), each a text of the scene
// with its colour; the game gives only the values. Out of line, as PlaceOf.
[[gnu::noinline]] Object& Says(Object& o, std::vector<Saying> ways) {
  o.Add<Sayings>().ways = std::move(ways);
  return o;
}

// Items the screen makes as it is shown, named `word` and a number: copies of `prefab` under
// `holder` (the screen itself when empty), the first at `at` and each next one `step` on.
void AddRows(Object& screen, std::string_view word, Object* prefab, std::string_view holder, At at,
             Vec2 step, std::vector<Saying> ways) {
  auto* rows = screen.Get<Rows>();
  if (!rows) rows = &screen.Add<Rows>();
  rows->rows.push_back(
      Row{std::string(word), prefab, std::string(holder), PlaceAt(at, step), std::move(ways)});
}

// TRANSLATORS: a month as the best results' dates abbreviate it ("05 Mar 2024, 17:09").
constexpr MonthNames kMonths = {MsgC("month", "Jan"), MsgC("month", "Feb"), MsgC("month", "Mar"),
                                MsgC("month", "Apr"), MsgC("month", "May"), MsgC("month", "Jun"),
                                MsgC("month", "Jul"), MsgC("month", "Aug"), MsgC("month", "Sep"),
                                MsgC("month", "Oct"), MsgC("month", "Nov"), MsgC("month", "Dec")};

// Every screen's title, and the back button in its top left corner.
constexpr At kTitle{T, 0.5f, 0.78f, 0.06f};
constexpr At kBack{I, 0.02f, 0.921f, 0.047f};

// A UI object with a pivot; where it goes is decided by the game's layout at start-up.
Object& Widget(Object& parent, std::string_view name, Vec2 pivot) {
  Object& o = parent.AddChild(std::string(name));
  RectTransform rt;
  rt.pivot = pivot;
  o.SetRectTransform(rt);
  return o;
}

Object& Stretched(Object& parent, std::string_view name) {
  Object& o = parent.AddChild(std::string(name));
  o.SetRectTransform(RectTransform::Stretch());
  return o;
}

engine::Label& AddLabel(Object& o, std::string_view text, HAlign h = HAlign::Center,
                        VAlign v = VAlign::Middle, bool bold = false, engine::Color color = kText) {
  auto& label = o.Add<engine::Label>();
  label.text = text;
  label.textId = text;  // shown in the language in use; the game's own texts replace it
  label.hAlign = h;
  label.vAlign = v;
  label.bold = bold;
  label.color = color;
  return label;
}

Object& Text(Object& screen, std::string_view name, std::string_view text, Vec2 pivot = kCentre,
             bool bold = false) {
  Object& o = Widget(screen, name, pivot);
  AddLabel(o, text, HAlign::Center, VAlign::Middle, bold);
  return o;
}

// A paragraph that wraps inside the rectangle the layout gives it.
Object& Paragraph(Object& screen, std::string_view name, std::string_view text, VAlign v) {
  Object& o = Widget(screen, name, kBottomLeft);
  AddLabel(o, text, HAlign::Center, v).wrap = true;
  return o;
}

Object& Picture(Object& parent, std::string_view name, std::string_view picture, Vec2 pivot,
                float alignY = 0.5f) {
  Object& o = Widget(parent, name, pivot);
  auto& img = o.Add<engine::Image>();
  img.picture = picture;
  img.keepAspect = true;
  img.alignY = alignY;
  img.raycastTarget = false;
  return o;
}

// How a button shows the pointer: one with a face of its own lightens it under the mouse and
// sinks it when pressed (its pictures' "@hover" and "@pressed" looks), its caption dimmed a
// little with it; a bare caption or icon gets a faint plate behind it instead. Under the mouse
// a caption never dims: a greyed caption is how a button that cannot be pressed looks.
void ShowPointer(engine::Button& button, bool face) {
  button.hoverShade = 1;
  button.pressedShade = face ? 0.8f : 0.7f;
  button.pressedSink = face ? 0.03f : 0;
}

// The plate that a bare caption or icon shows under the pointer: clear at rest.
void Plate(engine::Image& img) {
  img.picture = "plate";
  img.color.edit().a = 0;
  img.slice = kButtonSlice;
}

// A button: its object is the pressable area and carries the background; its label stretches
// over it.
Object& MakeButton(Object& parent, std::string_view name, std::string_view caption,
                   std::string_view background, Vec2 pivot, std::function<void()> onClick,
                   engine::Color labelColor = kText, bool bold = true) {
  Object& o = Widget(parent, name, pivot);
  auto& img = o.Add<engine::Image>();
  img.picture = background;
  if (background.empty()) img.color.edit().a = 0;  // pressable, but only its caption shows
  // A whole-screen tap has no caption, and nothing to show under the pointer.
  if (background.empty() && !caption.empty()) Plate(img);
  if (background == "button") img.slice = kButtonSlice;
  auto& button = o.Add<engine::Button>();
  ShowPointer(button, !background.empty());
  if (onClick) button.AddListener(std::move(onClick));
  AddLabel(Stretched(o, "Label"), caption, HAlign::Center, VAlign::Middle, bold, labelColor);
  return o;
}

// A back button: an arrow on the left, the caption right-aligned after it.
Object& BackButton(Object& screen, std::function<void()> onClick) {
  Object& o = Widget(screen, "Back", kLeftMiddle);
  Plate(o.Add<engine::Image>());
  auto& button = o.Add<engine::Button>();
  ShowPointer(button, false);
  button.AddListener(std::move(onClick));
  Object& icon = Stretched(o, "Icon");
  auto& img = icon.Add<engine::Image>();
  img.picture = "icon_back";
  img.keepAspect = true;
  img.alignX = 0;
  img.raycastTarget = false;
  AddLabel(Stretched(o, "Label"), N_("Back"), HAlign::Right, VAlign::Middle, false, kText);
  return o;
}

Object& Screen(Object& menu, std::string_view name, float backdropAlpha = 1) {
  Object& screen = Stretched(menu, name);
  screen.SetActive(false);
  // Covers what lies beneath (the board, the status bar) and keeps presses from reaching it.
  auto& backdrop = Stretched(screen, "Backdrop").Add<engine::Image>();
  backdrop.picture = "pixel";
  backdrop.color = kBackground;
  backdrop.color.edit().a = backdropAlpha;
  return screen;
}

void BuildTemplates(engine::Player& player, Game& game) {
  Object& cell = player.CreateTemplate("Cell");
  BuildCellTemplate(cell);
  game.cellPrefab = &cell;

  Object& menuButton = player.CreateTemplate("MenuButton");
  menuButton.SetRectTransform(RectTransform{});
  menuButton.rectTransform().pivot = kCentre;
  Plate(menuButton.Add<engine::Image>());
  ShowPointer(menuButton.Add<engine::Button>(), false);
  AddLabel(Stretched(menuButton, "Label"), "", HAlign::Center, VAlign::Middle, true);
  game.menuButtonPrefab = &menuButton;

  Object& levelButton = player.CreateTemplate("LevelButton");
  levelButton.SetRectTransform(RectTransform{});
  // Rows of level buttons start at their x and run right, clear of the colour count's caption.
  levelButton.rectTransform().pivot = kLeftMiddle;
  levelButton.Add<engine::Image>().picture = "level_open";
  ShowPointer(levelButton.Add<engine::Button>(), true);
  AddLabel(Stretched(levelButton, "Label"), "", HAlign::Center, VAlign::Middle, true);
  game.levelButtonPrefab = &levelButton;
  game.levelButtonSprite = "level_done";

  Object& menuText = player.CreateTemplate("MenuText");
  // The scores rows' date and points choose only their horizontal pivot, so they hang from the
  // height they are given; the small level line above the date hangs from a little higher and
  // ends just above the date's text.
  RectTransform textPlacement;
  textPlacement.pivot = kTopCentre;
  menuText.SetRectTransform(textPlacement);
  AddLabel(menuText, "", HAlign::Center, VAlign::Middle, false, kText);
  game.menuTextPrefab = &menuText;
}

// An item of the status bar on its rectangle of the bar (fractions of its width and height) and
// with its font size (a fraction of the bar's height). Out of line, as PlaceOf.
[[gnu::noinline]] Object& OnBar(Object& item, float x, float y, float x2, float y2,
                                float font = 0) {
  auto& place = item.Add<BarPlace>();
  place.x = x, place.y = y, place.x2 = x2, place.y2 = y2, place.font = font;
  return item;
}

// A square picture of the bar at (x, y): its side and how far it is raised, in heights of the
// bar's lower row.
Object& OnBarSquare(Object& item, float x, float y, float side, float raise) {
  BarPlace& place = *OnBar(item, x, y, 1, 1).Get<BarPlace>();
  place.side = side, place.raise = raise;
  return item;
}

void BuildStatusBar(Object& state, Game& g) {
  // Placed by the board layout on the fractions given here; the lower row's labels stand on
  // their rectangle's bottom edge, the upper row hangs below the dividing line.
  // The level's total, the turn's points after it while it has any, the clock (minutes and
  // seconds, then with the hours before them).
  Says(OnBar(AddLabel(Widget(state, "ScoresTotal", kBottomLeft), "", HAlign::Left, VAlign::Bottom,
                      true)
                 .object(),
             0.135f, 0.46f, 1, 1, 0.34f),
       {{Plain("%d")}});
  // Moved to just right of the total while it shows.
  Says(OnBar(AddLabel(Widget(state, "Scores", kBottomLeft), "", HAlign::Left, VAlign::Bottom, true,
                      kAccent)
                 .object(),
             0, 0, 1, 1, 0.22f),
       {{Plain("+%d")}});
  Says(OnBar(AddLabel(Widget(state, "Time", kBottomLeft), "", HAlign::Right, VAlign::Bottom, true)
                 .object(),
             0, 0.46f, 0.865f, 1, 0.34f),
       {{Plain("%1$s:%2$s")}, {Plain("%1$s:%2$s:%3$s")}});
  Says(
      OnBar(AddLabel(Widget(state, "Level", kTopLeft), "", HAlign::Left, VAlign::Top, false, kMuted)
                .object(),
            0.037f, 0.34f, 1, 1, 0.17f),
      // TRANSLATORS: the status bar: the level played and the number of levels of its colour
      // count.
      {{Msg("Level: %d/%d")}});
  Says(OnBar(AddLabel(Widget(state, "Colors", kTopLeft), "", HAlign::Center, VAlign::Top, false,
                      kMuted)
                 .object(),
             0, 0.34f, 1, 1, 0.17f),
       // TRANSLATORS: the status bar: colours finished and the level's colour count.
       {{Msg("Colors: %d/%d")}});
  Says(OnBar(
           AddLabel(Widget(state, "Steps", kTopLeft), "", HAlign::Right, VAlign::Top, false, kMuted)
               .object(),
           0, 0.34f, 0.963f, 1, 0.17f),
       // TRANSLATORS: the status bar: turns since the last scoring and turns in the level.
       {{Msg("Steps: %d/%d")}});
  // The points icon stands just left of the total it belongs to.
  OnBarSquare(Picture(state, "iScores", "icon_points", kBottomRight), 0.12f, 0.46f, 1.1f, 0.05f);
  Object& pause = OnBarSquare(Widget(state, "Pause", kBottomLeft), 0.878f, 0.46f, 1.3f, -0.03f);
  pause.Add<engine::Image>().picture = "icon_pause";  // with its plate under the pointer
  auto& pauseButton = pause.Add<engine::Button>();
  ShowPointer(pauseButton, false);
  pauseButton.AddListener([&g] { g.MenuPause(); });
  Object& delimiter = OnBar(Widget(state, "Delimiter", kBottomLeft), 0.018f, 0.43f, 0.982f, 1);
  delimiter.Get<BarPlace>()->hairline = true;
  auto& line = delimiter.Add<engine::Image>();
  line.picture = "pixel";
  line.color = {1, 1, 1, 0.18f};
  line.raycastTarget = false;
}

void BuildMenus(Object& menu, Game& g) {
  auto select = [&g](const char* screen) { return [&g, screen] { g.MenuSelect(screen); }; };

  Object& main = Screen(menu, "mMain");
  Place(
      MakeButton(main, "Play", N_("Play"), "button", kCentre, [&g] { g.MenuPlay(MenuPlayPacks); }),
      At{B, 0.5f, 0.6f, 0.06f});
  Place(MakeButton(main, "Scores", N_("Best results"), "button", kCentre, [&g] { g.MenuScores(); }),
        At{B, 0.5f, 0.5f, 0.06f});
  Place(MakeButton(main, "Settings", N_("Settings"), "button", kCentre, [&g] { g.MenuSettings(); }),
        At{B, 0.5f, 0.4f, 0.06f});
  Place(MakeButton(main, "About", N_("About"), "button", kCentre, select("mAbout")),
        At{B, 0.5f, 0.3f, 0.06f});
  Place(MakeButton(
            main, "MoreGames", N_("More games"), "", kCentre, [&g] { g.MoreGames(); }, kAccent),
        At{B, 0.5f, 0.18f, 0.047f});
  {
    // The logo: the emblem over the game's name, both scaled to the rectangle the layout gives.
    Object& logo = Place(Widget(main, "Logo", kBottomCentre), In{0.5f, 0.77f, 1.55f, 1});
    auto& none = logo.Add<engine::Image>();
    none.color.edit().a = 0;
    none.raycastTarget = false;
    Object& emblem = Stretched(logo, "Emblem");
    emblem.rectTransform().anchorMin = {0.3f, 0.40f};
    emblem.rectTransform().anchorMax = {0.7f, 1.0f};
    auto& img = emblem.Add<engine::Image>();
    img.picture = "logo";
    img.keepAspect = true;
    img.raycastTarget = false;
    Object& word = Stretched(logo, "Wordmark");
    word.rectTransform().anchorMin = {0.2f, 0.02f};
    word.rectTransform().anchorMax = {0.8f, 0.38f};
    AddLabel(word, "Quorila", HAlign::Center, VAlign::Middle, true).bestFit = true;
  }
  Place(MakeButton(
            main, "Privacy", N_("Privacy policy"), "", kCentre, [&g] { g.MenuPrivacyPolicy(); },
            kMuted, false),
        At{B, 0.5f, 0.1f, 0.027f});

  // TRANSLATORS: a pack: its board's columns and rows.
  const Message board = Msg("%1$dx%2$d board");

  // A row for each pack, made as the screen is shown (menus/play_menu.cpp): its board, which
  // opens its levels, ending at 0.6 of the width; then its completed levels and its total, one
  // caption in orange and white from 0.65 (the game moves the total on past the count).
  Object& packs = Screen(menu, "mPlayPacks");
  Place(Text(packs, "Packs", N_("Choose a board"), kCentre, true), kTitle);
  Place(BackButton(packs, select("mMain")), kBack);
  AddRows(packs, "PackName", g.menuButtonPrefab, "", At{B, 0.6f, 0.69f, 0.047f, AlignRight},
          kNextRow, {{board}});
  AddRows(packs, "PackComplete", g.menuButtonPrefab, "", At{B, 0.65f, 0.69f, 0.047f, AlignLeft},
          kNextRow, {{Plain("%d"), kAccent}});
  AddRows(packs, "PackTotal", g.menuButtonPrefab, "", At{B, 0.65f, 0.69f, 0.047f, AlignLeft},
          kNextRow, {{Plain("/%d"), kText}});

  // The levels of one pack under its board as the title: a row for each colour count, its
  // caption ending at 0.36 of the width (a little above its row of levels), then the levels'
  // tiles from 0.4, 0.14 apart, a completed one on the completed picture.
  Object& levels = Screen(menu, "mPlayLevels");
  Says(PlaceLater(Text(levels, "Levels", "", kCentre, true), kTitle), {{board}});
  Place(BackButton(levels, select("mPlayPacks")), kBack);
  Stretched(levels, "LevelsItems");
  AddRows(levels, "LevelButton", g.menuButtonPrefab, "", At{B, 0.36f, 0.69f, 0.047f, AlignRight},
          kNextRow,
          // TRANSLATORS: a row of levels: its colour count (2 to 8).
          {{MsgN("%d color", "%d colors", 0)}});
  AddRows(levels, "Level", g.levelButtonPrefab, "LevelsItems", At{L, 0.4f, 0.684f, 0.037f},
          {0.14f, kNextRow.y}, {{Plain("%d")}, {Plain("%d"), kKeep, nullptr, LevelButtonDone}});

  // With the symbols setting on, each how-to picture shows them as a layer fitted over it.
  auto symbolsLayer = [](Object& picture, std::string_view layer) {
    auto& img = Stretched(picture, "Symbols").Add<engine::Image>();
    img.picture = layer;
    img.keepAspect = true;
    img.alignY = picture.Get<engine::Image>()->alignY;
    img.raycastTarget = false;
    img.color.edit().a = 0;
  };

  Object& howTo = Screen(menu, "mHowTo");
  // The titles stand at the top of their rectangles, clear of the paragraph just below.
  Place(Text(howTo, "HowTo", N_("How to play"), kCentre, true), kTitle)
      .Get<engine::Label>()
      ->vAlign = VAlign::Top;
  Place(Paragraph(howTo, "Text1", N_("Drag round a cell to turn its ring."), VAlign::Bottom),
        At{T, 0.5f, 0.69f, 0.042f}, In{0.1f, 0.66f, 0.9f, 0.86f});
  symbolsLayer(
      Place(Picture(howTo, "Img1", "howto1", kBottomCentre, 0), In{0.5f, 0.44f, 0.9f, 0.75f}),
      "howto1_symbols");
  Place(Paragraph(howTo, "Text2", N_("Let go: the turn stays. Edge cells do not turn."),
                  VAlign::Bottom),
        At{T, 0.5f, 0.69f, 0.042f}, In{0.05f, 0.29f, 0.95f, 0.49f});
  symbolsLayer(
      Place(Picture(howTo, "Img2", "howto_ring", kBottomCentre, 0), In{0.5f, 0.07f, 0.99f, 0.37f}),
      "howto_ring_symbols");
  // The line to go on, where the second how-to has its line to start.
  Place(Text(howTo, "Text3", N_("Tap to go on")), At{T, 0.5f, 0.05f, 0.026f});
  Place(MakeButton(howTo, "Continue", "", "", kBottomLeft, select("mHowTo2")), In{0, 0, 1, 1});

  Object& howTo2 = Screen(menu, "mHowTo2");
  Place(Text(howTo2, "HowTo", N_("How to win"), kCentre, true), kTitle)
      .Get<engine::Label>()
      ->vAlign = VAlign::Top;
  Place(Paragraph(howTo2, "Text1", N_("Gather a color into one group."), VAlign::Bottom),
        At{T, 0.5f, 0.69f, 0.042f}, In{0.1f, 0.66f, 0.9f, 0.86f});
  symbolsLayer(
      Place(Picture(howTo2, "Img1", "howto2", kBottomCentre, 0), In{0.5f, 0.44f, 1.1f, 0.75f}),
      "howto2_symbols");
  Place(Paragraph(howTo2, "Text2", N_("It leaves. The last color wins."), VAlign::Bottom),
        At{T, 0.5f, 0.69f, 0.042f}, In{0.1f, 0.29f, 0.9f, 0.49f});
  // It says where the tap leads.
  Says(Place(Text(howTo2, "Text3", N_("Tap to start")), At{T, 0.5f, 0.19f, 0.042f}),
       {{Msg("Tap to start")}, {Msg("Tap to go back")}});
  // Starts the level chosen, or back to About when the rules were opened from there.
  Place(MakeButton(howTo2, "Continue", "", "", kBottomLeft, [&g] { g.MenuRulesContinue(); }),
        In{0, 0, 1, 1});

  // A row for each best result, made as the screen is shown (menus/scores.cpp): its date and,
  // just above it in small grey type, the level it was set on, both ending at 0.7 of the width,
  // and its points from 0.75.
  Object& scores = Screen(menu, "mScores");
  Place(Text(scores, "Scores", N_("Best results"), kCentre, true), kTitle);
  Place(BackButton(scores, select("mMain")), kBack);
  Stretched(scores, "ScoresItems");
  AddRows(scores, "Date", g.menuTextPrefab, "ScoresItems", At{T, 0.7f, 0.69f, 0.04f, AlignRight},
          kNextRow,
          // TRANSLATORS: the date and time of a best result, in the order the language writes
          // them: dd the day (two digits), MMM the month's abbreviation, MM its number, yyyy the
          // year, HH the hour (0 to 23), mm the minute, ss the second; everything else is
          // written as it stands, so no word of the pattern may hold one of these.
          {{Msg("dd MMM yyyy, HH:mm"), kKeep, &kMonths}});
  AddRows(scores, "Level", g.menuTextPrefab, "ScoresItems",
          At{T, 0.7f, 0.707f, 0.027f, AlignTopRight}, kNextRow,
          // TRANSLATORS: the level of a best result: its board's columns and rows, its colour
          // count (2 to 8) and its number.
          {{MsgN("%1$dx%2$d board, %3$d color, %4$d level",
                 "%1$dx%2$d board, %3$d colors, %4$d level", 2),
            kDetailGrey}});
  AddRows(scores, "Scores", g.menuTextPrefab, "ScoresItems",
          At{T, 0.75f, 0.684f, 0.047f, AlignLeft}, kNextRow, {{Plain("%d"), kAccent}});
  // Where the next row would stand, a little lower, below the list; a full list reaches the foot
  // of the screen, so then it goes in the narrow gap between the title and the first row.
  Object& statistics =
      PlaceLater(Text(scores, "Statistics", ""), At{T, 0.5f, 0.675f, 0.03f, AlignCenter});
  statistics.Get<engine::Label>()->color = kMuted;
  statistics.Get<FixedPlace>()->dy = kNextRow.y;
  Also(statistics, At{T, 0.5f, 0.731f, 0.024f, AlignMiddle + AlignCenter});
  // TRANSLATORS: under the best results: levels won of all levels, and the sum of their best
  // scores.
  Says(statistics, {{Msg("Levels won: %1$d/%2$d   Points: %3$d"), kMuted}});

  // A setting's value reads off, then on: white, then orange.
  // TRANSLATORS: a setting's value: the sound, the colour symbols or vibration switched off.
  const Saying off{Msg("Off"), kText};
  // TRANSLATORS: a setting's value: the colour symbols or vibration switched on.
  const std::vector<Saying> onOff{off, {Msg("On"), kAccent}};

  Object& settings = Screen(menu, "mSettings");
  Place(Text(settings, "Settings", N_("Settings"), kCentre, true), kTitle);
  Place(MakeButton(
            settings, "Sound", N_("Sound"), "", kRightMiddle, [&g] { g.MenuSound(MenuSoundStep); },
            kText, false),
        At{B, 0.5f, 0.69f, 0.047f});
  // Off, or the volume step (1 to 5).
  Says(Place(MakeButton(
                 settings, "SoundVal", "2", "button", kLeftMiddle,
                 [&g] { g.MenuSound(MenuSoundStep); }, kAccent),
             At{B, 0.5f, 0.69f, 0.047f}),
       {off, {Plain("%d"), kAccent}});
  Place(
      MakeButton(settings, "Reset", N_("Reset progress"), "", kCentre, [&g] { g.MenuResetAsk(); }),
      At{B, 0.5f, 0.61f, 0.047f});
  // Beyond the fixed screens of the first release: the symbols setting under the reset.
  Place(MakeButton(
            settings, "Symbols", N_("Symbols"), "", kRightMiddle,
            [&g] { g.MenuSymbols(MenuSymbolsToggle); }, kText, false),
        At{B, 0.5f, 0.53f, 0.047f});
  Says(Place(MakeButton(
                 settings, "SymbolsVal", N_("Off"), "button", kLeftMiddle,
                 [&g] { g.MenuSymbols(MenuSymbolsToggle); }, kText),
             At{B, 0.5f, 0.53f, 0.047f}),
       onOff);
  // Then vibration under the symbols, shown only where something can vibrate.
  Place(MakeButton(
            settings, "Vibration", N_("Vibration"), "", kRightMiddle,
            [&g] { g.MenuVibration(MenuVibrationToggle); }, kText, false),
        At{B, 0.5f, 0.45f, 0.047f});
  Says(Place(MakeButton(
                 settings, "VibrationVal", "", "button", kLeftMiddle,
                 [&g] { g.MenuVibration(MenuVibrationToggle); }, kAccent),
             At{B, 0.5f, 0.45f, 0.047f}),
       onOff);
  // The language, the last row: under the symbols, or a row lower under vibration where that
  // shows (the settings screen moves it there). Its value: automatic, or a language by its own
  // name.
  constexpr At kLanguage{B, 0.5f, 0.45f, 0.047f}, kLanguageLower{B, 0.5f, 0.37f, 0.047f};
  Also(Place(MakeButton(
                 settings, "Language", N_("Language"), "", kRightMiddle,
                 [&g] { g.MenuLanguage(MenuLanguageStep); }, kText, false),
             kLanguage),
       kLanguageLower);
  Says(Also(Place(MakeButton(
                      settings, "LanguageVal", "", "button", kLeftMiddle,
                      [&g] { g.MenuLanguage(MenuLanguageStep); }, kText),
                  kLanguage),
            kLanguageLower),
       // TRANSLATORS: the language setting's value while it follows the system's language.
       {{Msg("Automatic"), kText}, {Plain("%s"), kAccent}});
  Place(BackButton(settings, select("mMain")), kBack);

  Object& about = Screen(menu, "mAbout");
  Place(Text(about, "About", N_("About"), kCentre, true), kTitle);
  Place(Text(about, "Name", "Quorila " + g.player().version()), At{T, 0.5f, 0.69f, 0.047f});
  Place(Text(about, "Company", N_("A puzzle by Tamberlyn Games")), At{T, 0.5f, 0.61f, 0.037f})
      .Get<engine::Label>()
      ->color = kMuted;
  Place(MakeButton(
            about, "Email", N_("Write to us"), "", kCentre, [&g] { g.MenuSendEmail(); }, kAccent,
            false),
        At{B, 0.5f, 0.55f, 0.037f});
  // The rules again, under the how-to screen's own title.
  Place(MakeButton(about, "HowTo", howTo.FindChild("HowTo")->Get<engine::Label>()->text, "button",
                   kCentre, [&g] { g.MenuRules(); }),
        At{B, 0.5f, 0.42f, 0.047f});
  Place(BackButton(about, select("mMain")), kBack);

  Object& pause = Screen(menu, "mPause", 0.78f);
  Place(Text(pause, "Paused", N_("Paused"), kCentre, true), kTitle);
  Place(MakeButton(pause, "Resume", N_("Resume"), "button", kCentre, [&g] { g.MenuResume(); }),
        At{B, 0.5f, 0.6f, 0.06f});
  Place(MakeButton(pause, "Restart", N_("Restart"), "button", kCentre, [&g] { g.MenuReplay(); }),
        At{B, 0.5f, 0.5f, 0.06f});
  Place(MakeButton(pause, "Menu", N_("Menu"), "button", kCentre, select("mMain")),
        At{B, 0.5f, 0.4f, 0.06f});

  Object& done = Screen(menu, "mLevelComplete", 0.82f);
  done.Add<ScreenFade>();
  Place(Text(done, "LevelComplete", N_("Level complete!"), kCentre, true), kTitle);
  // Captions end at the middle; their values, filled in when the level is won, start just right
  // of it.
  struct Result {
    const char* name;
    const char* caption;
    float y;
    Message value;
  };
  for (const Result& r : {Result{"Scores", N_("Points"), 0.69f, Plain("%d")},
                          Result{"Time", N_("Time"), 0.61f, Plain("%s")},
                          Result{"Steps", N_("Steps"), 0.53f, Plain("%d")}}) {
    Object& row = Place(Text(done, r.name, r.caption, kRightMiddle), At{T, 0.5f, r.y, 0.047f});
    row.Get<engine::Label>()->color = kMuted;
    Object& val = PlaceLater(Widget(row, "Val", kLeftMiddle), At{T, 0.56f, r.y, 0.047f, AlignLeft});
    AddLabel(val, "", HAlign::Left, VAlign::Middle, true);
    Says(val, {{r.value}});
  }
  // A new best and the best it beat (or a first win), or the best that stands, in the gap
  // between the steps row and the first button, so that none of the screen's own items moves.
  // A new best stands out; the best that stands is a caption like the others.
  Says(PlaceLater(Text(done, "Best", "", kCentre, true), At{T, 0.5f, 0.465f, 0.038f}),
       {{Msg("New best!"), kAccent},
        // TRANSLATORS: a won level's best score, which this win did not beat.
        {Msg("Best: %d"), kMuted}});
  Object& bestBefore =
      Says(PlaceLater(Text(done, "BestBefore", ""), At{T, 0.5f, 0.423f, 0.028f}),
           // TRANSLATORS: under "New best!": the level's best score before this win.
           {{Msg("Previous best: %d")}, {Msg("First win of this level")}});
  bestBefore.Get<engine::Label>()->color = kMuted;
  // Without a next level the game moves the two below up into the places above them.
  constexpr At kNext{B, 0.5f, 0.35f, 0.06f}, kReplay{B, 0.5f, 0.25f, 0.06f},
      kMenu{B, 0.5f, 0.15f, 0.06f};
  PlaceLater(
      MakeButton(done, "Next", N_("Next level"), "button", kCentre, [&g] { g.MenuPlayNext(); }),
      kNext);
  Also(PlaceLater(
           MakeButton(done, "Replay", N_("Replay"), "button", kCentre, [&g] { g.MenuReplay(); }),
           kReplay),
       kNext);
  Also(PlaceLater(MakeButton(done, "Menu", N_("Menu"), "button", kCentre, select("mMain")), kMenu),
       kReplay);

  // A question with its two answers side by side.
  constexpr At kQuestion{T, 0.5f, 0.78f, 0.047f};
  constexpr In kQuestionIn{0.05f, 0.55f, 0.95f, 0.8f};
  constexpr At kYes{B, 0.27f, 0.45f, 0.047f}, kNo{B, 0.73f, 0.45f, 0.047f};
  constexpr In kYesIn{0.27f, 0.42f, 0.57f, 0.52f}, kNoIn{0.73f, 0.42f, 1.03f, 0.52f};

  // The questions stand on a backdrop of their own, with no board showing through.
  Object& quit = Screen(menu, "mQuit");
  Place(
      Paragraph(quit, "Confirmation", N_("Leave Quorila? Your progress is saved."), VAlign::Middle),
      kQuestion, kQuestionIn);
  Place(MakeButton(quit, "Yes", N_("Yes"), "button", kBottomCentre, [&g] { g.MenuQuit(); }), kYes,
        kYesIn);
  Place(MakeButton(quit, "No", N_("No"), "button", kBottomCentre, select("mMain")), kNo, kNoIn);

  // Between the settings' reset button and the reset: one stray tap must not cost every result.
  // Laid out as the quit question, its question a little higher over a line of warning.
  Object& reset = Screen(menu, "mReset");
  Place(Paragraph(reset, "Confirmation", N_("Reset all progress?"), VAlign::Middle), kQuestion,
        In{0.05f, 0.62f, 0.95f, 0.8f});
  Place(Paragraph(reset, "Warning", N_("Every best result is deleted and cannot be brought back."),
                  VAlign::Top),
        At{T, 0.5f, 0.6f, 0.03f}, In{0.08f, 0.53f, 0.92f, 0.615f})
      .Get<engine::Label>()
      ->color = kMuted;
  Place(MakeButton(reset, "Yes", N_("Yes"), "button", kBottomCentre, [&g] { g.MenuReset(); }), kYes,
        kYesIn);
  Place(MakeButton(reset, "No", N_("No"), "button", kBottomCentre, [&g] { g.MenuResetNo(); }), kNo,
        kNoIn);
}

}  // namespace

void BuildScene(engine::Player& player, const SceneOptions& options) {
  RegisterArt(player.pictures());
  RegisterSymbolArt(player.pictures());

  Object& camera = player.CreateObject("Main Camera");
  camera.SetPosition({0, 0, -10});
  camera.Add<engine::Camera>().background = kBackground;

  Peltavox& sound = player.CreateObject("Sound").Add<Peltavox>();
  Game& game = player.CreateObject("Game").Add<Game>();
  game.peltavox = &sound;
  game.quitAsks = options.quitAsks;
  if (options.fps) player.CreateObject("FrameRate").Add<cam>();
  BuildTemplates(player, game);

  Object& canvas = player.CreateObject("Canvas");
  canvas.SetRectTransform(RectTransform::Stretch());
  // Drawn in this order: the status bar, the menus over it, the intro over everything.
  BuildStatusBar(Stretched(canvas, "State"), game);
  Object& menu = Stretched(canvas, "Menu");
  menu.SetActive(false);
  // The intro alone shows for the first seconds: the screens wait until the game first needs
  // them (Game::Update asks for them once the intro's logo stands still), so the first frame
  // comes sooner.
  menu.BuildChildrenLater([&game, options](Object& screens) {
    BuildMenus(screens, game);
    BuildKeysLines(screens, options);
  });
  Object& intro = Stretched(canvas, "Intro");
  auto& cover = Stretched(intro, "Cover").Add<engine::Image>();
  cover.picture = "pixel";
  cover.color = kBackground;
  auto& logo = Widget(intro, "Logo", kCentre).Add<engine::Image>();
  logo.picture = "logo";
  logo.keepAspect = true;
  logo.color.edit().a = 0;
  BuildKeyMarkers(player);
  BuildPlayControls(player, game);
}

}  // namespace quorila
