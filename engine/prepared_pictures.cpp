/*
 * Turns painted pictures into what a backend draws from: one flat colour, or a chain of halved
 * copies from which a level is picked by output size. Get prepares a name once and keeps the
 * result, even for an unknown or empty picture, so a later registration under that name is not
 * picked up.
 */
#include "engine/prepared_pictures.h"

#include <algorithm>
#include <cmath>

#include "engine/bitmap_ops.h"

namespace engine {

namespace {

// Pictures are not reduced below this size: a quad smaller than that is a dot anyway.
constexpr int kSmallestLevel = 4;

}  // namespace

size_t PreparedPicture::NearestLevel(float w, float h) const {
  if (levels.empty()) return 0;
  // A 256 by 256 picture drawn at 64 by 128 has 4 and 2 texels a pixel; the lesser, 2, has log2 1
  // and picks level 1. Enlarged pictures use level 0.
  float texelsPerPixel = std::min(static_cast<float>(width) / w, static_cast<float>(height) / h);
  long level = texelsPerPixel > 1 ? std::lround(std::log2(texelsPerPixel)) : 0;
  return static_cast<size_t>(std::clamp(level, 0L, static_cast<long>(levels.size()) - 1));
}

size_t PreparedPicture::LevelAtLeast(float w, float h) const {
  size_t found = 0;
  for (size_t i = 0; i < levels.size(); ++i)
    if (static_cast<float>(levels[i].width) >= w && static_cast<float>(levels[i].height) >= h)
      found = i;
  return found;
}

const PreparedPicture& PreparedPictures::Get(std::string_view name) {
  auto it = prepared_.find(name);
  if (it != prepared_.end()) return *it->second;
  auto p = std::make_unique<PreparedPicture>();
  if (const Bitmap* source = pictures_.Get(name);
      source && source->width > 0 && source->height > 0) {
    p->width = source->width;
    p->height = source->height;
    p->flat = UniformColor(*source);
    if (!p->flat) {
      p->opaque = true;
      // Alpha is the fourth byte of each texel; the loop ends at the first that is not 255.
      for (size_t i = 3; i < source->rgba.size() && p->opaque; i += 4)
        p->opaque = source->rgba[i] == 255;
      Bitmap level = *source;
      for (;;) {
        Bitmap smaller;
        // Keeps the shorter side at 4 or more: 64 by 16 gives 32 by 8 and 16 by 4, then stops as 4
        // < 8.
        bool last = std::min(level.width, level.height) < 2 * kSmallestLevel;
        // Halved before BleedEdges changes this level, so bled colours do not feed into the
        // smaller copy.
        if (!last) smaller = Halve(level);
        BleedEdges(level);
        p->levels.push_back(std::move(level));
        if (last) break;
        level = std::move(smaller);
      }
    }
  }
  return *prepared_.emplace(std::string(name), std::move(p)).first->second;
}

}  // namespace engine
