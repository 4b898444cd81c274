// The scene tree. Every screen is written out here, in the order it is drawn, with its texts and
// what its buttons call; the game finds these objects by name.
#include "scene/scene.h"

#include <functional>
#include <string>

#include "board/screen_fade.h"
#include "diag/cam.h"
#include "engine/widgets.h"
#include "game/game.h"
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

// A UI object with a pivot; where it goes is decided by the game's layout at start-up.
Object& Widget(Object& parent, const std::string& name, Vec2 pivot) {
  Object& o = parent.AddChild(name);
  RectTransform rt;
  rt.pivot = pivot;
  o.SetRectTransform(rt);
  return o;
}

Object& Stretched(Object& parent, const std::string& name) {
  Object& o = parent.AddChild(name);
  o.SetRectTransform(RectTransform::Stretch());
  return o;
}

engine::Label& AddLabel(Object& o, const std::string& text, HAlign h = HAlign::Center,
                        VAlign v = VAlign::Middle, bool bold = false, engine::Color color = kText) {
  auto& label = o.Add<engine::Label>();
  label.text = text;
  label.hAlign = h;
  label.vAlign = v;
  label.bold = bold;
  label.color = color;
  return label;
}

Object& Text(Object& screen, const std::string& name, const std::string& text, Vec2 pivot = kCentre,
             bool bold = false) {
  Object& o = Widget(screen, name, pivot);
  AddLabel(o, text, HAlign::Center, VAlign::Middle, bold);
  return o;
}

// A paragraph that wraps inside the rectangle the layout gives it.
Object& Paragraph(Object& screen, const std::string& name, const std::string& text, VAlign v) {
  Object& o = Widget(screen, name, kBottomLeft);
  AddLabel(o, text, HAlign::Center, v).wrap = true;
  return o;
}

