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

// The user's pictures folder as `xdg-user-dir PICTURES` finds it, from the text of
// user-dirs.dirs: its XDG_PICTURES_DIR, "$HOME/..." or an absolute path; else home/Pictures.
// With a trailing slash; empty without a home to go by.
std::string PicturesFolder(const std::string& userDirs, const char* home);

// The same for this process's environment ($XDG_CONFIG_HOME/user-dirs.dirs, by default
// ~/.config/user-dirs.dirs).
std::string UserPicturesFolder();

}  // namespace quorila
