// The lines the game prints about its saved progress: the engine's store says what happened,
// these say it to the player.
#pragma once

#include <string>

#include "engine/store.h"

namespace quorila {

// One line for what opening the store did, empty when the file simply opened. `flag` names the
// command-line flag the path came from, or is empty for the game's own per-user file.
std::string StoreOpeningMessage(const engine::StoreOpening& opening, const std::string& flag);

// One line for a write that did not reach the file.
std::string SaveFailedMessage(const std::string& path, const std::string& reason);

}  // namespace quorila
