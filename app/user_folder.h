// Where the game keeps its files for one user on the desktop.
#pragma once

#include <string>

namespace quorila {

// The folder by the XDG rule, with a trailing slash: $XDG_DATA_HOME/<organisation>/<application>/,
// or $HOME/.local/share/... when XDG_DATA_HOME is unset or empty; empty when neither is known.
std::string UserDataFolder(const char* xdgDataHome, const char* home,
                           const std::string& organisation, const std::string& application);

// The same folder for this process's environment, made readable by its owner only where it is
// missing; empty when it cannot be made.
std::string MakeUserDataFolder(const std::string& organisation, const std::string& application);

}  // namespace quorila
