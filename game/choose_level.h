// Choosing a level from outside the menus: the window's --level, the headless runner's "level"
// command and the tests. The numbers come from a person, so they are checked against the
// catalogue before the controller, which trusts its callers, sees them.
#pragma once

#include <string>

#include "game/game.h"

namespace quorila {

// Whether a first run shows how to play before the board, as choosing from the menus does.
enum class HowTo { Show, Skip };

// Why `pack`, `colors` and `level` name no level of the catalogue, e.g. "no pack 12"; empty
// when they name one. Needs the catalogue, so the controller's start-up must have run.
std::string LevelProblem(const Game& g, int pack, int colors, int level);

// Chooses the level as its button does (MenuPlayOk); with HowTo::Skip, a first run starts it at
// once instead of showing the how-to screen. A level that does not exist, or a choice while the
// intro plays or a level is in play, is not made: the reason is returned, and the game is left
// as it was. Empty on success.
std::string ChooseLevel(Game& g, int pack, int colors, int level, HowTo howTo);

}  // namespace quorila
