// Game: the one controller. It owns every piece of game data (catalogue, saved progress, the
// board's colours, the gesture, the level's counters, the visible screen and the layout
// rectangles). Its operations are defined in the folder of the subsystem that owns them.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/widgets.h"

namespace quorila {

class BarPlace;
class Cell;
class Peltavox;
struct Fill;

// Game states.
inline constexpr int StateCreate = 0;
inline constexpr int StateInit = 1;
inline constexpr int StatePlay = 2;
inline constexpr int StateIntro = 9;
inline constexpr int StateIdle = 10;

// What CheckGroups found.
inline constexpr int GroupsNoneFinished = 0;  // every colour on the board forms two or more groups
inline constexpr int GroupsFinished = 1;      // some colours form one group each: cids, cols
inline constexpr int GroupsOneColorLeft = 2;  // one colour is left on the board, in cols: a win

// Alignment codes of the menu builders: the units digit picks the horizontal pivot, the tens the
// vertical one (labels only), and they add up (AlignTop + AlignRight is 33). A digit of 0 keeps
// the scene's pivot on that axis.
inline constexpr int AlignKeep = 0;
inline constexpr int AlignLeft = 1;
inline constexpr int AlignCenter = 2;
inline constexpr int AlignRight = 3;
inline constexpr int AlignBottom = 10;
inline constexpr int AlignMiddle = 20;
inline constexpr int AlignTop = 30;
inline constexpr int AlignTopRight = AlignTop + AlignRight;

// The sound effects, by their index into soundsIds.
inline constexpr int SoundRotate = 0;
inline constexpr int SoundMatch = 1;

// MenuSound's argument that steps the volume on: Off, 1 .. 5, Off.
inline constexpr int MenuSoundStep = -1;
// MenuSymbols's argument that turns the colour symbols off if on, on if off.
inline constexpr int MenuSymbolsToggle = -1;
// MenuLanguage's argument that steps on: automatic, then each shipped language, then automatic.
inline constexpr int MenuLanguageStep = -1;
// MenuVibration's argument that does the same for vibration.
inline constexpr int MenuVibrationToggle = -1;
// MenuPlay's argument that opens the packs screen (a pack number opens that pack's levels).
inline constexpr int MenuPlayPacks = 0;
// MenuCreateLevelButton's colour for a completed level (any other keeps the open picture).
inline constexpr int LevelButtonDone = 1;

using IntList = std::vector<int>;
using IntList2 = std::vector<IntList>;
using IntList3 = std::vector<IntList2>;
using IntList4 = std::vector<IntList3>;

// A turn that can be taken back: the cells it changed with their colours before it, and the
// level's standing before it. The effort before it is kept too, so that taking it back still
// charges for it.
struct UndoTurn {
  std::vector<std::pair<int, int>> cells;  // cell index, colour before the turn
  IntList cols;
  int colors = 0, scores = 0, scoresTotal = 0;
  engine::RandomState random;
  int steps = 0, stepsTotal = 0;
  float time = 0, timeTotal = 0;
};

// A turn the hint shows: the cell to turn about and by how many sixths clockwise (1 to 5).
struct HintTurn {
  int cell = -1;
  int sector = 0;
  bool finishes = false;  // a colour leaves the board
  int groups = 0;         // separate groups left on the board after it
};

class Game : public engine::ComponentOf<Game> {
 public:
  Game();

