// What the drawing did, for tests and benchmarks that check the work it avoids.
#pragma once

#include <cstddef>

namespace quorila::sdl {

struct RenderStats {
  long frames = 0;
  // Of the last frame: batches of triangles, fills and copies made, and quads (glyphs
  // included) drawn.
  size_t geometryCalls = 0;
  size_t opaqueBatches = 0;  // of those, drawn without blending
  size_t blits = 0;
  size_t quads = 0;
  size_t culled = 0;  // quads that lay wholly outside the view, left out
  // Pixels written by the clears and the quads, against the output's pixels the overdraw.
  double shadedPixels = 0;
  // Over the renderer's life (glyphs: the atlas's, which renderers may share).
  long drawnStraight = 0;  // frames drawn straight onto an output that kept the one before
  size_t glyphsRasterized = 0;
  size_t texturesCreated = 0;
  // Now held.
  size_t atlases = 0;
  size_t atlasPages = 0;
  size_t atlasBytes = 0;
  size_t sizedCopies = 0;  // pictures at a size blitted repeatedly in the last frame
};

}  // namespace quorila::sdl
