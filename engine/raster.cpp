#include "engine/raster.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Curves are flattened into chords about this long, in pixels: the chord's bulge is then far
// below a hundredth of a pixel for the radii the artwork uses.
constexpr float kChord = 1.5f;
// Sums of many edges leave rounding dust where nothing is drawn.
constexpr float kDust = 1e-4f;

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

Color Premultiply(Color c) {
  return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

Color Unpremultiply(float r, float g, float b, float a) {
  if (a <= 0) return {0, 0, 0, 0};
  return {Clamp01(r / a), Clamp01(g / a), Clamp01(b / a), Clamp01(a)};
}

int ArcSteps(float radius, float sweep) {
  return std::max(2, static_cast<int>(std::ceil(std::abs(sweep) * radius / kChord)));
}

}  // namespace

Paint Paint::Linear(Vec2 a, Color ca, Vec2 b, Color cb) {
  Paint p;
  p.kind = Kind::kLinear;
  p.from = ca;
  p.to = cb;
  p.p0 = a;
  p.p1 = b;
  return p;
}

Paint Paint::Vertical(float y0, Color top, float y1, Color bottom) {
  return Linear({0, y0}, top, {0, y1}, bottom);
}

Paint Paint::Radial(Vec2 centre, float radius, Color inner, Color outer) {
  Paint p;
  p.kind = Kind::kRadial;
  p.from = inner;
  p.to = outer;
  p.p0 = centre;
  p.p1 = {radius, 0};
  return p;
}

Contour CirclePoints(Vec2 centre, float radius) {
  int n = std::clamp(static_cast<int>(std::ceil(2 * kPi * radius / kChord)), 16, 4096);
  // An inscribed polygon is smaller than its circle; this radius gives it the circle's area.
  float r = radius * std::sqrt(2 * kPi / (n * std::sin(2 * kPi / n)));
  Contour points(n);
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * i / n;
    points[i] = {centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
  }
  return points;
}

Contour ArcPoints(Vec2 centre, float radius, float a0, float a1) {
  int n = ArcSteps(radius, a1 - a0);
  Contour points(n + 1);
  for (int i = 0; i <= n; ++i) {
    float a = a0 + (a1 - a0) * i / n;
    points[i] = {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
  }
  return points;
}

Canvas::Canvas(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0.0f),
      accum_(static_cast<size_t>(width_ + 2) * height_, 0.0f),
      rowFirst_(static_cast<size_t>(height_), width_ + 2),
      rowEnd_(static_cast<size_t>(height_), 0),
      ax0_(width_ + 2),
      ay0_(height_),
      ax1_(0),
      ay1_(0),
      mx0_(width_),
      my0_(height_),
      mx1_(0),
      my1_(0),
      dx0_(width_),
      dy0_(height_),
      dx1_(0),
      dy1_(0) {}

void Canvas::Drawn(int x0, int y0, int x1, int y1) {
  if (x0 >= x1 || y0 >= y1) return;
  dx0_ = std::min(dx0_, x0);
  dy0_ = std::min(dy0_, y0);
  dx1_ = std::max(dx1_, x1);
  dy1_ = std::max(dy1_, y1);
}

void Canvas::Clear(Color c) {
  Color p = Premultiply(c);
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = p.r;
    pixels_[i + 1] = p.g;
    pixels_[i + 2] = p.b;
    pixels_[i + 3] = p.a;
  }
  dx0_ = dy0_ = 0;
  dx1_ = width_;
  dy1_ = height_;
}

