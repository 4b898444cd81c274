// The headless runner: the real scene with no window, driven by a script.
#pragma once

#include <string>

#include "app/options.h"
#include "app/script.h"

namespace quorila {

// Runs a whole headless session; returns the process exit status (2 on a person's error).
// Without a screenshotter the script's `screenshot` command is an error. `pages` is where the
// game's own pages lie (SessionConfig::pages), so that its `urls` name them as the window
// opens them.
int RunHeadless(const Options& options, Screenshotter screenshot, std::string pages = {});

}  // namespace quorila
