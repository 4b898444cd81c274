/*
 * Decodes PNGs to four bytes per pixel and measures or pictures how two bitmaps differ. Both
 * comparisons rate a pixel by its worst channel, so small errors in several channels do not add
 * up. A failed read gives an empty bitmap, which Compare then treats as a size mismatch.
 */
#include "platform/image_compare.h"

#include <algorithm>
#include <cstdlib>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace quorila::testing {

engine::Bitmap ReadPng(const std::string& path) {
  engine::Bitmap b;
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) return b;
  b.width = w;
  b.height = h;
  b.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return b;
}

ImageDifference Compare(const engine::Bitmap& a, const engine::Bitmap& b, int channelTolerance) {
  ImageDifference d;
  // Two empty bitmaps do not count as the same size, so two failed reads cannot pass as a match.
  d.sameSize = a.width == b.width && a.height == b.height && a.width > 0 && a.height > 0;
  if (!d.sameSize) return d;
  d.pixels = static_cast<long>(a.width) * a.height;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(a.rgba[i + c] - b.rgba[i + c]));
    d.largest = std::max(d.largest, worst);
    if (worst > channelTolerance) ++d.differing;
  }
  return d;
}

engine::Bitmap DifferenceImage(const engine::Bitmap& a, const engine::Bitmap& b,
                               int channelTolerance) {
  engine::Bitmap out = a;
  if (a.width != b.width || a.height != b.height) return out;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    int worst = 0;
    // Alpha is left out, unlike in Compare: a pixel differing only there is counted but not
    // painted red.
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a.rgba[i + c] - b.rgba[i + c]));
    bool differs = worst > channelTolerance;
    for (int c = 0; c < 3; ++c)
      out.rgba[i + c] = differs ? (c == 0 ? 255 : 0) : static_cast<uint8_t>(a.rgba[i + c] / 3);
    out.rgba[i + 3] = 255;
  }
  return out;
}

}  // namespace quorila::testing
