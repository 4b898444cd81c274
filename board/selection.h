// Dropping a selection without settling its turn.
#pragma once

namespace quorila {

class Game;

// Puts every selected cell back unturned at its home position with its marker fading out and
// empties the selection; no colour moves and no step is counted. Pausing does this, and so does
// a new press whose previous release never arrived.
void AbandonSelection(Game& g);

}  // namespace quorila
