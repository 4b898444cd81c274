#include "engine/render_plan.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace engine {

namespace {

uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
}

std::array<uint8_t, 4> Bytes(Color c) {
  return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

float Distance(Vec2 a, Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Picture row 0 is its top: the quad's bottom corners take the bottom row.
constexpr std::array<Vec2, 4> kWholePicture = {Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}};

// An upright quad's corners as the pixels whose centres lie inside, as the triangles would cover
// them; false when the quad is turned.
bool UprightRect(const std::array<Vec2, 4>& c, PixelRect& r) {
  constexpr float kEps = 1e-3f;
  if (std::abs(c[0].y - c[1].y) > kEps || std::abs(c[2].y - c[3].y) > kEps ||
      std::abs(c[0].x - c[3].x) > kEps || std::abs(c[1].x - c[2].x) > kEps || c[1].x <= c[0].x ||
      c[0].y <= c[3].y)
    return false;
  auto edge = [](float v) { return static_cast<int>(std::ceil(v - 0.5f)); };
  r = {edge(c[0].x), edge(c[3].y), 0, 0};
  r.width = edge(c[1].x) - r.x;
  r.height = edge(c[0].y) - r.y;
  return true;
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

class Planner {
 public:
  Planner(const Letterbox& box, DrawAssets& assets, const PlanOptions& options, RenderPlan& plan)
      : box_(box), assets_(assets), options_(options), plan_(plan) {}

  void Quad(const DrawQuad& quad) {
    PlanQuad q;
    for (int i = 0; i < 4; ++i) q.corners[i] = box_.ToOutput(quad.corners[i]);
    q.uv = kWholePicture;
    Color color = quad.color;
    const PreparedPicture* picture =
        quad.picture.empty() ? nullptr : &assets_.pictures.Get(quad.picture);
    if (picture && picture->flat) {
      const Color& flat = *picture->flat;
      color = {color.r * flat.r, color.g * flat.g, color.b * flat.b, color.a * flat.a};
      picture = nullptr;
    }
    if (picture && !picture->width) return;  // an unknown picture draws nothing
    q.rgba = Bytes(color);
    if (q.rgba[3] == 0) return;  // covers nothing
    q.upright = UprightRect(q.corners, q.rect);
    q.opaque = q.rgba[3] == 255 && (!picture || picture->opaque);
    q.texture.picture = picture;
    if (picture) {
      float w = Distance(quad.corners[0], quad.corners[1]) * box_.scale;
      float h = Distance(quad.corners[0], quad.corners[3]) * box_.scale;
      // Less than half a pixel across draws nothing as triangles; copied, it may still cover
      // a pixel, and the plan keeps it for that.
      if (w < 0.5f || h < 0.5f) {
        if (!q.upright || q.rect.empty()) return;
        q.triangles = false;
      }
      q.texture.level = static_cast<int>(options_.nearestTexel ? picture->LevelAtLeast(w, h)
                                                               : picture->NearestLevel(w, h));
      if (q.upright)
        q.copyLevel = static_cast<int>(picture->LevelAtLeast(static_cast<float>(q.rect.width),
                                                             static_cast<float>(q.rect.height)));
    }
    Add(std::move(q));
  }

  void Text(const DrawText& text) {
    if (!text.font || text.glyphs.empty()) return;
    const std::array<uint8_t, 4> rgba = Bytes(text.color);
    if (rgba[3] == 0) return;
    // SDL's software renderer maps a texture span onto the pixels as if it were one texel
    // shorter (its last texel is the span's end), which would squeeze a glyph by a column.
    // Handing it a span one texel longer (into the padding) makes it sample texel for pixel; the
    // quarter texel keeps the conversion to whole texels from rounding down. (Pictures are drawn
    // scaled, where a texel's drift does not show.)
    const float extra = options_.nearestTexel ? 1.25f : 0;
    const float start = options_.nearestTexel ? 0.25f : 0;
    for (const PlacedGlyph& g : text.glyphs) {
      // Found, not made: PlanFrame made every glyph of the frame already.
      const GlyphAtlas::Glyph& glyph =
          assets_.glyphs.Find(*text.font, text.size * box_.scale, g.cp);
      if (glyph.page < 0) continue;
      const GlyphAtlas::Page* page = assets_.glyphs.page(static_cast<size_t>(glyph.page));
      if (!page) continue;
      const auto [x0, y0, x1, y1] = PlaceGlyph(glyph, text, g, box_);
      const float pw = static_cast<float>(page->width), ph = static_cast<float>(page->height);
      const float u0 = (static_cast<float>(glyph.x) + start) / pw;
      const float v0 = (static_cast<float>(glyph.y) + start) / ph;
      const float u1 = (static_cast<float>(glyph.x + glyph.width) + extra) / pw;
      const float v1 = (static_cast<float>(glyph.y + glyph.height) + extra) / ph;
      PlanQuad q;
      q.texture.page = glyph.page;
      q.corners = {Vec2{x0, y1}, Vec2{x1, y1}, Vec2{x1, y0}, Vec2{x0, y0}};
      q.uv = {Vec2{u0, v1}, Vec2{u1, v1}, Vec2{u1, v0}, Vec2{u0, v0}};
      q.rgba = rgba;
      q.upright = true;
      q.rect = {static_cast<int>(x0), static_cast<int>(y0), glyph.width, glyph.height};
      q.source = {glyph.x, glyph.y, glyph.width, glyph.height};
      Add(std::move(q));
    }
  }

 private:
  void Add(PlanQuad q) {
    const PixelRect& view = plan_.view;
    float minX = q.corners[0].x, maxX = minX, minY = q.corners[0].y, maxY = minY;
    for (const Vec2& p : q.corners) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    // No pixel centre of the view lies inside.
    if (maxX <= static_cast<float>(view.x) || maxY <= static_cast<float>(view.y) ||
        minX >= static_cast<float>(view.x + view.width) ||
        minY >= static_cast<float>(view.y + view.height)) {
      ++plan_.culled;
      return;
    }
    double area = 0;
    if (q.upright) {
      PixelRect covered = Intersect(q.rect, view);
      area = static_cast<double>(covered.width) * covered.height;
    } else {
      for (int i = 0; i < 4; ++i) {
        const Vec2& a = q.corners[i];
        const Vec2& b = q.corners[(i + 1) % 4];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
      }
      area = std::abs(area) / 2;
    }
    plan_.shadedPixels += area;
    if (!q.opaque) plan_.blendedPixels += area;
    std::vector<PlanBatch>& batches = plan_.batches;
    if (batches.empty() || !(batches.back().texture == q.texture) ||
        batches.back().opaque != q.opaque)
      batches.push_back({q.texture, q.opaque, plan_.quads.size(), 0});
    ++batches.back().count;
    plan_.quads.push_back(std::move(q));
  }

  const Letterbox& box_;
  DrawAssets& assets_;
  const PlanOptions& options_;
  RenderPlan& plan_;
};

}  // namespace

Color BarColor(Color background) {
  return {background.r * 0.5f, background.g * 0.5f, background.b * 0.5f, 1};
}

void PlanFrame(const DrawList& list, const Letterbox& box, int outputWidth, int outputHeight,
               DrawAssets& assets, const PlanOptions& options, RenderPlan& plan) {
  plan.outputWidth = outputWidth;
  plan.outputHeight = outputHeight;
  plan.quads.clear();
  plan.batches.clear();
  plan.bars.clear();
  plan.culled = 0;

  const int x0 = static_cast<int>(std::lround(box.offsetX));
  const int y0 = static_cast<int>(std::lround(box.offsetY));
  const int x1 =
      static_cast<int>(std::lround(box.offsetX + static_cast<float>(box.gameWidth) * box.scale));
  const int y1 =
      static_cast<int>(std::lround(box.offsetY + static_cast<float>(box.gameHeight) * box.scale));
  plan.view = {x0, y0, x1 - x0, y1 - y0};
  plan.background = list.clear;
  plan.background.a = 1;
  plan.barColor = BarColor(list.clear);
  const PixelRect bars[4] = {{0, 0, x0, outputHeight},
                             {x1, 0, outputWidth - x1, outputHeight},
                             {x0, 0, x1 - x0, y0},
                             {x0, y1, x1 - x0, outputHeight - y1}};
  for (const PixelRect& bar : bars)
    if (!bar.empty()) plan.bars.push_back(bar);
  // The clears write every pixel of the output once.
  plan.shadedPixels = static_cast<double>(outputWidth) * outputHeight;
  plan.blendedPixels = 0;

  PrepareGlyphs(assets.glyphs, list, box.scale);
  Planner planner(box, assets, options, plan);
  for (const DrawCommand& command : list.commands) {
    if (const auto* quad = std::get_if<DrawQuad>(&command))
      planner.Quad(*quad);
    else
      planner.Text(std::get<DrawText>(command));
  }
}

}  // namespace engine
