// The headless runner: the real scene with no window, driven by a script.
#pragma once

#include <string>

#include "app/options.h"
#include "app/script.h"

namespace quorila {

// Runs a whole headless session; returns the process exit status (2 on a person's error).
// Without a screenshotter the script's `screenshot` command is an error. The game's own pages
// are listed in `urls` as lying in `dataFolder` (with its trailing separator), as the window
// opens them, and its catalogues read from there; "" leaves the pages named by file alone and
// the game in English.
int RunHeadless(const Options& options, Screenshotter screenshot,
                const std::string& dataFolder = "");

}  // namespace quorila
