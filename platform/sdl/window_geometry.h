// The window's place on the desktop, remembered per user between runs. It lives in a small file
// of its own under the XDG state folder, never in the game's progress store, whose keys belong
// to the game alone.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/picture.h"

struct SDL_Window;

namespace quorila::sdl {

// A rectangle in the desktop's coordinates: the window's inside, or a display's usable area.
struct Place {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Place&) const = default;
};

// The file's text for a window showing a game screen of gameWidth x gameHeight.
std::string FormatPlace(const Place& place, int gameWidth, int gameHeight);
// The place read back; nothing when the text is not one FormatPlace wrote or was written for a
// game screen of another shape, whose window would not suit this one.
std::optional<Place> ParsePlace(const std::string& text, int gameWidth, int gameHeight);

// Where a remembered place goes on the displays there are now (their usable areas, the first
// the primary): on the display that holds its centre (else the primary), moved inside it. Nothing
// when it is larger than that display, which means the default window instead.
std::optional<Place> FitPlace(const Place& remembered, std::span<const Place> displays);

// The remembered place in `file`, when it holds one for this game screen. Only a small regular
// file is read: anything else at the path (a pipe, a device or a link to one, a huge file) is
// passed over at once, as if there were nothing.
std::optional<Place> ReadPlace(const std::string& file, int gameWidth, int gameHeight);
// Writes `text` to `file` whole or not at all, making the missing folders above it and the file
// for their owner only. False when it could not.
bool WritePlaceFile(const std::string& file, const std::string& text);

// $XDG_STATE_HOME/quorila/window (by default ~/.local/state/quorila/window); "" with no home.
std::string PlaceFile();

// The place to open the window at: the remembered one when it still fits, else the game's shape
// fitted to the primary display and centred (x and y SDL_WINDOWPOS_CENTERED).
Place InitialPlace(int gameWidth, int gameHeight);
// Writes the window's current place to PlaceFile(), unless it is minimised or full screen.
void RememberPlace(SDL_Window* window, int gameWidth, int gameHeight);

// Sets the picture the desktop shows for the window (its title bar, the task switcher).
void SetWindowIcon(SDL_Window* window, const engine::Bitmap& icon);

}  // namespace quorila::sdl