// Exact signed-area accumulation: each cell of a scanline receives the area that the edge leaves
// to its right within that cell, and the running sum along the row is then the winding number
// weighted by coverage. The edge has already been clipped to 0 <= x <= width.
void Canvas::AddEdge(Vec2 a, Vec2 b) {
  if (a.y == b.y) return;
  float dir = 1;
  if (a.y > b.y) {
    std::swap(a, b);
    dir = -1;
  }
  float ystart = std::max(a.y, 0.0f), yend = std::min(b.y, static_cast<float>(height_));
  if (ystart >= yend) return;
  float dxdy = (b.x - a.x) / (b.y - a.y);
  float x = a.x + (ystart - a.y) * dxdy;
  int y0 = static_cast<int>(std::floor(ystart)), y1 = static_cast<int>(std::ceil(yend));
  int stride = width_ + 2;
  for (int y = y0; y < y1; ++y) {
    float dy = std::min(static_cast<float>(y + 1), yend) - std::max(static_cast<float>(y), ystart);
    float xnext = x + dxdy * dy;
    float d = dy * dir;
    float xa = std::min(x, xnext), xb = std::max(x, xnext);
    float xaFloor = std::floor(xa), xbCeil = std::ceil(xb);
    int xai = static_cast<int>(xaFloor), xbi = static_cast<int>(xbCeil);
    rowFirst_[y] = std::min(rowFirst_[y], xai);
    rowEnd_[y] = std::max(rowEnd_[y], std::max(xai + 2, xbi + 1));
    float* row = &accum_[static_cast<size_t>(y) * stride];
    if (xbi <= xai + 1) {
      float mid = 0.5f * (x + xnext) - xaFloor;
      row[xai] += d - d * mid;
      row[xai + 1] += d * mid;
    } else {
      float s = 1 / (xb - xa);
      float fa = xa - xaFloor;
      float a0 = 0.5f * s * (1 - fa) * (1 - fa);
      float fb = xb - xbCeil + 1;
      float am = 0.5f * s * fb * fb;
      row[xai] += d * a0;
      if (xbi == xai + 2) {
        row[xai + 1] += d * (1 - a0 - am);
      } else {
        float a1 = s * (1.5f - fa);
        row[xai + 1] += d * (a1 - a0);
        for (int xi = xai + 2; xi < xbi - 1; ++xi) row[xi] += d * s;
        float a2 = a1 + static_cast<float>(xbi - xai - 3) * s;
        row[xbi - 1] += d * (1 - a2 - am);
      }
      row[xbi] += d * am;
    }
    x = xnext;
  }
  ay0_ = std::min(ay0_, y0);
  ay1_ = std::max(ay1_, y1);
  ax0_ = std::min(ax0_, static_cast<int>(std::floor(std::min(a.x, b.x))));
  ax1_ = std::max(ax1_, std::min(stride, static_cast<int>(std::ceil(std::max(a.x, b.x))) + 2));
}

// Parts of an edge beyond the left or right side are moved onto that side: they still decide
// the winding of every pixel to their right, and a vertical edge on the border does exactly that.
void Canvas::AddLine(Vec2 a, Vec2 b) {
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
    return;
  float w = static_cast<float>(width_);
  // Most edges lie wholly inside, where there is nothing to cut or move.
  if (std::min(a.x, b.x) >= 0 && std::max(a.x, b.x) <= w) return AddEdge(a, b);
  float cuts[4] = {0, 0, 0, 1};
  int n = 1;
  if (a.x != b.x) {
    for (float edge : {0.0f, w}) {
      float t = (edge - a.x) / (b.x - a.x);
      if (t > 0 && t < 1) cuts[n++] = t;
    }
  }
  if (n == 3 && cuts[2] < cuts[1]) std::swap(cuts[1], cuts[2]);
  cuts[n] = 1;
  auto at = [&](float t) {
    Vec2 p = t >= 1 ? b : Vec2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    p.x = std::clamp(p.x, 0.0f, w);
    return p;
  };
  for (int i = 0; i < n; ++i) AddEdge(at(cuts[i]), at(cuts[i + 1]));
}

void Canvas::AddContour(std::span<const Vec2> points) {
  if (points.size() < 3) return;
  for (size_t i = 0; i < points.size(); ++i) AddLine(points[i], points[(i + 1) % points.size()]);
}

