// Every turn of the board in play, judged the plain way: the ring's colours moved in a copy of
// the board and the game's own CheckGroups run on it. The reference for the hint's quicker
// reckoning, and a way to find a turn that finishes a colour.
#pragma once

#include <vector>

#include "game/game.h"

namespace quorila::testing {

struct JudgedTurn {
  int cell = -1, sector = 0;
  bool changes = false, finishes = false;
  int groups = 0;
};

inline std::vector<JudgedTurn> JudgeEveryTurn(Game& g) {
  const IntList board = g.cellsCols;
  std::vector<JudgedTurn> out;
  for (int ci = 0; ci < g.w * g.h; ++ci) {
    if (!g.KeyTurnable(ci)) continue;
    IntList ring;
    g.CircleCells(ci, ring);
    for (int s = 1; s <= 5; ++s) {
      JudgedTurn t{ci, s};
      for (size_t i = 0; i < 6; ++i)
        g.cellsCols[static_cast<size_t>(ring[(i + static_cast<size_t>(s)) % 6])] =
            board[static_cast<size_t>(ring[i])];
      t.changes = g.cellsCols != board;
      t.finishes = g.CheckGroups() == GroupsFinished;
      for (const IntList2& groups : g.cellsGroups) t.groups += static_cast<int>(groups.size());
      g.cellsCols = board;
      out.push_back(t);
    }
  }
  g.CheckGroups();
  return out;
}

}  // namespace quorila::testing
