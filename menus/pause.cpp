// Pausing and resuming a level, replaying it and going on to the next one.
#include <optional>

#include "board/next_level.h"
#include "board/selection.h"
#include "cells/cell.h"
#include "game/game.h"

namespace quorila {

namespace {

// A level can be paused only while it is played: in set-up its board is not coloured yet, and
// elsewhere there is no level to come back to.
bool LevelInPlay(const Game& g) {
  return g.state == StatePlay;
}

// Only the pause screen stands over a level that can go on as it was.
bool LevelPaused(const Game& g) {
  return g.activeMenu == "mPause";
}

// Replay and next start from a level that has been played on this board: paused or complete.
bool LevelOnHold(const Game& g) {
  return g.activeMenu == "mPause" || g.activeMenu == "mLevelComplete";
}

}  // namespace

void Game::MenuPause() {
  if (!LevelInPlay(*this)) return;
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
  if (!LevelPaused(*this)) return;
  MenuSelect("");
  for (size_t i = 0; i < cellsCols.size(); ++i)
    if (cellsCols[i] > 0) cells[i]->ActionColorSet(cellsCols[i]);
  state = StatePlay;
}

void Game::MenuReplay() {
  if (!LevelOnHold(*this)) return;
  MenuSelect("");
  state = StateInit;
}

void Game::MenuPlayNext() {
  if (!LevelOnHold(*this)) return;
  // After the pack's last level there is none to go on to: it is played again.
  if (const std::optional<PackLevel> next = NextLevel(*this)) {
    game_colorsTotal = next->colors;
    game_level = next->level;
  }
  MenuSelect("");
  state = StateInit;
}

}  // namespace quorila
