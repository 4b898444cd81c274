// The desktop window: shows the game's screen letterboxed in a resizable window, turns the
// window's events into the engine's input and lifecycle calls, and paces the frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/drawlist.h"
#include "engine/haptics.h"
#include "engine/player.h"
#include "engine/url.h"

namespace quorila::sdl {

struct WindowEvents {
  bool quit = false;        // the window was closed, Ctrl+Q pressed or Quit called
  bool screenshot = false;  // the player asked for a screenshot (F12)
  // Exposed, resized or restored: what the window showed is gone, so the next frame is drawn
  // whatever it holds.
  bool redraw = false;
};

// Why no window could be opened.
struct OpenFailure {
  // Nothing to show a window on: no X or Wayland display, only drivers that draw into nothing.
  bool noDisplay = false;
  std::string detail;  // otherwise SDL's own account of what failed
};

class Window {
 public:
  // Starts SDL's video, opens a window where the player last left it (else of the game's shape
  // fitted to the display) and a renderer with vsync. Null with the reason in `failure` when
  // that cannot be done.
  static std::unique_ptr<Window> Open(const std::string& title, int gameWidth, int gameHeight,
                                      OpenFailure* failure);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Hands every waiting event to the player's input as the facts it was, to apply in its next
  // frame: the left mouse button and the pointer, fingers, the game's keys with SDL's repeat
  // flag, Escape and the back key, the gamepads' buttons, and minimising (the application going
  // to the background) and restoring. The window's own keys act here: Ctrl+Q quits, F11 goes
  // full screen and back (remembered for the next run), F12 asks for a screenshot.
  WindowEvents Poll(engine::Player& player);
  // Seconds since the previous call, from the high-resolution counter.
  float NextFrameTime();
  // Draws the list letterboxed and shows it, at most once per refresh of the display; with no
  // list (nothing changed) the window keeps what it shows and the call only waits out the
  // refresh. The pictures are prepared on first use and kept, so pass the same pictures every
  // time.
  void Present(const engine::DrawList* changed, const engine::Pictures& pictures);
  void SetIcon(const engine::Bitmap& icon);
  // Starts listening to game controllers (the ones plugged in arrive as added). Finding them
  // takes a while, so the game asks once its first frame is on the screen.
  void EnableGamepads();
  // Saves the list as a PNG at its own screen size, from the pictures and glyphs the window has
  // prepared; false with a one-line reason in `error` on failure.
  bool SaveScreenshot(const engine::DrawList& list, const engine::Pictures& pictures,
                      const std::string& path, std::string* error);
  // Frames drawn and shown, and frames left as they were, since the window opened.
  long framesDrawn() const;
  long framesSkipped() const;
  // Of the frames drawn, those that changed little and were shown only where they changed.
  long framesShownInPart() const;
  // Of those, the ones drawn straight onto the back buffer, which held the frame before whole.
  long framesDrawnStraight() const;
  void Minimise();
  // The rumble of the window's gamepads, as the game's vibration; it must not outlive the
  // window.
  std::unique_ptr<engine::Haptics> MakeHaptics();
  // Ends the run: the next Poll reports quit.
  void Quit();
  bool minimised() const;
  // Seconds the last Present slept to keep to the display's rate when vsync does not.
  double lastWait() const;
  // Which SDL renderer draws (e.g. "opengl", "software").
  std::string rendererName() const;

 private:
  Window();
  void Draw(const engine::DrawList& list, const engine::Pictures& pictures);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Opens URLs in the system's browser or mail program, with no shell in between; the game's own
// pages from `pages` (engine::ResolvePage).
std::unique_ptr<engine::UrlOpener> MakeUrlOpener(std::string pages);

}  // namespace quorila::sdl
