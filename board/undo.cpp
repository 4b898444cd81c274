// Taking turns back. A turn is undone as a whole, back to the level's first board: the colours,
// the colours in play, the points and the random generator return to what they were before it,
// so the same turn made again recolours the same. The clock and the step counters go on, as if
// the turn had been one that finished nothing, so the scoring still charges for it.
#include <cmath>

#include "board/effects.h"
#include "board/selection.h"
#include "cells/cell.h"
#include "engine/player.h"
#include "game/game.h"

namespace quorila {

void Game::UndoRecord() {
  undoBefore = cellsCols;
  UndoTurn turn;
  turn.cols = cols;
  turn.colors = game_colors;
  turn.scores = game_scores;
  turn.scoresTotal = game_scoresTotal;
  turn.random = player().random().SaveState();
  turn.steps = game_steps;
  turn.stepsTotal = game_stepsTotal;
  turn.time = game_time;
  turn.timeTotal = game_timeTotal;
  undoTurns.push_back(std::move(turn));
}

void Game::UndoCommit() {
  if (undoTurns.empty() || undoBefore.size() != cellsCols.size()) return;
  // A won level is over: its turns are not taken back.
  if (state != StatePlay) {
    undoTurns.clear();
  } else {
    // Only the changed cells are kept: a turn that finishes nothing changes six.
    UndoTurn& turn = undoTurns.back();
    for (size_t i = 0; i < cellsCols.size(); ++i)
      if (cellsCols[i] != undoBefore[i])
        turn.cells.emplace_back(static_cast<int>(i), undoBefore[i]);
  }
  undoBefore.clear();
}

bool Game::MenuUndo() {
  if (state != StatePlay || undoTurns.empty()) return false;
  if (!sel.empty()) AbandonSelection(*this);
  KeyTurnReset();
  hintShown.reset();
  // A colour that no longer left shows no glow of leaving.
  if (engine::Object* fx = player().Find("Effects"))
    if (auto* effects = fx->Get<BoardEffects>()) effects->Clear();
  UndoTurn turn = std::move(undoTurns.back());
  undoTurns.pop_back();
  for (auto [ci, color] : turn.cells) {
    cellsCols[static_cast<size_t>(ci)] = color;
    cells[static_cast<size_t>(ci)]->ActionColorSet(color);
  }
  cols = std::move(turn.cols);
  game_colors = turn.colors;
  game_scores = turn.scores;
  game_scoresTotal = turn.scoresTotal;
  player().random().RestoreState(turn.random);
  game_steps = turn.steps + (game_stepsTotal - turn.stepsTotal);
  game_time = turn.time + (game_timeTotal - turn.timeTotal);
  StateText();
  // The status bar shows the points as they were at once: both of its animations are set just
  // short of their ends and ended, which lays the latest score out beside the total again.
  state_scoresTotal = std::nextafter(static_cast<float>(game_scoresTotal), -INFINITY);
  state_scores = -1;
  StateScores(true);
  return true;
}

}  // namespace quorila
