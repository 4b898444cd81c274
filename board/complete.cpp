// Placeholder until this subsystem is built.
#include "game/game.h"

namespace quorila {

void Game::LevelOk() {}

}  // namespace quorila