namespace {

// A paint resolved for one fill: premultiplied ends and the gradient's axis folded into a few
// factors, so that each pixel costs a handful of multiplications. Blending the premultiplied
// ends makes a gradient towards a transparent colour fade the colour out instead of darkening it.
struct PaintSampler {
  explicit PaintSampler(const Paint& paint)
      : kind(paint.kind), from(Premultiply(paint.from)), to(Premultiply(paint.to)), p0(paint.p0) {
    if (kind == Paint::Kind::kLinear) {
      float dx = paint.p1.x - p0.x, dy = paint.p1.y - p0.y;
      float len2 = dx * dx + dy * dy;
      kx = len2 > 0 ? dx / len2 : 0;
      ky = len2 > 0 ? dy / len2 : 0;
    } else if (kind == Paint::Kind::kRadial) {
      kx = paint.p1.x > 0 ? 1 / paint.p1.x : 0;
    }
  }
  // Whether the colour changes along a row. A vertical blend's across term is a zero, which
  // leaves its sum as it is, so one colour serves a whole row.
  bool AlongRow() const {
    return kind == Paint::Kind::kRadial || (kind == Paint::Kind::kLinear && kx != 0);
  }
  Color At(float x, float y) const {
    float t;
    if (kind == Paint::Kind::kSolid) return from;
    if (kind == Paint::Kind::kLinear)
      t = (x - p0.x) * kx + (y - p0.y) * ky;
    else
      t = std::hypot(x - p0.x, y - p0.y) * kx;
    t = Clamp01(t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
  }
  Paint::Kind kind;
  Color from, to;
  Vec2 p0;
  float kx = 0, ky = 0;
};

// Lays premultiplied `c` over the pixel at coverage `cover`.
inline void Over(float* p, Color c, float cover) {
  float keep = 1 - c.a * cover;
  p[0] = c.r * cover + p[0] * keep;
  p[1] = c.g * cover + p[1] * keep;
  p[2] = c.b * cover + p[2] * keep;
  p[3] = c.a * cover + p[3] * keep;
}

}  // namespace

void Canvas::ResolveEdges(FillRule rule, const Paint* paint) {
  if (!paint && mask_.empty()) mask_.assign(static_cast<size_t>(width_) * height_, 0.0f);
  std::optional<PaintSampler> sampler;
  if (paint) sampler.emplace(*paint);
  const bool alongRow = sampler && sampler->AlongRow();
  int stride = width_ + 2;
  int x0 = std::max(0, ax0_);
  for (int y = ay0_; y < ay1_; ++y) {
    float* row = &accum_[static_cast<size_t>(y) * stride];
    float* pixels = &pixels_[static_cast<size_t>(y) * width_ * 4];
    float* out = paint ? nullptr : &mask_[static_cast<size_t>(y) * width_];
    const Color rowColor = sampler ? sampler->At(x0 + 0.5f, y + 0.5f) : Color{};
    auto coverage = [rule](float sum) {
      float c = std::abs(sum);
      if (rule == FillRule::kEvenOdd) {
        c = std::fmod(c, 2.0f);
        if (c > 1) c = 2 - c;
      } else {
        c = std::min(c, 1.0f);
      }
      return c;
    };
    // Coverage at or below the dust is never painted, and it never raises a stroke's mask
    // above the dust either, so it can be left out.
    auto put = [&](int x, float c) {
      if (c <= kDust || x >= width_) return;
      if (out)
        out[x] = std::max(out[x], c);
      else
        Over(pixels + x * 4, alongRow ? sampler->At(x + 0.5f, y + 0.5f) : rowColor, c);
    };
    // Before the row's first touched cell the sum is nought; after its last it stays as it is.
    const int first = std::max(x0, rowFirst_[y]), end = std::min(ax1_, rowEnd_[y]);
    float sum = 0;
    int x = first;
    for (; x < end; ++x) {
      sum += row[x];
      row[x] = 0;
      put(x, coverage(sum));
    }
    if (const float c = coverage(sum); c > kDust)
      for (; x < std::min(ax1_, width_); ++x) put(x, c);
    rowFirst_[y] = stride;
    rowEnd_[y] = 0;
  }
  if (ay0_ < ay1_) {
    if (paint) {
      Drawn(x0, ay0_, std::min(ax1_, width_), ay1_);
    } else {
      mx0_ = std::min(mx0_, x0);
      mx1_ = std::max(mx1_, std::min(ax1_, width_));
      my0_ = std::min(my0_, ay0_);
      my1_ = std::max(my1_, ay1_);
    }
  }
  ax0_ = stride;
  ax1_ = 0;
  ay0_ = height_;
  ay1_ = 0;
}

void Canvas::Composite(const Paint& paint) {
  PaintSampler sampler(paint);
  const bool alongRow = sampler.AlongRow();
  for (int y = my0_; y < my1_; ++y) {
    float* cover = &mask_[static_cast<size_t>(y) * width_];
    float* row = &pixels_[static_cast<size_t>(y) * width_ * 4];
    const Color rowColor = sampler.At(mx0_ + 0.5f, y + 0.5f);
    for (int x = mx0_; x < mx1_; ++x) {
      if (cover[x] > kDust)
        Over(row + x * 4, alongRow ? sampler.At(x + 0.5f, y + 0.5f) : rowColor, cover[x]);
      cover[x] = 0;
    }
  }
  Drawn(mx0_, my0_, mx1_, my1_);
  mx0_ = width_;
  mx1_ = 0;
  my0_ = height_;
  my1_ = 0;
}

void Canvas::FillPolygon(std::span<const Vec2> points, const Paint& paint, FillRule rule) {
  AddContour(points);
  ResolveEdges(rule, &paint);
}

void Canvas::FillContours(std::span<const Contour> contours, const Paint& paint, FillRule rule) {
  for (const Contour& c : contours) AddContour(c);
  ResolveEdges(rule, &paint);
}

void Canvas::FillCircle(Vec2 centre, float radius, const Paint& paint) {
  if (radius <= 0) return;
  FillPolygon(CirclePoints(centre, radius), paint);
}

void Canvas::FillRing(Vec2 centre, float outer, float inner, const Paint& paint) {
  if (inner <= 0) return FillCircle(centre, outer, paint);
  if (outer <= inner) return;
  Contour hole = CirclePoints(centre, inner);
  std::reverse(hole.begin(), hole.end());
  Contour contours[2] = {CirclePoints(centre, outer), std::move(hole)};
  FillContours(contours, paint);
}

void Canvas::FillRoundedRect(float x, float y, float w, float h, float radius, const Paint& paint) {
  if (w <= 0 || h <= 0) return;
  float r = std::clamp(radius, 0.0f, std::min(w, h) / 2);
  Contour points;
  if (r <= 0) {
    points = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  } else {
    Vec2 centres[4] = {
        {x + r, y + r}, {x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}};
    for (int i = 0; i < 4; ++i) {
      float a0 = kPi + i * kPi / 2;
      Contour arc = ArcPoints(centres[i], r, a0, a0 + kPi / 2);
      points.insert(points.end(), arc.begin(), arc.end());
    }
  }
  FillPolygon(points, paint);
}

// Each segment is a capsule of its own, merged into the shape by taking the larger coverage per
// pixel: the union is then smooth where capsules meet along a curve, with no seams and no
// doubled edges.
void Canvas::StrokePolyline(std::span<const Vec2> points, float width, const Paint& paint,
                            bool closed) {
  if (points.empty() || width <= 0) return;
  float r = width / 2;
  size_t segments = points.size() == 1 ? 0 : (closed ? points.size() : points.size() - 1);
  if (segments == 0) {
    AddContour(CirclePoints(points[0], r));
    ResolveEdges(FillRule::kNonZero);
  }
  for (size_t i = 0; i < segments; ++i) {
    Vec2 a = points[i], b = points[(i + 1) % points.size()];
    float dx = b.x - a.x, dy = b.y - a.y;
    if (dx == 0 && dy == 0) {
      AddContour(CirclePoints(a, r));
    } else {
      float angle = std::atan2(dy, dx);
      Contour capsule = ArcPoints(b, r, angle - kPi / 2, angle + kPi / 2);
      Contour tail = ArcPoints(a, r, angle + kPi / 2, angle + 3 * kPi / 2);
      capsule.insert(capsule.end(), tail.begin(), tail.end());
      AddContour(capsule);
    }
    ResolveEdges(FillRule::kNonZero);
  }
  Composite(paint);
}

namespace {

// Three passes of a box of width 2r + 1 have the variance r (r + 1).
int BoxRadius(float sigma) {
  return std::max(1, static_cast<int>(std::lround((std::sqrt(1 + 4 * sigma * sigma) - 1) / 2)));
}

// Three box passes down each column of a block of w by h values, rows w apart. Outside the
// block counts as transparent, so a glow fades out at the border. A running sum, kept for a
// whole row at once, so that memory is read in order and the columns are summed side by side.
void BlurColumns(float* block, int w, int h, int r) {
  const float inv = 1.0f / (2 * r + 1);
  const size_t rowLen = static_cast<size_t>(w);
  // A copy padded with r + 1 transparent rows in front and r behind; the rows between are
  // written by each pass before they are read.
  const size_t padded = rowLen * (h + 2 * r + 1);
  std::unique_ptr<float[]> copy(new float[padded]);
  std::fill_n(&copy[0], rowLen * (r + 1), 0.0f);
  std::fill_n(&copy[rowLen * (h + r + 1)], rowLen * r, 0.0f);
  std::vector<float> sums(rowLen);
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y)
      std::copy_n(block + y * rowLen, rowLen, &copy[(y + r + 1) * rowLen]);
    std::fill(sums.begin(), sums.end(), 0.0f);
    for (int y = 0; y < r; ++y)
      for (size_t i = 0; i < rowLen; ++i) sums[i] += copy[(y + r + 1) * rowLen + i];
    for (int y = 0; y < h; ++y) {
      float* dst = block + y * rowLen;
      const float* add = &copy[(y + 2 * r + 1) * rowLen];
      const float* sub = &copy[y * rowLen];
      for (size_t i = 0; i < rowLen; ++i) {
        sums[i] += add[i] - sub[i];
        dst[i] = std::max(0.0f, sums[i] * inv);
      }
    }
  }
}

}  // namespace