  // ---- the record, in declaration order ----
  // Set in the scene.
  engine::Object* cellPrefab = nullptr;
  engine::Object* menuButtonPrefab = nullptr;
  engine::Object* menuTextPrefab = nullptr;
  engine::Object* levelButtonPrefab = nullptr;
  std::string levelButtonSprite;
  // Sound.
  std::array<int, 2> soundsIds{0, 0};
  Peltavox* peltavox = nullptr;  // the sound plugin's bridge the scene gives the game
  // Scene roots.
  engine::Object* goIntro = nullptr;
  engine::Object* goMenu = nullptr;
  engine::Object* goState = nullptr;
  // Links.
  std::string privacyUrl;
  std::string contactEmail;
  // The level's counters.
  int game_pack = 0;
  int game_level = 0;
  int game_steps = 0;
  int game_stepsTotal = 0;
  int game_colors = 0;
  int game_colorsTotal = 0;
  int game_scores = 0;
  int game_scoresTotal = 0;
  float state_scores = 0;
  float state_scoresTotal = 0;
  float game_time = 0;
  float game_timeTotal = 0;
  int game_sound = 0;
  int game_symbols = 0;  // 1: every cell carries its colour's symbol; stored under "sy"
  // The language setting, stored under "la": 0 follows the system, otherwise LanguageSetting of
  // the chosen language's code.
  int game_language = 0;
  int state = 0;
  float state_time = 0;
  std::optional<std::string> activeMenu;
  // The board.
  int w = 0;
  int h = 0;
  float dx = 1.73f;
  float dy = 2;
  float r2 = 1;
  IntList4 saved_levels;
  IntList2 packs;
  IntList4 levels;
  int genFill = 0;
  int genMin = 0;
  int genMax = 0;
  std::vector<Cell*> cells;
  IntList sel;
  IntList cellsCols;
  IntList cellsCols4ch;
  IntList3 cellsGroups;
  IntList cids;
  IntList cols;
  int rotStart = 0;
  int rotSector = 0;
  float rotTh2 = 0.25f;
  // Screen layout.
  float scrDefaultRatio = 0.5625f;
  float scrRatio = 0;
  engine::Rect scrMenu;
  float scrStateHeight = 0;
  engine::Rect scrState;
  float scrBottomHeight = 0;
  // Status-bar labels.
  engine::Label* txtScoresTotal = nullptr;
  engine::Label* txtScores = nullptr;
  engine::Label* txtTime = nullptr;
  engine::Label* txtLevel = nullptr;
  engine::Label* txtColors = nullptr;
  engine::Label* txtSteps = nullptr;
  // Keyboard and gamepad. The focus and the cursor show only while keys are in use, that is
  // from the first key until the next touch or click.
  bool keysInUse = false;
  std::string keyFocusMenu;  // the screen keyFocus belongs to
  int keyFocus = -1;         // index among that screen's buttons (KeyButtons), -1 none
  int keyCursor = -1;        // the cell a key turn would turn about, -1 not yet placed
  bool keyTurning = false;   // a turn started by key is held
  int keySector = 0;         // sixths clockwise the keys have turned it so far
  // KeyTurnable's last answer, asked every frame for the cursor's cell, and the scene's places
  // it was found among (Player::placeChanges).
  struct TurnableSeen {
    int ci = -1;
    engine::Vec3 pos;
    uint64_t places = ~uint64_t{0};
    bool turnable = false;
  };
  mutable TurnableSeen turnableSeen;
  // The touches a key turn makes, one taken each frame, as a finger would make them.
  std::deque<engine::Touch> keyTouches;
  // Taking turns back, hints and the vibration setting (stored under "vb"; absent reads on).
  std::vector<UndoTurn> undoTurns;
  IntList undoBefore;  // the board before the turn being settled
  std::optional<HintTurn> hintShown;
  int game_vibration = 1;
  std::optional<int> soundWinId;
  // Where leaving means ending the program (a desktop window): the back key on the main menu
  // asks "mQuit" first rather than quitting at once.
  bool quitAsks = false;

  // ---- engine moments (game/game.cpp) ----
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  // The Escape/back key, by the visible screen.
  void MenuBack();

  // ---- game control (game/) ----
  void GameInit();
  void LevelsCreate();
  void AddPack(int pack, int w, int h);
  void AddLevel(int pack, int cols, int level, int fill, int min, int max);
  void SetLevel();

  // ---- board and screen fit (board/board.cpp) ----
  void GameCreate();
  engine::Rect StatePos(float x, float y, float x2, float y2) const;
  // An item of the status bar put where its BarPlace says; row is the bar's lower row's height.
  void StatePlace(engine::Object& item, const BarPlace& place, float row) const;
  // The centre cell under a world point, or -1.
  int FindCellByCoord(engine::Vec3 p) const;
  void CircleCells(int ci, IntList& clist) const;
  bool CheckCell(int ci) const;

  // ---- group finding (board/groups.cpp) ----
  // ci > 0: only the group of cell ci; otherwise every group, of colour col or (col 0) of all.
  void GetGroups(int col, int ci);
  // GroupsNoneFinished, GroupsFinished or GroupsOneColorLeft, for the board in cellsCols.
  int CheckGroups();
  // The same, and the same groups, where only the colours marked in `changed` (by colour) can
  // differ from the board of the last search: the others keep the groups it found.
  int CheckGroups(const std::vector<bool>& changed);

