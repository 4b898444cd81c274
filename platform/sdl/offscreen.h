// Drawing without a display: the same drawing code as the window, into an offscreen surface.
#pragma once

#include <string>

#include "engine/player.h"

namespace quorila::sdl {

// Renders the player's current draw list at its screen size and saves it as a PNG. On failure
// returns false with a one-line reason in `error`.
bool SaveScreenshot(const engine::Player& player, const std::string& path, std::string* error);

}  // namespace quorila::sdl
