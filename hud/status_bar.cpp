// Placeholder until this subsystem is built.
#include "game/game.h"

namespace quorila {

void Game::StateText() {}
void Game::StateTime() {}
void Game::StateScores(bool) {}

}  // namespace quorila
