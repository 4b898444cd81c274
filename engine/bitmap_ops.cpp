#include "engine/bitmap_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {

struct Tap {
  int index;
  float weight;
};

// For each output texel along one axis, the source texels it draws from and their weights.
std::vector<std::vector<Tap>> Taps(int from, int to) {
  std::vector<std::vector<Tap>> taps(static_cast<size_t>(to));
  float scale = static_cast<float>(from) / static_cast<float>(to);
  for (int o = 0; o < to; ++o) {
    auto& list = taps[static_cast<size_t>(o)];
    if (scale >= 1) {
      // Shrinking: the source span the output texel covers, each texel by its overlap.
      float a = static_cast<float>(o) * scale, b = a + scale;
      for (int i = static_cast<int>(a); i < from && static_cast<float>(i) < b; ++i) {
        float w = std::min(b, static_cast<float>(i + 1)) - std::max(a, static_cast<float>(i));
        if (w > 0) list.push_back({i, w / scale});
      }
    } else {
      // Growing: between the two nearest texel centres.
      float c = (static_cast<float>(o) + 0.5f) * scale - 0.5f;
      int i = static_cast<int>(std::floor(c));
      float f = c - static_cast<float>(i);
      list.push_back({std::clamp(i, 0, from - 1), 1 - f});
      list.push_back({std::clamp(i + 1, 0, from - 1), f});
    }
  }
  return taps;
}

}  // namespace

Bitmap Halve(const Bitmap& src) {
  if (src.width < 2 || src.height < 2 || src.width % 2 || src.height % 2)
    return Resample(src, std::max(1, (src.width + 1) / 2), std::max(1, (src.height + 1) / 2));
  // Even sides: each texel is the plain average of its two by two, which needs none of the
  // general path's buffers (the largest pictures are halved several times at start-up).
  Bitmap dst;
  dst.width = src.width / 2;
  dst.height = src.height / 2;
  dst.rgba.assign(static_cast<size_t>(dst.width) * dst.height * 4, 0);
  const size_t stride = static_cast<size_t>(src.width) * 4;
  for (int y = 0; y < dst.height; ++y) {
    const uint8_t* top = &src.rgba[2 * y * stride];
    const uint8_t* bottom = top + stride;
    uint8_t* q = &dst.rgba[static_cast<size_t>(y) * dst.width * 4];
    for (int x = 0; x < dst.width; ++x, top += 8, bottom += 8, q += 4) {
      const uint8_t* block[4] = {top, top + 4, bottom, bottom + 4};
      const int alphas[4] = {top[3], top[7], bottom[3], bottom[7]};
      // Most blocks are wholly clear or wholly opaque, and there the float average below comes
      // out exactly as these integers do: clear stays clear, and an opaque block's quarters
      // are exact, so rounding its mean is (sum + 2) / 4.
      if ((alphas[0] | alphas[1] | alphas[2] | alphas[3]) == 0) continue;
      if ((alphas[0] & alphas[1] & alphas[2] & alphas[3]) == 255) {
        for (int c = 0; c < 3; ++c)
          q[c] =
              static_cast<uint8_t>((block[0][c] + block[1][c] + block[2][c] + block[3][c] + 2) / 4);
        q[3] = 255;
        continue;
      }
      float sum[4] = {0, 0, 0, 0};
      for (const uint8_t* p : block) {
        float a = p[3] / 255.0f;
        for (int c = 0; c < 3; ++c) sum[c] += p[c] * a * 0.25f;
        sum[3] += a * 0.25f;
      }
      float a = std::clamp(sum[3], 0.0f, 1.0f);
      if (a > 0)
        for (int c = 0; c < 3; ++c)
          q[c] = static_cast<uint8_t>(std::clamp(sum[c] / a, 0.0f, 255.0f) + 0.5f);
      q[3] = static_cast<uint8_t>(a * 255 + 0.5f);
    }
  }
  return dst;
}

