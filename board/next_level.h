// The level that follows the one being played, for the level-complete screen's offer and for
// the button that takes it.
#pragma once

#include <optional>

namespace quorila {

class Game;

// A level of the pack being played, numbered as the menus show it.
struct PackLevel {
  int colors;  // the colour count, from 2
  int level;   // from 1
};

// The next level of the same colour count, else level 1 of one colour more; none after the
// pack's last level. Read from game_pack, game_colorsTotal and game_level.
std::optional<PackLevel> NextLevel(const Game& g);

}  // namespace quorila