  // ---- colour generation (board/colors.cpp) ----
  void CreateColors(int attempts);
  // How many of `count` cells of colour col it could not place (0: all placed).
  int CreateColor(int col, int count);

  // ---- resolution and scoring (board/resolve.cpp) ----
  void CellsColors(int scores);
  void MatchOk(int scores, int colsCount);

  // ---- rotation gesture (board/gesture.cpp) ----
  void GamePlay_Touch();

  // ---- keyboard play (board/keyboard.cpp) ----
  // This frame's key in play: moves the cursor or makes the touches of a turn. Returns the
  // touch that stands in for the finger this frame, if keys make one.
  std::optional<engine::Touch> KeyTouch();
  // Whether a press on cell ci would start a turn.
  bool KeyTurnable(int ci) const;
  // The cell the cursor reaches from ci by one arrow press (ci itself where it cannot move).
  int KeyStep(int ci, engine::Key key) const;
  // Drops a key turn that is no longer held.
  void KeyTurnReset();

  // ---- taking turns back (board/undo.cpp) ----
  // Keeps the board and standing before a turn's colours move, then what the turn changed.
  void UndoRecord();
  void UndoCommit();
  // Takes back the last turn of the level being played; false when there is none.
  bool MenuUndo();

  // ---- hints (board/hint.cpp) ----
  // The turn a hint would show, without changing the board; none when no turn changes it.
  std::optional<HintTurn> FindHint();
  // Shows a hint on the board until the next press; it counts as a step.
  void MenuHint();
  // The play controls: the undo button greyed when there is nothing to take back, the hint
  // marker placed; the keys that reach them.
  void PlayControls();
  void PlayControlsLayout();

  // ---- feedback (board/effects.cpp) ----
  // A glow on the cells of colours leaving the board, with a buzz for the first of a turn; a
  // wave across a won board with its sound and a longer buzz. Neither changes the game.
  void FeedbackLeaving(const IntList& leaving, bool first);
  void FeedbackWin();
  // The win's sound, loaded the first time it is wanted.
  void SoundWin();

  // ---- level completion (board/complete.cpp) ----
  void LevelOk();
  // The level-complete screen's lines about the best result: a new best with the one it beat
  // (previous, 0 for a first win), or the best that stands.
  void BestLine(int previous, int best, bool newBest);

  // ---- saved progress (progress/saves.cpp) ----
  void SavesLevels();
  // One level's entry read again, after the store has decided its best.
  void SavesLevel(size_t pack, size_t colorIndex, size_t levelIndex);
  void SavesSettings();
  void SavesLevelsClear();
  bool CheckProgress() const;
  void MenuReset();
  // Asks "Reset all progress?" first; only its Yes calls MenuReset.
  void MenuResetAsk();
  // The question's No: back on the settings, the keys' focus on the reset button again.
  void MenuResetNo();

  // ---- screen switching and widget layout (menus/layout.cpp) ----
  void MenuSelect(const std::string& menu);
  engine::Rect MenuPos(float x, float y, float x2, float y2) const;
  // align: an Align code; text "" keeps the scene's text and color kKeep its colour.
  // The font size a fixed item of the menus is laid out at before any fitting, 0 for another.
  int MenuFontSize(const std::string& path) const;
  // The font size, at most fs, at which a label `pad` font sizes wider than its text, placed by
  // its pivot at x, stays on the screen (menus/fit.h).
  int FitToScreen(const engine::Label& label, int fs, float pad, float x,
                  const engine::RectTransform& placement) const;
  void MenuCreateText(const std::string& item, float x, float y, float fontSize,
                      const std::string& text, int align, engine::Color color);
  void MenuCreateText(engine::Object* gameobj, float x, float y, float fontSize,
                      const std::string& text, int align, engine::Color color);
  // align: only AlignLeft, AlignCenter and AlignRight move a button's pivot.
  void MenuCreateButton(const std::string& item, float x, float y, float fontSize,
                        const std::string& text, int align, engine::Color color);
  void MenuCreateIconButton(const std::string& item, float x, float y, float fontSize,
                            const std::string& text);
  // color LevelButtonDone shows the completed-level picture.
  void MenuCreateLevelButton(engine::Object* levelobj, float x, float y, float fontSize,
                             const std::string& text, int color);

