// Pausing and resuming a level, replaying it and going on to the next one.
#include "board/selection.h"
#include "cells/cell.h"
#include "game/game.h"

namespace quorila {

void Game::MenuPause() {
  state = StateIdle;
  StateScores(true);
  // The turn in progress is not settled: the colours stay as they were before the press.
  AbandonSelection(*this);
  // The paused board hides its colours, so the pause cannot be used to study it.
  for (size_t i = 0; i < cellsCols.size(); ++i)
    if (cellsCols[i] > 0) cells[i]->ActionColorSet(8);
  MenuSelect("mPause");
}

void Game::MenuResume() {
  MenuSelect("");
  for (size_t i = 0; i < cellsCols.size(); ++i)
    if (cellsCols[i] > 0) cells[i]->ActionColorSet(cellsCols[i]);
  state = StatePlay;
}

void Game::MenuReplay() {
  MenuSelect("");
  state = StateInit;
}

void Game::MenuPlayNext() {
  const auto& pack = levels[static_cast<size_t>(game_pack - 1)];
  if (static_cast<size_t>(game_level) < pack[static_cast<size_t>(game_colorsTotal - 2)].size()) {
    ++game_level;
  } else if (static_cast<size_t>(game_colorsTotal - 1) < pack.size()) {
    ++game_colorsTotal;
    game_level = 1;
  }
  MenuSelect("");
  state = StateInit;
}

}  // namespace quorila
