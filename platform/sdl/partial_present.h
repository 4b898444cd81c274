// Showing only the part of a window that changed. When the status bar's clock ticks, a few
// hundred pixels of a 1080 x 2520 frame change, yet a present moves all of its pixels: through
// Mesa's software GL, copying the whole frame out and putting it on the X server was nearly all
// the CPU a still board cost. Where the driver can copy part of the back buffer to the window
// (GLX_MESA_copy_sub_buffer, which Mesa's drivers offer on X11), only that part is shown.
#pragma once

#include <SDL.h>

#include <memory>

#include "engine/render_plan.h"

namespace quorila::sdl {

class PartialPresent {
 public:
  // The way to show part of the window that `renderer` draws in, or null where there is none
  // (SDL's software renderer, another driver, Wayland): there, frames are presented whole.
  static std::unique_ptr<PartialPresent> Find(SDL_Window* window, SDL_Renderer* renderer);
  virtual ~PartialPresent() = default;

  // Whether the window on the display is the size the renderer draws at. It is not for a
  // moment while it is resized (the size SDL reports follows the display's events), nor where
  // SDL takes a size the display never gave it (full screen with no window manager); then only
  // a whole present draws the frame where it belongs.
  virtual bool Fits(int outputWidth, int outputHeight) = 0;
  // Shows `part` (output pixels, origin top-left) of what has been drawn into the back buffer;
  // the rest of the window keeps what it showed, and the back buffer its pixels.
  virtual void Show(const engine::PixelRect& part, int outputHeight) = 0;
};

}  // namespace quorila::sdl
