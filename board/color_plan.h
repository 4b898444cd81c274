// How many cells each colour of a level gets, before any cell is coloured.
#pragma once

#include "game/game.h"

namespace quorila {

// The colour plan from the colours' weights (weights[c - 1] for colour c) and the number of
// playable cells: flat (colour, count) pairs, largest count first. Every count is at least 2,
// and the counts may add up to fewer cells than `playable`; the filling stage colours the rest.
IntList ColorPlan(const IntList& weights, int playable);

}  // namespace quorila
