// Placeholder until this subsystem is built.
#include "game/game.h"

namespace quorila {

void Game::CellsColors(int) {}
void Game::MatchOk(int, int) {}

}  // namespace quorila
