// The desktop game: the scene in a window, with real sound, links and saved progress.
#pragma once

#include "app/options.h"

namespace quorila {

// Runs until the window is closed (or, with --screenshot, until the shot is saved); returns the
// process's exit status.
int RunWindow(const Options& options);

}  // namespace quorila
