// Drawing without a display: the same drawing code as the window, into an offscreen surface.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/drawlist.h"
#include "engine/picture.h"
#include "engine/player.h"
#include "engine/prepared_pictures.h"
#include "platform/sdl/render_stats.h"

namespace quorila::sdl {

// A software renderer on a surface of a fixed size. Its textures are kept from one Draw to the
// next, as the window's are; the prepared pictures and glyphs are its own, or shared with the
// window's when it is handed them. Upright quads are blitted, which is what the
// software renderer does fast; `blitUpright` false sends every quad through the batched
// triangles the window's renderer uses, to check that path without a display.
class OffscreenRenderer {
 public:
  OffscreenRenderer(int width, int height, const engine::Pictures& pictures,
                    bool blitUpright = true);
  // Draws from `assets`, which must outlive this renderer; `retained` keeps the frame, draws
  // only what changed and puts only that part on the surface, as the window does (see Renderer).
  OffscreenRenderer(int width, int height, engine::DrawAssets& assets, bool blitUpright = true,
                    bool retained = false);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  // False when the surface or renderer could not be made; `error` says why.
  bool ok() const;
  const std::string& error() const;

  // Draws the list scaled to fit the surface (1:1 when it is the list's own screen size).
  void Draw(const engine::DrawList& list);
  // Draws the list as a window that can show part of its back buffer does (Renderer::Update),
  // the surface standing for the back buffer and Shown() for what the display shows: a frame
  // that differs in more than `partLimit` pixels from the one shown is presented whole. After
  // every present the surface is painted over, as nothing may count on a back buffer's pixels.
  void Present(const engine::DrawList& list, long partLimit);
  const engine::Bitmap& Shown() const;
  // The surface's pixels: straight RGBA, row 0 at the top.
  engine::Bitmap Read() const;
  // The surface's pixels as straight RGB (3 channels) or RGBA (4), row 0 at the top.
  std::vector<uint8_t> ReadPixels(int channels) const;
  const RenderStats& stats() const;
  // Draws the list at its own size in strips of the surface's height, the surface being as wide
  // as the list's screen, and writes each strip's rows to a PNG before drawing the next: a
  // screenshot of a tall screen holds one strip of it. On failure returns false with a one-line
  // reason in `error`.
  bool SavePngInStrips(const engine::DrawList& list, const std::string& path, std::string* error);

 private:
  void Open(int width, int height, engine::DrawAssets& assets, bool blitUpright, bool retained);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes a bitmap as a PNG; on failure returns false with a one-line reason in `error`.
bool SavePng(const engine::Bitmap& bitmap, const std::string& path, std::string* error);

// Renders a draw list at its screen size and saves it as a PNG, drawing from `assets` (the
// window's, so that nothing is prepared twice), a strip at a time. The renderer and its buffers
// are gone when this returns. On failure returns false with a one-line reason in `error`.
bool SaveScreenshot(const engine::DrawList& list, engine::DrawAssets& assets,
                    const std::string& path, std::string* error);
// The same for the player's current draw list, with pictures and glyphs prepared for this one
// screenshot and given back after it.
bool SaveScreenshot(const engine::Player& player, const std::string& path, std::string* error);

}  // namespace quorila::sdl
