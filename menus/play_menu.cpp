// The two screens that lead into play: one row per pack, then one row per colour count of a
// pack with a button per level. Nothing is locked; saved results only change the looks and
// where the count buttons resume.
#include <string>

#include "engine/player.h"
#include "game/game.h"
#include "game/palette.h"
#include "game/text.h"

namespace quorila {

namespace {

std::string BoardText(const engine::Player& p, const IntList& pack) {
  // TRANSLATORS: a pack: its board's columns and rows.
  return Fmt(Tr(p, "%1$dx%2$d board"), pack[0], pack[1]);
}

// A fresh copy of a template under `parent`, under its run-time name.
engine::Object& MakeFrom(engine::Object& prefab, engine::Object& parent, const std::string& name) {
  engine::Object& o = prefab.player().Instantiate(prefab, parent);
  o.SetName(name);
  return o;
}

engine::Button& ButtonOf(engine::Object& o) {
  return *o.Get<engine::Button>();
}

// `name` under `screen`, made from the menu button template if it is not there yet.
engine::Object& MadeOnce(Game& g, engine::Object& screen, const std::string& name) {
  engine::Object* o = screen.FindChild(name);
  return o ? *o : MakeFrom(*g.menuButtonPrefab, screen, name);
}

// How far a pack has got: its completed levels out of all, and the level its count resumes at
// (the first not completed, or the pack's first when all are).
struct PackProgress {
  int done = 0, total = 0;
  int colors = 2, level = 1;
};

PackProgress ProgressOf(const Game& g, int packIndex) {
  PackProgress p;
  for (const IntList2& byLevel : g.levels[packIndex]) p.total += static_cast<int>(byLevel.size());
  bool resumes = false;
  const IntList3& saved = g.saved_levels[packIndex];
  for (int b = 0; b < static_cast<int>(saved.size()); ++b)
    for (int c = 0; c < static_cast<int>(saved[b].size()); ++c) {
      if (saved[b][c][0] > 0) {
        ++p.done;
      } else if (!resumes) {
        resumes = true;
        p.colors = b + 2;
        p.level = c + 1;
      }
    }
  return p;
}

// The first level of colour index k of a pack that is not completed, or level 1 when all are.
int ResumeLevel(const IntList3& savedPack, int k) {
  for (int j = 0; j < static_cast<int>(savedPack[k].size()); ++j)
    if (savedPack[k][j][0] == 0) return j + 1;
  return 1;
}

// One row per pack: its board size, which opens its levels, and its completed count out of its
// total, which starts the level the pack resumes at.
void ShowPacks(Game& g) {
  engine::Object& screen = *g.MenuItem("mPlayPacks");
  for (int i = 0; i < static_cast<int>(g.levels.size()); ++i) {
    const int n = i + 1;
    const float y = 0.69f - 0.08f * static_cast<float>(i);
    const std::string nameName = "PackName" + std::to_string(n);
    const std::string completeName = "PackComplete" + std::to_string(n);
    const std::string totalName = "PackTotal" + std::to_string(n);

    // The rows are made once and keep their handlers; the name is written again on every
    // visit, in the language in use.
    if (screen.FindChild(nameName) == nullptr) {
      engine::Object& name = MakeFrom(*g.menuButtonPrefab, screen, nameName);
      ButtonOf(name).AddListener([&g, n] { g.MenuPlay(n); });
    }
    g.MenuCreateButton("mPlayPacks/" + nameName, 0.6f, y, 0.047f, BoardText(g.player(), g.packs[i]),
                       AlignRight, kKeep);
    engine::Object& complete = MadeOnce(g, screen, completeName);
    engine::Object& total = MadeOnce(g, screen, totalName);

    const PackProgress progress = ProgressOf(g, i);
    const int colors = progress.colors, level = progress.level;
    g.MenuCreateButton("mPlayPacks/" + completeName, 0.65f, y, 0.047f,
                       std::to_string(progress.done), AlignLeft, kAccent);
    const float countWidth = complete.GetInChildren<engine::Label>()->preferredWidth();
    ButtonOf(complete).RemoveAllListeners();
    ButtonOf(complete).AddListener([&g, n, colors, level] { g.MenuPlayOk(n, colors, level); });

    g.MenuCreateButton("mPlayPacks/" + totalName, 0.65f, y, 0.047f,
                       "/" + std::to_string(progress.total), AlignLeft, kText);
    // Both start at the same left edge; the slash and total follow the orange count directly.
    engine::Vec2 at = total.ScreenPosition();
    total.SetScreenPosition({at.x + countWidth, at.y});
    ButtonOf(total).RemoveAllListeners();
    ButtonOf(total).AddListener([&g, n, colors, level] { g.MenuPlayOk(n, colors, level); });
  }
  g.MenuSelect("mPlayPacks");
}

// The levels of pack p (from 1): one row per colour count, its caption resuming at the first
// level not completed, and a button per level, marked when completed.
void ShowLevels(Game& g, int p) {
  g.MenuCreateText("mPlayLevels/Levels", 0.5f, 0.78f, 0.06f, BoardText(g.player(), g.packs[p - 1]),
                   AlignKeep, kKeep);

  engine::Object& screen = *g.MenuItem("mPlayLevels");
  engine::Object& items = *screen.FindChild("LevelsItems");
  for (size_t i = 0; i < items.childCount(); ++i) g.player().Destroy(items.child(i));

  const IntList3& savedPack = g.saved_levels[p - 1];
  for (int k = 0; k < static_cast<int>(g.levels[p - 1].size()); ++k) {
    const int c = k + 2;
    const std::string rowName = "LevelButton" + std::to_string(c);
    engine::Object* row = screen.FindChild(rowName);
    if (!row) row = &MakeFrom(*g.menuButtonPrefab, screen, rowName);
    // TRANSLATORS: a row of levels: its colour count (2 to 8).
    const std::string caption = Fmt(TrN(g.player(), "%d color", "%d colors", c), c);
    g.MenuCreateButton("mPlayLevels/" + rowName, 0.36f, 0.69f - 0.08f * static_cast<float>(k),
                       0.047f, caption, AlignRight, kKeep);
    const int target = ResumeLevel(savedPack, k);
    ButtonOf(*row).RemoveAllListeners();
    ButtonOf(*row).AddListener([&g, p, c, target] { g.MenuPlayOk(p, c, target); });

    for (int j = 0; j < static_cast<int>(g.levels[p - 1][k].size()); ++j) {
      const int l = j + 1;
      engine::Object& button = MakeFrom(*g.levelButtonPrefab, items,
                                        "Level" + std::to_string(c) + "_" + std::to_string(l));
      g.MenuCreateLevelButton(&button, 0.4f + 0.14f * static_cast<float>(j),
                              0.684f - 0.08f * static_cast<float>(k), 0.037f, std::to_string(l),
                              savedPack[k][j][0] > 0 ? LevelButtonDone : 0);
      ButtonOf(button).AddListener([&g, p, c, l] { g.MenuPlayOk(p, c, l); });
    }
  }
  g.MenuSelect("mPlayLevels");
}

// A level is chosen only from the menus: during play or set-up a new choice would change the
// colour count under the board being played.
bool ChoosingFromMenus(const Game& g) {
  return g.state == StateIdle;
}

// A level chosen before anything was won waits behind the how-to screens, and only there.
bool ChoiceWaitsBehindHowTo(const Game& g) {
  return g.state == StateIdle && (g.activeMenu == "mHowTo" || g.activeMenu == "mHowTo2");
}

void StartChosenLevel(Game& g) {
  g.MenuSelect("");
  g.state = StateCreate;
}

}  // namespace

void Game::MenuPlay(int pack) {
  if (pack == MenuPlayPacks)
    ShowPacks(*this);
  else
    ShowLevels(*this, pack);
}

void Game::MenuPlayOk(int pack, int color, int level) {
  if (!ChoosingFromMenus(*this)) return;
  game_colorsTotal = color;
  game_pack = pack;
  game_level = level;
  // Until something has been won, the rules come first; the choice waits in the fields.
  if (CheckProgress())
    StartChosenLevel(*this);
  else
    MenuSelect("mHowTo");
}

void Game::MenuPlayStart() {
  if (ChoiceWaitsBehindHowTo(*this)) StartChosenLevel(*this);
}

}  // namespace quorila
