// The headless runner: the real scene with no window, driven by a script.
#pragma once

#include <functional>
#include <string>

#include "app/options.h"

namespace engine {
class Player;
}

namespace quorila {

// Renders the player's current screen into a PNG at `path`; on failure returns false with a
// one-line reason in `error`. The backend's renderer, handed in by main, so that the runner
// itself depends on no backend.
using Screenshotter =
    std::function<bool(const engine::Player& player, const std::string& path, std::string* error)>;

// Runs a whole headless session; returns the process exit status (2 on a person's error).
// Without a screenshotter the script's `screenshot` command is an error.
int RunHeadless(const Options& options, Screenshotter screenshot);

}  // namespace quorila
