// Placeholder until this subsystem is built.
#include "game/game.h"

namespace quorila {

void Game::MenuSettings() {}
void Game::MenuSound(int) {}

}  // namespace quorila
