// Whether the player left the window full screen, remembered per user between runs in a small
// file of its own beside the window's place (never in the game's progress store).
#pragma once

#include <string>

namespace quorila::sdl {

// $XDG_STATE_HOME/quorila/fullscreen (by default ~/.local/state/quorila/fullscreen); "" with no
// home.
std::string FullScreenFile();
// What the file says; windowed when there is none or it cannot be read.
bool RememberedFullScreen();
// Writes the choice at once, so that it holds however the game ends.
void RememberFullScreen(bool on);

}  // namespace quorila::sdl
