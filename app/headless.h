// The headless runner: the real scene with no window, driven by a script.
#pragma once

#include <iosfwd>

#include "app/options.h"

namespace quorila {

// Runs a whole headless session; returns the process exit status (2 on a person's error).
int RunHeadless(const Options& options);

}  // namespace quorila
