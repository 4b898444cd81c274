// A draw list turned into what a GPU-style backend submits: the letterbox with its bars, and
// textured quads in output pixels grouped into batches of one texture and one blend state. Every
// decision of drawing is made here, once for all backends: which prepared picture and which of
// its levels, the glyphs' places in the atlas, the tint, what lies outside the view, what covers
// its pixels completely. A backend uploads the textures the plan names and submits its batches.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/drawlist.h"
#include "engine/letterbox.h"
#include "engine/prepared_pictures.h"

namespace engine {

// Whole output pixels, origin top-left, y down.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Where a quad's texels come from: a level of a prepared picture, a page of the glyph atlas (its
// coverage is the alpha), or nothing (the quad is filled with its colour).
struct PlanTexture {
  const PreparedPicture* picture = nullptr;
  int level = 0;
  int page = -1;
  bool coverage() const { return page >= 0; }
  bool none() const { return !picture && page < 0; }
  friend bool operator==(const PlanTexture&, const PlanTexture&) = default;
};

struct PlanQuad {
  PlanTexture texture;
  // Corners in output pixels, bottom-left, bottom-right, top-right, top-left of the picture,
  // and the texture coordinates there (0..1, row 0 at the top).
  std::array<Vec2, 4> corners;
  std::array<Vec2, 4> uv;
  std::array<uint8_t, 4> rgba{};  // the tint, red, green, blue, alpha
  // Covers every pixel it touches with no transparency: drawn without blending.
  bool opaque = false;
  // Drawn as triangles; a picture less than half a pixel across is not, though copied as an
  // upright rectangle it may still cover a pixel.
  bool triangles = true;
  // For a backend that copies upright rectangles rather than drawing triangles: the pixels the
  // quad covers (the glyph's box for a glyph), and the texels to copy (a picture: the smallest
  // level at least that large, whole; a glyph: its box on the page).
  bool upright = false;
  PixelRect rect;
  int copyLevel = 0;
  PixelRect source;
};

// Consecutive quads of one texture and one blend state.
struct PlanBatch {
  PlanTexture texture;
  bool opaque = false;
  size_t first = 0, count = 0;  // into RenderPlan::quads
};

struct RenderPlan {
  int outputWidth = 0, outputHeight = 0;
  // The game's screen on the output, cleared in the background colour, and the bars beside it
  // (none, two or four, never empty) in the bars' colour.
  PixelRect view;
  Color background{0, 0, 0, 1};
  Color barColor{0, 0, 0, 1};
  std::vector<PixelRect> bars;
  std::vector<PlanQuad> quads;
  std::vector<PlanBatch> batches;
  // Pixels written by the clears and the quads (clipped to the view), for the overdraw factor:
  // shaded over the output's pixels; and of those, the quads' written with blending, each of
  // which reads the pixel it writes.
  double shadedPixels = 0;
  double blendedPixels = 0;
  size_t culled = 0;  // quads left out for lying wholly outside the view
};

struct PlanOptions {
  // SDL's software renderer samples the nearest texel: it draws from the smallest level at
  // least the quad's size, and a glyph from a span one texel longer (see render_plan.cpp).
  bool nearestTexel = false;
};

// The bars are a darker shade of the background, so the game's edges stay visible.
Color BarColor(Color background);

// Plans `list` into the letterbox `box` on an output of the given size. The glyphs of the list's
// texts are made in the atlas first; the plan's glyph places hold until the atlas's EndFrame.
void PlanFrame(const DrawList& list, const Letterbox& box, int outputWidth, int outputHeight,
               DrawAssets& assets, const PlanOptions& options, RenderPlan& plan);

}  // namespace engine