Object& Picture(Object& parent, const std::string& name, const std::string& picture, Vec2 pivot,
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
Object& MakeButton(Object& parent, const std::string& name, const std::string& caption,
                   const std::string& background, Vec2 pivot, std::function<void()> onClick,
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
  AddLabel(Stretched(o, "Label"), "Back", HAlign::Right, VAlign::Middle, false, kText);
  return o;
}

Object& Screen(Object& menu, const std::string& name, float backdropAlpha = 1) {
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

void BuildStatusBar(Object& state, Game& g) {
  // Placed by the board layout; the top row's labels stand on their rectangle's bottom edge,
  // the bottom row hangs below the dividing line.
  AddLabel(Widget(state, "ScoresTotal", kBottomLeft), "", HAlign::Left, VAlign::Bottom, true);
  AddLabel(Widget(state, "Scores", kBottomLeft), "", HAlign::Left, VAlign::Bottom, true, kAccent);
  AddLabel(Widget(state, "Time", kBottomLeft), "", HAlign::Right, VAlign::Bottom, true);
  AddLabel(Widget(state, "Level", kTopLeft), "", HAlign::Left, VAlign::Top, false, kMuted);
  AddLabel(Widget(state, "Colors", kTopLeft), "", HAlign::Center, VAlign::Top, false, kMuted);
  AddLabel(Widget(state, "Steps", kTopLeft), "", HAlign::Right, VAlign::Top, false, kMuted);
  // The points icon stands just left of the total it belongs to.
  Picture(state, "iScores", "icon_points", kBottomRight);
  Object& pause = Widget(state, "Pause", kBottomLeft);
  pause.Add<engine::Image>().picture = "icon_pause";  // with its plate under the pointer
  auto& pauseButton = pause.Add<engine::Button>();
  ShowPointer(pauseButton, false);
  pauseButton.AddListener([&g] { g.MenuPause(); });
  auto& line = Widget(state, "Delimiter", kBottomLeft).Add<engine::Image>();
  line.picture = "pixel";
  line.color = {1, 1, 1, 0.18f};
  line.raycastTarget = false;
}

void BuildMenus(Object& menu, Game& g) {
  auto select = [&g](const char* screen) { return [&g, screen] { g.MenuSelect(screen); }; };

  Object& main = Screen(menu, "mMain");
  MakeButton(main, "Play", "Play", "button", kCentre, [&g] { g.MenuPlay(MenuPlayPacks); });
  MakeButton(main, "Scores", "Best results", "button", kCentre, [&g] { g.MenuScores(); });
  MakeButton(main, "Settings", "Settings", "button", kCentre, [&g] { g.MenuSettings(); });
  MakeButton(main, "About", "About", "button", kCentre, select("mAbout"));
  MakeButton(
      main, "MoreGames", "More games", "", kCentre, [&g] { g.MoreGames(); }, kAccent);
  {
    // The logo: the emblem over the game's name, both scaled to the rectangle the layout gives.
    Object& logo = Widget(main, "Logo", kBottomCentre);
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
  MakeButton(
      main, "Privacy", "Privacy policy", "", kCentre, [&g] { g.MenuPrivacyPolicy(); }, kMuted,
      false);

  Object& packs = Screen(menu, "mPlayPacks");
  Text(packs, "Packs", "Choose a board", kCentre, true);
  BackButton(packs, select("mMain"));

  Object& levels = Screen(menu, "mPlayLevels");
  Text(levels, "Levels", "", kCentre, true);
  BackButton(levels, select("mPlayPacks"));
  Stretched(levels, "LevelsItems");

  // With the symbols setting on, each how-to picture shows them as a layer fitted over it.
  auto symbolsLayer = [](Object& picture, const std::string& layer) {
    auto& img = Stretched(picture, "Symbols").Add<engine::Image>();
    img.picture = layer;
    img.keepAspect = true;
    img.alignY = picture.Get<engine::Image>()->alignY;
    img.raycastTarget = false;
    img.color.edit().a = 0;
  };

  Object& howTo = Screen(menu, "mHowTo");
  // The titles stand at the top of their rectangles, clear of the paragraph just below.
  Text(howTo, "HowTo", "How to play", kCentre, true).Get<engine::Label>()->vAlign = VAlign::Top;
  Paragraph(howTo, "Text1", "Drag round a cell to turn its ring.", VAlign::Bottom);
  symbolsLayer(Picture(howTo, "Img1", "howto1", kBottomCentre, 0), "howto1_symbols");
  Paragraph(howTo, "Text2", "Let go: the turn stays. Edge cells do not turn.", VAlign::Bottom);
  symbolsLayer(Picture(howTo, "Img2", "howto_ring", kBottomCentre, 0), "howto_ring_symbols");
  Text(howTo, "Text3", "Tap to go on");
  MakeButton(howTo, "Continue", "", "", kBottomLeft, select("mHowTo2"));

  Object& howTo2 = Screen(menu, "mHowTo2");
  Text(howTo2, "HowTo", "How to win", kCentre, true).Get<engine::Label>()->vAlign = VAlign::Top;
  Paragraph(howTo2, "Text1", "Gather a color into one group.", VAlign::Bottom);
  symbolsLayer(Picture(howTo2, "Img1", "howto2", kBottomCentre, 0), "howto2_symbols");
  Paragraph(howTo2, "Text2", "It leaves. The last color wins.", VAlign::Bottom);
  Text(howTo2, "Text3", "Tap to start");
  // Starts the level chosen, or back to About when the rules were opened from there.
  MakeButton(howTo2, "Continue", "", "", kBottomLeft, [&g] { g.MenuRulesContinue(); });

  Object& scores = Screen(menu, "mScores");
  Text(scores, "Scores", "Best results", kCentre, true);
  BackButton(scores, select("mMain"));
  Stretched(scores, "ScoresItems");
  Text(scores, "Statistics", "").Get<engine::Label>()->color = kMuted;

  Object& settings = Screen(menu, "mSettings");
  Text(settings, "Settings", "Settings", kCentre, true);
  MakeButton(
      settings, "Sound", "Sound", "", kRightMiddle, [&g] { g.MenuSound(MenuSoundStep); }, kText,
      false);
  MakeButton(
      settings, "SoundVal", "2", "button", kLeftMiddle, [&g] { g.MenuSound(MenuSoundStep); },
      kAccent);
  MakeButton(settings, "Reset", "Reset progress", "", kCentre, [&g] { g.MenuResetAsk(); });
  MakeButton(
      settings, "Symbols", "Symbols", "", kRightMiddle, [&g] { g.MenuSymbols(MenuSymbolsToggle); },
      kText, false);
  MakeButton(
      settings, "SymbolsVal", "Off", "button", kLeftMiddle,
      [&g] { g.MenuSymbols(MenuSymbolsToggle); }, kText);
  // Shown only where something can vibrate.
  MakeButton(
      settings, "Vibration", "Vibration", "", kRightMiddle,
      [&g] { g.MenuVibration(MenuVibrationToggle); }, kText, false);
  MakeButton(
      settings, "VibrationVal", "", "button", kLeftMiddle,
      [&g] { g.MenuVibration(MenuVibrationToggle); }, kAccent);
  BackButton(settings, select("mMain"));

  Object& about = Screen(menu, "mAbout");
  Text(about, "About", "About", kCentre, true);
  Text(about, "Name", "Quorila");
  Text(about, "Company", "A puzzle by Tamberlyn Games").Get<engine::Label>()->color = kMuted;
  MakeButton(
      about, "Email", "Write to us", "", kCentre, [&g] { g.MenuSendEmail(); }, kAccent, false);
  // The rules again, under the how-to screen's own title.
  MakeButton(about, "HowTo", howTo.FindChild("HowTo")->Get<engine::Label>()->text, "button",
             kCentre, [&g] { g.MenuRules(); });
  BackButton(about, select("mMain"));

  Object& pause = Screen(menu, "mPause", 0.78f);
  Text(pause, "Paused", "Paused", kCentre, true);
  MakeButton(pause, "Resume", "Resume", "button", kCentre, [&g] { g.MenuResume(); });
  MakeButton(pause, "Restart", "Restart", "button", kCentre, [&g] { g.MenuReplay(); });
  MakeButton(pause, "Menu", "Menu", "button", kCentre, select("mMain"));

  Object& done = Screen(menu, "mLevelComplete", 0.82f);
  done.Add<ScreenFade>();
  Text(done, "LevelComplete", "Level complete!", kCentre, true);
  // Captions end at the middle; their values start just right of it.
  for (auto [name, caption] :
       {std::pair{"Scores", "Points"}, std::pair{"Time", "Time"}, std::pair{"Steps", "Steps"}}) {
    Object& row = Text(done, name, caption, kRightMiddle);
    row.Get<engine::Label>()->color = kMuted;
    Object& val = Widget(row, "Val", kLeftMiddle);
    AddLabel(val, "", HAlign::Left, VAlign::Middle, true);
  }
  // A new best, the best to beat or a first win; the game words it.
  Text(done, "Best", "", kCentre, true);
  Text(done, "BestBefore", "").Get<engine::Label>()->color = kMuted;
  MakeButton(done, "Next", "Next level", "button", kCentre, [&g] { g.MenuPlayNext(); });
  MakeButton(done, "Replay", "Replay", "button", kCentre, [&g] { g.MenuReplay(); });
  MakeButton(done, "Menu", "Menu", "button", kCentre, select("mMain"));

  // The questions stand on a backdrop of their own, with no board showing through.
  Object& quit = Screen(menu, "mQuit");
  Paragraph(quit, "Confirmation", "Leave Quorila? Your progress is saved.", VAlign::Middle);
  MakeButton(quit, "Yes", "Yes", "button", kBottomCentre, [&g] { g.MenuQuit(); });
  MakeButton(quit, "No", "No", "button", kBottomCentre, select("mMain"));

  // Between the settings' reset button and the reset: one stray tap must not cost every result.
  Object& reset = Screen(menu, "mReset");
  Paragraph(reset, "Confirmation", "Reset all progress?", VAlign::Middle);
  Paragraph(reset, "Warning", "Every best result is deleted and cannot be brought back.",
            VAlign::Top)
      .Get<engine::Label>()
      ->color = kMuted;
  MakeButton(reset, "Yes", "Yes", "button", kBottomCentre, [&g] { g.MenuReset(); });
  MakeButton(reset, "No", "No", "button", kBottomCentre, [&g] { g.MenuResetNo(); });
}

}  // namespace

void BuildScene(engine::Player& player, const SceneOptions& options) {
  RegisterArt(player.pictures());
  RegisterSymbolArt(player.pictures());

  Object& camera = player.CreateObject("Main Camera");
  camera.SetPosition({0, 0, -10});
  camera.Add<engine::Camera>().background = kBackground;

  player.CreateObject("Sound").Add<Peltavox>();
  Game& game = player.CreateObject("Game").Add<Game>();
  game.quitAsks = options.quitAsks;
  if (options.fps) player.CreateObject("FrameRate").Add<cam>();
  BuildTemplates(player, game);

  Object& canvas = player.CreateObject("Canvas");
  canvas.SetRectTransform(RectTransform::Stretch());
  // Drawn in this order: the status bar, the menus over it, the intro over everything.
  BuildStatusBar(Stretched(canvas, "State"), game);
  Object& menu = Stretched(canvas, "Menu");
  menu.SetActive(false);
  BuildMenus(menu, game);
  Object& intro = Stretched(canvas, "Intro");
  auto& cover = Stretched(intro, "Cover").Add<engine::Image>();
  cover.picture = "pixel";
  cover.color = kBackground;
  auto& logo = Widget(intro, "Logo", kCentre).Add<engine::Image>();
  logo.picture = "logo";
  logo.keepAspect = true;
  logo.color.edit().a = 0;
  BuildKeyMarkers(player, options);
  BuildPlayControls(player, game);
}

}  // namespace quorila
