// Placeholder until this subsystem is built.
#include "game/game.h"

namespace quorila {

void Game::MenuPlay(int) {}
void Game::MenuPlayOk(int, int, int) {}
void Game::MenuPlayStart() {}

}  // namespace quorila
