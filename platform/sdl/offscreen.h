// Drawing without a display: the same drawing code as the window, into an offscreen surface.
#pragma once

#include <memory>
#include <string>

#include "engine/drawlist.h"
#include "engine/picture.h"
#include "engine/player.h"
#include "platform/sdl/render_stats.h"

namespace quorila::sdl {

// A software renderer on a surface of a fixed size. Its textures and glyph atlases are kept
// from one Draw to the next, as the window's are. Upright quads are blitted, which is what the
// software renderer does fast; `blitUpright` false sends every quad through the batched
// triangles the window's renderer uses, to check that path without a display.
class OffscreenRenderer {
 public:
  OffscreenRenderer(int width, int height, const engine::Pictures& pictures,
                    bool blitUpright = true);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  // False when the surface or renderer could not be made; `error` says why.
  bool ok() const;
  const std::string& error() const;

  // Draws the list scaled to fit the surface (1:1 when it is the list's own screen size).
  void Draw(const engine::DrawList& list);
  // The surface's pixels: straight RGBA, row 0 at the top.
  engine::Bitmap Read() const;
  const RenderStats& stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes a bitmap as a PNG; on failure returns false with a one-line reason in `error`.
bool SavePng(const engine::Bitmap& bitmap, const std::string& path, std::string* error);

// Renders the player's current draw list at its screen size and saves it as a PNG. On failure
// returns false with a one-line reason in `error`.
bool SaveScreenshot(const engine::Player& player, const std::string& path, std::string* error);

}  // namespace quorila::sdl
