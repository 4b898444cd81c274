// What a turn would do to the board, for the hint: whether it finishes a colour and how many
// separate groups it leaves. Trying every turn through a whole group search would take several
// frames on the largest board, so the board without the ring is sorted into groups once per
// centre, and each of the five turns about it only joins the six ring cells to those groups.
// The neighbours are the game's own (CircleCells), and the turn chosen is checked again by
// CheckGroups.
#pragma once

#include <array>
#include <vector>

#include "game/game.h"

namespace quorila {

class TurnOutcomes {
 public:
  struct Outcome {
    bool changes = false;   // the ring shows other colours after the turn
    bool finishes = false;  // some colour forms one group
    int groups = 0;         // separate groups on the board
  };

  explicit TurnOutcomes(const Game& g);
  // Sorts the board without the ring of centre cell ci into groups; false, without sorting,
  // when the ring is of one colour and so no turn about ci changes the board.
  bool Centre(int ci);
  // The turn about that centre by `sector` sixths clockwise (1 to 5), after a Centre that was
  // true.
  Outcome Turn(int sector);

 private:
  int Find(int node);
  // The group of a cell on the board without the ring: its whole-board group unless that one
  // reaches into the ring, when it is the piece that is left of it; -1 for the ring's cells.
  int LabelOf(int ci) const;

  const Game& g_;
  int colors_ = 0;
  std::vector<std::array<int, 6>> neighbours_;  // -1 where a cell has fewer
  // The whole board's groups, once: each cell's label, each label's colour and cells.
  std::vector<int> label_, labelColor_, labelStart_, labelCells_;
  std::vector<int> perColor_;  // groups of each colour on the whole board
  // For the centre being looked at: its ring, which cells are the ring's or were sorted again
  // (marked with the centre's stamp), the pieces' labels (from labelColor_.size() on) and
  // the groups of each colour without the ring.
  std::array<int, 6> ring_{};
  std::vector<int> ringList_;
  int stamp_ = 0;
  std::vector<int> inRing_, sorted_, piece_;
  std::vector<int> pieceColor_;
  std::vector<int> centreColor_;
  std::vector<int> stack_;
  // The union of ring cells (nodes 0 to 5) and the groups they touch (from 6).
  std::vector<int> parent_;
  std::vector<int> nodeOfLabel_;
  std::vector<int> touched_;
};

}  // namespace quorila