bool Canvas::BlurRegion(int reach, int& x0, int& y0, int& x1, int& y1) const {
  x0 = width_;
  y0 = height_;
  x1 = 0;
  y1 = 0;
  for (int y = dy0_; y < dy1_; ++y) {
    const float* row = &pixels_[static_cast<size_t>(y) * width_ * 4];
    for (int x = dx0_; x < dx1_; ++x) {
      if (row[x * 4 + 3] > 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y + 1);
      }
    }
  }
  if (x0 >= x1) return false;
  x0 = std::max(0, x0 - reach);
  y0 = std::max(0, y0 - reach);
  x1 = std::min(width_, x1 + reach);
  y1 = std::min(height_, y1 + reach);
  return true;
}

// Only the region that can change is worked on: what is drawn, widened by the blur's reach.
void Canvas::BlurCoverage(float sigma) {
  if (sigma <= 0) return;
  int r = BoxRadius(sigma), x0, y0, x1, y1;
  if (!BlurRegion(3 * r, x0, y0, x1, y1)) return;
  int w = x1 - x0, h = y1 - y0;
  // Across first, then down. Blurring across is blurring down the block turned on its side:
  // the same sums in the same order for each value, but many columns at once.
  // Both written whole before they are read.
  std::unique_ptr<float[]> across(new float[static_cast<size_t>(w) * h]);
  std::unique_ptr<float[]> alpha(new float[static_cast<size_t>(w) * h]);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      across[x * h + y] = pixels_[((y0 + y) * static_cast<size_t>(width_) + x0 + x) * 4 + 3];
  BlurColumns(across.get(), h, w, r);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) alpha[y * w + x] = across[x * h + y];
  BlurColumns(alpha.get(), w, h, r);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float* p = &pixels_[((y0 + y) * static_cast<size_t>(width_) + x0 + x) * 4];
      p[0] = p[1] = p[2] = p[3] = std::min(1.0f, alpha[y * w + x]);
    }
  }
  Drawn(x0, y0, x1, y1);
}

