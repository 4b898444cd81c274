// Placeholder until this subsystem is built.
#include "game/game.h"

namespace quorila {

void Game::GameCreate() {}
engine::Rect Game::StatePos(float, float, float, float) const { return {}; }
void Game::StateCreateText(engine::Label*&, const std::string&, float, float, float, float, float) {}
int Game::FindCellByCoord(engine::Vec3) const { return -1; }
void Game::CircleCells(int, IntList&) const {}
bool Game::CheckCell(int) const { return false; }

}  // namespace quorila
