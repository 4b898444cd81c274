// How many cells each colour of a level gets, before any cell is coloured.
#pragma once

#include <vector>

#include "game/game.h"

namespace quorila {

// One colour's part of the board. `count` is first the colour's weight, then its planned cell
// count, and after the cluster stage the part of that count the clusters did not place.
struct Share {
  int color, count;
  bool operator==(const Share&) const = default;
};

// The colour plan from the colours' weights (weights[c - 1] for colour c) and the number of
// playable cells, largest count first. Counts of 0 and 1 are raised to 2 and paid for two at a
// time from the largest counts, so a count of 3 can end as 1; the counts may add up to fewer
// cells than `playable`, and the filling stage colours the rest.
std::vector<Share> ColorPlan(const IntList& weights, int playable);

}  // namespace quorila