void Canvas::FillMask(const Canvas& coverage, const Paint& paint, float opacity) {
  if (coverage.width_ != width_ || coverage.height_ != height_) return;
  PaintSampler sampler(paint);
  for (int y = coverage.dy0_; y < coverage.dy1_; ++y) {
    for (int x = coverage.dx0_; x < coverage.dx1_; ++x) {
      size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
      float cover = coverage.pixels_[i + 3] * opacity;
      if (cover > 0) Over(&pixels_[i], sampler.At(x + 0.5f, y + 0.5f), cover);
    }
  }
  Drawn(coverage.dx0_, coverage.dy0_, coverage.dx1_, coverage.dy1_);
}

void Canvas::Draw(const Canvas& src, float opacity) {
  if (src.width_ != width_ || src.height_ != height_) return;
  // Beyond what `src` has drawn it is clear, and laying clear over a pixel leaves it as it is.
  for (int y = src.dy0_; y < src.dy1_; ++y) {
    size_t begin = (static_cast<size_t>(y) * width_ + src.dx0_) * 4;
    size_t end = (static_cast<size_t>(y) * width_ + src.dx1_) * 4;
    for (size_t i = begin; i < end; i += 4) {
      float keep = 1 - src.pixels_[i + 3] * opacity;
      for (int ch = 0; ch < 4; ++ch)
        pixels_[i + ch] = src.pixels_[i + ch] * opacity + pixels_[i + ch] * keep;
    }
  }
  Drawn(src.dx0_, src.dy0_, src.dx1_, src.dy1_);
}