  // ---- menu tree and intro (menus/menu_create.cpp) ----
  // The intro's logo fades in until then, and stands still until 3.5 s.
  static constexpr float kIntroLogoStill = 1.5f;
  // Sizes the menu rectangle and lays out every screen; screens the scene has not made yet are
  // laid out as they are made (MenusMade).
  void MenuCreate();
  void MenusMade();
  bool menusMadeLater = false;
  // Places an item of a screen where the scene's FixedPlace on it says, with its own text or the
  // one of its Sayings that `fill` chooses, filled in (menus/fixed_place.h).
  void MenuCreatePlaced(engine::Object& o);
  void MenuCreatePlaced(engine::Object& o, const Fill& fill);
  // The item `word` + `number` of a screen's rows (the scene's Rows on the screen), made from
  // its row where it is missing, which `made` then tells; MenuCreatePlaced places it.
  engine::Object& MenuRow(const std::string& screen, const std::string& word,
                          const std::string& number, bool* made = nullptr);
  void GameIntro();
  void GameIntroOk();

  // ---- menu focus (menus/focus.cpp) ----
  // This frame's key on a screen: moves the focus or presses the focused button.
  void KeyMenu();
  // The buttons of the visible screen that can be pressed, in tree order.
  std::vector<engine::Object*> KeyButtons() const;
  // Places the focus and the cursor markers, or hides them.
  void KeyMarkers();
  // A key or a gamepad button was pressed: the how-to screens name them from now on.
  void KeysSeen();

  // ---- pack and level selection (menus/play_menu.cpp) ----
  // MenuPlayPacks shows the packs screen; a pack number from 1 shows that pack's levels.
  void MenuPlay(int pack);
  // pack and level from 1, color the colour count from 2, as the menus show them.
  void MenuPlayOk(int pack, int color, int level);
  void MenuPlayStart();

  // ---- pause, replay, next, quit, links (menus/pause.cpp, menus/links.cpp) ----
  void MenuPause();
  void MenuResume();
  void MenuReplay();
  void MenuPlayNext();
  void MenuQuit();
  void MoreGames();
  void MenuPrivacyPolicy();
  void MenuSendEmail();

  // ---- scores and settings screens (menus/scores.cpp, menus/settings.cpp) ----
  void MenuScores();
  void MenuSettings();
  // val 0 to 5 sets the volume step (0 is off), 6 and above off, MenuSoundStep steps on.
  void MenuSound(int val);
  // val 0 off, 1 on, MenuSymbolsToggle switches; stored at once.
  void MenuSymbols(int val);
  // Shows the symbols setting everywhere it is seen: its value button, the cells, the how-to.
  void SymbolsShow();
  void SymbolsShowScreens();
  // val 0 automatic, a LanguageSetting value that language, MenuLanguageStep steps on; stored at
  // once, and every screen is laid out again in the new language.
  void MenuLanguage(int val);
  // The code of the language the texts are shown in ("en" for the source texts).
  std::string LanguageInUse() const;
  // Puts the language that the command line, the setting or the system asks for in use, and
  // every authored text in it (menus/language.cpp).
  void LanguageApply();
  // val 0 off, 1 on, MenuVibrationToggle switches; stored at once. Offered only where the
  // device can vibrate.
  void MenuVibration(int val);
  // The best results screen's line: levels won of all, and the sum of the best scores.
  void ScoresStatistics(int rows);
  // A short buzz of a phone or a gamepad, when the setting is on.
  void Buzz(int ms, float strength);
  // The rules again, from the About screen: both how-to screens, then back to About.
  void MenuRules();
  // The last how-to screen's tap: back to About when the rules were opened from there,
  // otherwise the level chosen starts.
  void MenuRulesContinue();
  bool rulesFromAbout = false;

  // ---- status bar (hud/status_bar.cpp) ----
  void StateText();
  void StateTime();
  // The whole seconds the clock shows: a frame within the same second writes nothing.
  int64_t state_timeShown = -1;
  void StateScores(bool now);

  // ---- sound (sound/sound_play.cpp) ----
  // id SoundRotate or SoundMatch; silent while the volume is off.
  void SoundPlay(int id);

  // The object under the menu root at `path` (hidden ones too), or null.
  engine::Object* MenuItem(const std::string& path) const;
};

// The level key of a level: "p" pack index, "c" colour index, "l" level index.
std::string LevelKey(int packIndex, int colorIndex, int levelIndex);

}  // namespace quorila