Bitmap Resample(const Bitmap& src, int width, int height) {
  Bitmap dst;
  dst.width = width;
  dst.height = height;
  dst.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  if (src.width <= 0 || src.height <= 0 || width <= 0 || height <= 0) return dst;

  std::vector<float> pre(static_cast<size_t>(src.width) * src.height * 4);
  for (size_t i = 0; i < pre.size(); i += 4) {
    float a = src.rgba[i + 3] / 255.0f;
    pre[i] = src.rgba[i] * a;
    pre[i + 1] = src.rgba[i + 1] * a;
    pre[i + 2] = src.rgba[i + 2] * a;
    pre[i + 3] = a;
  }
  auto xs = Taps(src.width, width), ys = Taps(src.height, height);
  // Rows first, then columns.
  std::vector<float> rows(static_cast<size_t>(width) * src.height * 4, 0);
  for (int y = 0; y < src.height; ++y) {
    const float* in = &pre[static_cast<size_t>(y) * src.width * 4];
    float* out = &rows[static_cast<size_t>(y) * width * 4];
    for (int x = 0; x < width; ++x)
      for (const Tap& t : xs[static_cast<size_t>(x)])
        for (int c = 0; c < 4; ++c) out[x * 4 + c] += in[t.index * 4 + c] * t.weight;
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (const Tap& t : ys[static_cast<size_t>(y)])
        for (int c = 0; c < 4; ++c)
          sum[c] += rows[(static_cast<size_t>(t.index) * width + x) * 4 + c] * t.weight;
      uint8_t* q = &dst.rgba[(static_cast<size_t>(y) * width + x) * 4];
      float a = std::clamp(sum[3], 0.0f, 1.0f);
      if (a > 0) {
        for (int c = 0; c < 3; ++c)
          q[c] = static_cast<uint8_t>(std::clamp(sum[c] / a, 0.0f, 255.0f) + 0.5f);
      }
      q[3] = static_cast<uint8_t>(a * 255 + 0.5f);
    }
  }
  return dst;
}

// A transparent texel weighs nothing in its neighbours' average, so texels can take their
// colour in place, and only visible neighbours need adding up: leaving out a term that is
// exactly zero changes no sum. Most transparent texels have no visible neighbour at all; the
// alpha of the three rows around each column, taken first, finds those.
void BleedEdges(Bitmap& b) {
  const int w = b.width, h = b.height;
  const size_t stride = static_cast<size_t>(w) * 4;
  // Column x's alpha, any of the three rows, at near[x + 1]; the ends stay clear.
  std::vector<uint8_t> near(static_cast<size_t>(w) + 2, 0);
  for (int y = 0; y < h; ++y) {
    const int ny0 = std::max(0, y - 1), ny1 = std::min(h - 1, y + 1);
    uint8_t* row = &b.rgba[y * stride];
    const uint8_t* above = &b.rgba[ny0 * stride];
    const uint8_t* below = &b.rgba[ny1 * stride];
    for (int x = 0; x < w; ++x) near[x + 1] = above[x * 4 + 3] | row[x * 4 + 3] | below[x * 4 + 3];
    for (int x = 0; x < w; ++x) {
      uint8_t* p = row + x * 4;
      if (p[3] != 0 || (near[x] | near[x + 1] | near[x + 2]) == 0) continue;
      const int nx0 = std::max(0, x - 1), nx1 = std::min(w - 1, x + 1);
      float sum[3] = {0, 0, 0}, weight = 0;
      for (int ny = ny0; ny <= ny1; ++ny) {
        const uint8_t* n = &b.rgba[ny * stride + nx0 * 4];
        for (int nx = nx0; nx <= nx1; ++nx, n += 4) {
          if (n[3] == 0) continue;
          for (int c = 0; c < 3; ++c) sum[c] += n[c] * static_cast<float>(n[3]);
          weight += n[3];
        }
      }
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(sum[c] / weight + 0.5f);
    }
  }
}

std::optional<Color> UniformColor(const Bitmap& b) {
  if (b.rgba.size() < 4) return std::nullopt;
  for (size_t i = 4; i < b.rgba.size(); i += 4)
    if (std::memcmp(&b.rgba[i], &b.rgba[0], 4) != 0) return std::nullopt;
  return Color{b.rgba[0] / 255.0f, b.rgba[1] / 255.0f, b.rgba[2] / 255.0f, b.rgba[3] / 255.0f};
}

}  // namespace engine
