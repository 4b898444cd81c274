// Pausing and resuming a level, replaying it and going on to the next one.
#include <optional>

#include "board/next_level.h"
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
    if (cellsCols[i] > 0) cells[i]->ActionColorPaused();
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
  // After the pack's last level there is none to go on to: it is played again.
  if (const std::optional<PackLevel> next = NextLevel(*this)) {
    game_colorsTotal = next->colors;
    game_level = next->level;
  }
  MenuSelect("");
  state = StateInit;
}

}  // namespace quorila
