// Placeholder until this subsystem is built.
#include "game/game.h"

namespace quorila {

void Game::MenuPause() {}
void Game::MenuResume() {}
void Game::MenuReplay() {}
void Game::MenuPlayNext() {}

}  // namespace quorila
