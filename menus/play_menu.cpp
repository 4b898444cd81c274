// The two screens that lead into play: one row per pack, then one row per colour count of a
// pack with a button per level. Nothing is locked; saved results only change the looks and
// where the count buttons resume.
#include <string>

#include "engine/player.h"
#include "game/game.h"
#include "game/palette.h"

namespace quorila {

namespace {

std::string BoardText(const IntList& pack) {
  return std::to_string(pack[0]) + "x" + std::to_string(pack[1]) + " board";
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

}  // namespace

void Game::MenuPlay(int pack) {
  if (pack == MenuPlayPacks) {
    engine::Object& screen = *MenuItem("mPlayPacks");
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
      const int n = i + 1;
      const float y = 0.69f - 0.08f * static_cast<float>(i);
      const std::string nameName = "PackName" + std::to_string(n);
      const std::string completeName = "PackComplete" + std::to_string(n);
      const std::string totalName = "PackTotal" + std::to_string(n);

      // The rows are made once; the pack name keeps its first layout and handler.
      const bool fresh = screen.FindChild(nameName) == nullptr;
      if (fresh) {
        engine::Object& name = MakeFrom(*menuButtonPrefab, screen, nameName);
        MenuCreateButton("mPlayPacks/" + nameName, 0.6f, y, 0.047f, BoardText(packs[i]), AlignRight,
                         kKeep);
        ButtonOf(name).AddListener([this, n] { MenuPlay(n); });
      }
      engine::Object& complete = fresh ? MakeFrom(*menuButtonPrefab, screen, completeName)
                                       : *screen.FindChild(completeName);

      int total = 0;
      for (const IntList2& byLevel : levels[i]) total += static_cast<int>(byLevel.size());

      int done = 0;
      int resumeColor = -1, resumeLevel = -1;
      for (int b = 0; b < static_cast<int>(saved_levels[i].size()); ++b)
        for (int c = 0; c < static_cast<int>(saved_levels[i][b].size()); ++c) {
          if (saved_levels[i][b][c][0] > 0) {
            ++done;
          } else if (resumeColor < 0) {
            resumeColor = b;
            resumeLevel = c;
          }
        }
      if (resumeColor < 0) resumeColor = resumeLevel = 0;  // all done: start the pack over
      const int colors = resumeColor + 2;
      const int level = resumeLevel + 1;

      MenuCreateButton("mPlayPacks/" + completeName, 0.65f, y, 0.047f, std::to_string(done),
                       AlignLeft, kAccent);
      const float countWidth = complete.GetInChildren<engine::Label>()->preferredWidth();
      ButtonOf(complete).RemoveAllListeners();
      ButtonOf(complete).AddListener([this, n, colors, level] { MenuPlayOk(n, colors, level); });

      engine::Object& totalButton =
          fresh ? MakeFrom(*menuButtonPrefab, screen, totalName) : *screen.FindChild(totalName);
      MenuCreateButton("mPlayPacks/" + totalName, 0.65f, y, 0.047f, "/" + std::to_string(total),
                       AlignLeft, kText);
      // Both start at the same left edge; the slash and total follow the orange count directly.
      engine::Vec2 at = totalButton.ScreenPosition();
      totalButton.SetScreenPosition({at.x + countWidth, at.y});
      ButtonOf(totalButton).RemoveAllListeners();
      ButtonOf(totalButton).AddListener([this, n, colors, level] { MenuPlayOk(n, colors, level); });
    }
    MenuSelect("mPlayPacks");
    return;
  }

  const int p = pack;
  MenuCreateText("mPlayLevels/Levels", 0.5f, 0.78f, 0.06f, BoardText(packs[p - 1]), AlignKeep,
                 kKeep);

  engine::Object& screen = *MenuItem("mPlayLevels");
  engine::Object& items = *screen.FindChild("LevelsItems");
  for (size_t i = 0; i < items.childCount(); ++i) player().Destroy(items.child(i));

  const IntList3& savedPack = saved_levels[p - 1];
  for (int k = 0; k < static_cast<int>(levels[p - 1].size()); ++k) {
    const int c = k + 2;
    const std::string rowName = "LevelButton" + std::to_string(c);
    engine::Object* row = screen.FindChild(rowName);
    if (!row) {
      row = &MakeFrom(*menuButtonPrefab, screen, rowName);
      MenuCreateButton("mPlayLevels/" + rowName, 0.36f, 0.69f - 0.08f * static_cast<float>(k),
                       0.047f, std::to_string(c) + " colors", AlignRight, kKeep);
    }

    int target = 1;
    for (int j = 0; j < static_cast<int>(savedPack[k].size()); ++j)
      if (savedPack[k][j][0] == 0) {
        target = j + 1;
        break;
      }
    ButtonOf(*row).RemoveAllListeners();
    ButtonOf(*row).AddListener([this, p, c, target] { MenuPlayOk(p, c, target); });

    for (int j = 0; j < static_cast<int>(levels[p - 1][k].size()); ++j) {
      const int l = j + 1;
      engine::Object& button = MakeFrom(*levelButtonPrefab, items,
                                        "Level" + std::to_string(c) + "_" + std::to_string(l));
      MenuCreateLevelButton(&button, 0.4f + 0.14f * static_cast<float>(j),
                            0.684f - 0.08f * static_cast<float>(k), 0.037f, std::to_string(l),
                            savedPack[k][j][0] > 0 ? LevelButtonDone : 0);
      ButtonOf(button).AddListener([this, p, c, l] { MenuPlayOk(p, c, l); });
    }
  }
  MenuSelect("mPlayLevels");
}

void Game::MenuPlayOk(int pack, int color, int level) {
  game_colorsTotal = color;
  game_pack = pack;
  game_level = level;
  // Until something has been won, the rules come first; the choice waits in the fields.
  if (CheckProgress())
    MenuPlayStart();
  else
    MenuSelect("mHowTo");
}

void Game::MenuPlayStart() {
  MenuSelect("");
  state = StateCreate;
}

}  // namespace quorila
