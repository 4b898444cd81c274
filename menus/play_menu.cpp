// The two screens that lead into play: one row per pack, then one row per colour count of a
// pack with a button per level. Nothing is locked; saved results only change the looks and
// where the count buttons resume.
#include <string>

#include "engine/player.h"
#include "game/game.h"
#include "game/text.h"
#include "menus/fixed_place.h"

namespace quorila {

namespace {

engine::Button& ButtonOf(engine::Object& o) {
  return *o.Get<engine::Button>();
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
  for (int i = 0; i < static_cast<int>(g.levels.size()); ++i) {
    const int n = i + 1;
    const std::string number = std::to_string(n);
    const IntList& pack = g.packs[static_cast<size_t>(i)];

    // The rows are made once and keep their handlers; the name is written again on every
    // visit, in the language in use.
    bool made = false;
    engine::Object& name = g.MenuRow("mPlayPacks", "PackName", number, &made);
    if (made) ButtonOf(name).AddListener([&g, n] { g.MenuPlay(n); });
    g.MenuCreatePlaced(name, {.way = 0, .values = Values(pack[0], pack[1]), .down = i});
    engine::Object& complete = g.MenuRow("mPlayPacks", "PackComplete", number);
    engine::Object& total = g.MenuRow("mPlayPacks", "PackTotal", number);

    const PackProgress progress = ProgressOf(g, i);
    const int colors = progress.colors, level = progress.level;
    g.MenuCreatePlaced(complete, {.way = 0, .values = Values(progress.done), .down = i});
    const float countWidth = complete.GetInChildren<engine::Label>()->preferredWidth();
    ButtonOf(complete).RemoveAllListeners();
    ButtonOf(complete).AddListener([&g, n, colors, level] { g.MenuPlayOk(n, colors, level); });

    g.MenuCreatePlaced(total, {.way = 0, .values = Values(progress.total), .down = i});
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
  const IntList& pack = g.packs[static_cast<size_t>(p - 1)];
  g.MenuCreatePlaced(*g.MenuItem("mPlayLevels/Levels"),
                     {.way = 0, .values = Values(pack[0], pack[1])});

  engine::Object& items = *g.MenuItem("mPlayLevels/LevelsItems");
  for (size_t i = 0; i < items.childCount(); ++i) g.player().Destroy(items.child(i));

  const IntList3& savedPack = g.saved_levels[p - 1];
  for (int k = 0; k < static_cast<int>(g.levels[p - 1].size()); ++k) {
    const int c = k + 2;
    engine::Object& row = g.MenuRow("mPlayLevels", "LevelButton", std::to_string(c));
    g.MenuCreatePlaced(row, {.way = 0, .values = Values(c), .down = k});
    const int target = ResumeLevel(savedPack, k);
    ButtonOf(row).RemoveAllListeners();
    ButtonOf(row).AddListener([&g, p, c, target] { g.MenuPlayOk(p, c, target); });

    for (int j = 0; j < static_cast<int>(g.levels[p - 1][k].size()); ++j) {
      const int l = j + 1;
      engine::Object& button =
          g.MenuRow("mPlayLevels", "Level", std::to_string(c) + "_" + std::to_string(l));
      const bool done = savedPack[k][j][0] > 0;
      g.MenuCreatePlaced(button,
                         {.way = done ? 1 : 0, .values = Values(l), .across = j, .down = k});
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
