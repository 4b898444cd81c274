// Placeholder until this subsystem is built.
#include "game/game.h"

namespace quorila {

void Game::GetGroups(int, int) {}
void Game::GetGroup(int) {}
int Game::CheckGroups() { return 0; }

}  // namespace quorila
