// Placeholder until this subsystem is built.
#include "game/game.h"

namespace quorila {

void Game::GamePlay_Touch() {}
void Game::GamePlay_Mouse() {}

}  // namespace quorila
