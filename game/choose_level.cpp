#include "game/choose_level.h"

namespace quorila {

std::string LevelProblem(const Game& g, int pack, int colors, int level) {
  if (pack < 1 || pack > static_cast<int>(g.levels.size()))
    return "no pack " + std::to_string(pack);
  const IntList3& byColors = g.levels[static_cast<size_t>(pack - 1)];
  if (colors < 2 || colors - 2 >= static_cast<int>(byColors.size()))
    return "pack " + std::to_string(pack) + " has no " + std::to_string(colors) + " colors";
  if (level < 1 || level > static_cast<int>(byColors[static_cast<size_t>(colors - 2)].size()))
    return "no level " + std::to_string(level) + " with " + std::to_string(colors) +
           " colors in pack " + std::to_string(pack);
  return "";
}

std::string ChooseLevel(Game& g, int pack, int colors, int level, HowTo howTo) {
  if (std::string why = LevelProblem(g, pack, colors, level); !why.empty()) return why;
  // The menus' buttons choose only from the menus, so a choice from outside is refused, not
  // silently dropped, while the intro plays or a level is set up or played.
  if (g.state == StateIntro) return "the intro is still showing";
  if (g.state != StateIdle) return "a level is being played; pause it first";
  g.MenuPlayOk(pack, colors, level);
  // MenuPlayOk leaves the choice recorded while the how-to shows, so starting it from there is
  // what the how-to's own last button does.
  if (howTo == HowTo::Skip && g.activeMenu == "mHowTo") g.MenuPlayStart();
  return "";
}

}  // namespace quorila