void Canvas::MaskBy(const Canvas& mask) {
  if (mask.width_ != width_ || mask.height_ != height_) return;
  // What is clear stays clear, whatever the mask says.
  for (int y = dy0_; y < dy1_; ++y) {
    size_t begin = (static_cast<size_t>(y) * width_ + dx0_) * 4;
    size_t end = (static_cast<size_t>(y) * width_ + dx1_) * 4;
    for (size_t i = begin; i < end; i += 4) {
      float k = mask.pixels_[i + 3];
      for (int ch = 0; ch < 4; ++ch) pixels_[i + ch] *= k;
    }
  }
}

Color Canvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const float* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return Unpremultiply(p[0], p[1], p[2], p[3]);
}

Bitmap Canvas::ToBitmap() const {
  Bitmap bitmap;
  bitmap.width = width_;
  bitmap.height = height_;
  bitmap.rgba.resize(pixels_.size());
  auto byte = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255 + 0.5f); };
  for (int y = dy0_; y < dy1_; ++y) {
    size_t begin = (static_cast<size_t>(y) * width_ + dx0_) * 4;
    size_t end = (static_cast<size_t>(y) * width_ + dx1_) * 4;
    for (size_t i = begin; i < end; i += 4) {
      float a = pixels_[i + 3];
      if (a <= 0) continue;  // transparent black, as resized
      float k = 1 / a;
      bitmap.rgba[i] = byte(pixels_[i] * k);
      bitmap.rgba[i + 1] = byte(pixels_[i + 1] * k);
      bitmap.rgba[i + 2] = byte(pixels_[i + 2] * k);
      bitmap.rgba[i + 3] = byte(a);
    }
  }
  return bitmap;
}

}  // namespace engine
