// Placeholder until this subsystem is built.
#include "game/game.h"

namespace quorila {

void Game::CreateColors(int) {}
int Game::CreateColor(int, int count) { return count; }

}  // namespace quorila
