// Pictures made ready for any backend: each with its chain of smaller copies, its transparent
// edges bled, and whether it is one colour all over or opaque. A backend only uploads the levels
// it draws with. Prepared once and shared by the window and its screenshots.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/glyph_atlas.h"
#include "engine/math.h"
#include "engine/picture.h"

namespace engine {

struct PreparedPicture {
  int width = 0, height = 0;  // 0 for an unknown or empty picture, which draws nothing
  // A picture of one colour all over is drawn as that colour, with no texture at all.
  std::optional<Color> flat;
  bool opaque = false;  // every texel fully opaque: drawn without blending where that is cheaper
  // Level 0 is the picture itself, each next one half the size of the one before, down to a
  // few texels; transparent texels carry their neighbours' colour, so filtering adds no fringe.
  std::vector<Bitmap> levels;

  // The level whose texels come closest to one per output pixel along the less squeezed side,
  // for a backend that filters.
  size_t NearestLevel(float width, float height) const;
  // The smallest level at least this large (level 0 when none is), for a backend that only
  // shrinks from above.
  size_t LevelAtLeast(float width, float height) const;
};

class PreparedPictures {
 public:
  explicit PreparedPictures(const Pictures& pictures) : pictures_(pictures) {}
  // Painted and prepared on first use, then kept.
  const PreparedPicture& Get(std::string_view name);
  const Pictures& pictures() const { return pictures_; }

 private:
  const Pictures& pictures_;
  std::map<std::string, std::unique_ptr<PreparedPicture>, std::less<>> prepared_;
};

// What every backend draws from: the prepared pictures and the glyph atlas.
struct DrawAssets {
  explicit DrawAssets(const Pictures& p) : pictures(p) {}
  PreparedPictures pictures;
  GlyphAtlas glyphs;
};

}  // namespace engine
