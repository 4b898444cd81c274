#include "platform/sdl/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <variant>

#include "engine/bitmap_ops.h"

namespace quorila::sdl {

namespace {

// Every texture is uploaded in the format SDL's renderers handle natively, the software one
// included, so blending never goes through a slow conversion.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

Uint8 Byte(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
}

SDL_Color ToSdl(engine::Color c) {
  return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

SDL_Color ToSdl(const std::array<uint8_t, 4>& c) {
  return {c[0], c[1], c[2], c[3]};
}

Uint32 Packed(const std::array<uint8_t, 4>& c) {
  return Uint32{c[0]} << 24 | Uint32{c[1]} << 16 | Uint32{c[2]} << 8 | Uint32{c[3]};
}

SDL_Rect ToSdl(const engine::PixelRect& r) {
  return {r.x, r.y, r.width, r.height};
}

// Fills a texture through a buffer of a few rows, converted by `row(y, out)`, so that an upload
// never holds a second whole copy of what it uploads.
template <typename Row>
void UpdateInRows(SDL_Texture* t, int width, int height, Row row) {
  constexpr int kRows = 32;
  std::vector<Uint32> pixels(static_cast<size_t>(width) * std::min(height, kRows));
  for (int y0 = 0; y0 < height; y0 += kRows) {
    int rows = std::min(kRows, height - y0);
    for (int y = 0; y < rows; ++y) row(y0 + y, pixels.data() + static_cast<size_t>(y) * width);
    SDL_Rect r{0, y0, width, rows};
    SDL_UpdateTexture(t, &r, pixels.data(), width * 4);
  }
}

SDL_Texture* Upload(SDL_Renderer* renderer, const engine::Bitmap& b) {
  SDL_Texture* t =
      SDL_CreateTexture(renderer, kTextureFormat, SDL_TEXTUREACCESS_STATIC, b.width, b.height);
  if (!t) return nullptr;
  UpdateInRows(t, b.width, b.height, [&b](int y, Uint32* out) {
    const uint8_t* p = &b.rgba[static_cast<size_t>(y) * b.width * 4];
    for (int x = 0; x < b.width; ++x, p += 4)
      out[x] = Uint32{p[3]} << 24 | Uint32{p[0]} << 16 | Uint32{p[1]} << 8 | Uint32{p[2]};
  });
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// A picture drawn at one size in one colour this many times in a frame gets a copy at that size
// in that colour, so that its blits neither scale nor tint: SDL's plain alpha blend is several
// times faster than its scaling and modulating one.
constexpr int kRepeatsForSizedCopy = 4;

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, engine::DrawAssets& assets, Strategy strategy,
                   bool retained)
    : renderer_(renderer), assets_(assets), strategy_(strategy), retained_(retained) {
  SDL_RendererInfo info;
  software_ =
      SDL_GetRendererInfo(renderer, &info) == 0 && std::string_view(info.name) == "software";
}

Renderer::~Renderer() {
  if (frame_) SDL_DestroyTexture(frame_);
  for (auto& [picture, levels] : levels_)
    for (SDL_Texture* t : levels)
      if (t) SDL_DestroyTexture(t);
  for (Page& page : pages_)
    if (page.texture) SDL_DestroyTexture(page.texture);
  for (auto& [key, copy] : sized_)
    if (copy.texture) SDL_DestroyTexture(copy.texture);
}

void Renderer::PrepareSizedCopies() {
  for (auto& [key, copy] : sized_) copy.uses = 0;
  for (const engine::PlanQuad& q : plan_.quads)
    if (q.texture.picture && q.upright && !q.rect.empty())
      ++sized_[{q.texture.picture, q.rect.width, q.rect.height, Packed(q.rgba)}].uses;
  // Sizes drawn often enough are made (from the level the blit would have scaled), the rest
  // given back: an animation's passing sizes are held for one frame at most.
  for (auto it = sized_.begin(); it != sized_.end();) {
    auto& [key, copy] = *it;
    const auto& [picture, w, h, color] = key;
    if (copy.uses < kRepeatsForSizedCopy) {
      if (copy.texture) SDL_DestroyTexture(copy.texture);
      it = sized_.erase(it);
      continue;
    }
    if (!copy.texture) {
      const engine::Bitmap& level =
          picture->levels[picture->LevelAtLeast(static_cast<float>(w), static_cast<float>(h))];
      engine::Bitmap b =
          level.width == w && level.height == h ? level : engine::Resample(level, w, h);
      // Tinted as SDL's modulating blit would, so a copy draws what the blit would have.
      const Uint8 tint[4] = {static_cast<Uint8>(color >> 24), static_cast<Uint8>(color >> 16),
                             static_cast<Uint8>(color >> 8), static_cast<Uint8>(color)};
      for (size_t i = 0; i < b.rgba.size(); ++i)
        b.rgba[i] = static_cast<uint8_t>(b.rgba[i] * tint[i % 4] / 255);
      copy.texture = Upload(renderer_, b);
      if (copy.texture) ++stats_.texturesCreated;
    }
    ++it;
  }
  stats_.sizedCopies = sized_.size();
}

SDL_Texture* Renderer::LevelTexture(const engine::PreparedPicture& picture, int level) {
  std::vector<SDL_Texture*>& levels = levels_[&picture];
  if (levels.empty()) levels.assign(picture.levels.size(), nullptr);
  if (level < 0 || static_cast<size_t>(level) >= levels.size()) return nullptr;
  SDL_Texture*& t = levels[static_cast<size_t>(level)];
  if (!t) {
    t = Upload(renderer_, picture.levels[static_cast<size_t>(level)]);
    if (t) ++stats_.texturesCreated;
  }
  return t;
}

SDL_Texture* Renderer::TextureOf(const engine::PlanTexture& texture) {
  if (texture.picture) return LevelTexture(*texture.picture, texture.level);
  if (texture.coverage() && static_cast<size_t>(texture.page) < pages_.size())
    return pages_[static_cast<size_t>(texture.page)].texture;
  return nullptr;
}

void Renderer::SyncPages() {
  const engine::GlyphAtlas& atlas = assets_.glyphs;
  if (pages_.size() < atlas.pageSlots()) pages_.resize(atlas.pageSlots());
  for (size_t i = 0; i < pages_.size(); ++i) {
    Page& mine = pages_[i];
    const engine::GlyphAtlas::Page* page = atlas.page(i);
    if (page && mine.generation == page->generation) continue;
    if (mine.texture && (!page || mine.width != page->width || mine.height != page->height)) {
      SDL_DestroyTexture(mine.texture);
      mine = Page{};
    }
    if (!page) continue;
    if (!mine.texture) {
      mine.texture = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC,
                                       page->width, page->height);
      if (!mine.texture) continue;
      SDL_SetTextureBlendMode(mine.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(mine.texture, SDL_ScaleModeLinear);
      mine.width = page->width;
      mine.height = page->height;
      ++stats_.texturesCreated;
    }
    UpdateInRows(mine.texture, page->width, page->height, [page](int y, Uint32* out) {
      const uint8_t* c = &page->coverage[static_cast<size_t>(y) * page->width];
      for (int x = 0; x < page->width; ++x) out[x] = Uint32{c[x]} << 24 | 0x00FFFFFFu;
    });
    mine.generation = page->generation;
  }
  stats_.atlases = atlas.sizes();
  stats_.atlasPages = atlas.pageCount();
  stats_.atlasBytes = atlas.bytes();
  stats_.glyphsRasterized = atlas.rasterized();
}

void Renderer::Append(const engine::PlanQuad& q) {
  const int base = static_cast<int>(vertices_.size());
  const SDL_Color color = ToSdl(q.rgba);
  // SDL refuses a whole call for one coordinate outside 0..1.
  for (int i = 0; i < 4; ++i)
    vertices_.push_back({{q.corners[i].x, q.corners[i].y},
                         color,
                         {std::clamp(q.uv[i].x, 0.0f, 1.0f), std::clamp(q.uv[i].y, 0.0f, 1.0f)}});
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
  ++stats_.quads;
}

void Renderer::Flush(SDL_Texture* texture, bool opaque) {
  if (vertices_.empty()) return;
  // What covers its pixels completely is written without blending, which the GPU (and Mesa's
  // software GL) does for less.
  SDL_BlendMode mode = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (texture)
    SDL_SetTextureBlendMode(texture, mode);
  else
    SDL_SetRenderDrawBlendMode(renderer_, mode);
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
  ++stats_.geometryCalls;
  if (opaque) ++stats_.opaqueBatches;
  vertices_.clear();
  indices_.clear();
}

void Renderer::Blit(SDL_Texture* texture, const engine::PlanQuad& q) {
  if (q.rect.empty()) return;
  ++stats_.blits;
  ++stats_.quads;
  const SDL_Rect to = ToSdl(q.rect);
  const SDL_Color color = ToSdl(q.rgba);
  const SDL_BlendMode mode = q.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (q.texture.none()) {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer_, &to);
    return;
  }
  const SDL_Rect* from = nullptr;
  SDL_Rect source;
  if (q.texture.picture) {
    auto copy = sized_.find({q.texture.picture, q.rect.width, q.rect.height, Packed(q.rgba)});
    if (copy != sized_.end() && copy->second.texture) {
      SDL_SetTextureBlendMode(copy->second.texture, mode);
      SDL_RenderCopy(renderer_, copy->second.texture, nullptr, &to);
      return;
    }
    // Shrunk from no more than twice the size, bilinear filtering is as good as averaging.
    texture = LevelTexture(*q.texture.picture, q.copyLevel);
    if (!texture) return;
    SDL_SetTextureBlendMode(texture, mode);
  } else {
    source = ToSdl(q.source);
    from = &source;
  }
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_RenderCopy(renderer_, texture, from, &to);
  // Triangles take their colour from the vertices alone.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
}

// One clear of the whole output in the game's background; the bars, where there are any, are
// filled over it.
void Renderer::Clear() {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_Color c = ToSdl(plan_.background);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_);
  c = ToSdl(plan_.barColor);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  for (const engine::PixelRect& bar : plan_.bars) {
    const SDL_Rect r = ToSdl(bar);
    SDL_RenderFillRect(renderer_, &r);
  }
}

namespace {

// The pixels a quad can touch, with a pixel to spare for filtering.
engine::PixelRect Bounds(const engine::PlanQuad& q) {
  float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
  for (const engine::Vec2& p : q.corners) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  const int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
  return {left, top, static_cast<int>(std::ceil(x1)) + 1 - left,
          static_cast<int>(std::ceil(y1)) + 1 - top};
}

engine::PixelRect Union(const engine::PixelRect& a, const engine::PixelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.width, b.x + b.width) - x0,
          std::max(a.y + a.height, b.y + b.height) - y0};
}

engine::PixelRect Intersect(const engine::PixelRect& a, const engine::PixelRect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  return {x0, y0, std::max(0, std::min(a.x + a.width, b.x + b.width) - x0),
          std::max(0, std::min(a.y + a.height, b.y + b.height) - y0)};
}

bool Overlap(const engine::PixelRect& a, const engine::PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool SameQuad(const engine::PlanQuad& a, const engine::PlanQuad& b) {
  return a.texture == b.texture && a.corners == b.corners && a.uv == b.uv && a.rgba == b.rgba &&
         a.opaque == b.opaque && a.triangles == b.triangles;
}

}  // namespace

bool Renderer::Damage(const engine::RenderPlan& before, const engine::RenderPlan& now,
                      engine::PixelRect& damage) {
  if (now.outputWidth != before.outputWidth || now.outputHeight != before.outputHeight ||
      !(now.view == before.view) || !(now.background == before.background) ||
      !(now.barColor == before.barColor))
    return false;
  // A pixel that no differing quad reaches is made by the same quads in the same order. Plans of
  // one length are compared quad by quad; otherwise (a focus ring that came, a cell that left)
  // what lies between their common start and their common end differs.
  const std::vector<engine::PlanQuad>& a = before.quads;
  const std::vector<engine::PlanQuad>& b = now.quads;
  damage = {};
  if (a.size() == b.size()) {
    for (size_t i = 0; i < b.size(); ++i)
      if (!SameQuad(a[i], b[i])) damage = Union(damage, Union(Bounds(a[i]), Bounds(b[i])));
    return true;
  }
  const size_t shorter = std::min(a.size(), b.size());
  size_t head = 0, tail = 0;
  while (head < shorter && SameQuad(a[head], b[head])) ++head;
  while (tail < shorter - head && SameQuad(a[a.size() - 1 - tail], b[b.size() - 1 - tail])) ++tail;
  for (size_t i = head; i < a.size() - tail; ++i) damage = Union(damage, Bounds(a[i]));
  for (size_t i = head; i < b.size() - tail; ++i) damage = Union(damage, Bounds(b[i]));
  return true;
}

void Renderer::Submit(const engine::PixelRect& clip) {
  const bool blits = strategy_ == Strategy::kBlits;
  for (const engine::PlanBatch& batch : plan_.batches) {
    SDL_Texture* texture = TextureOf(batch.texture);
    if (!texture && !batch.texture.none()) continue;
    for (size_t i = batch.first; i < batch.first + batch.count; ++i) {
      const engine::PlanQuad& q = plan_.quads[i];
      if (!Overlap(Bounds(q), clip)) continue;
      // The software renderer copies and fills upright rectangles with fast blitters, and fills
      // triangles texel by texel through a generic path.
      if (blits && q.upright) {
        Flush(texture, batch.opaque);
        Blit(texture, q);
      } else if (q.triangles) {
        Append(q);
      }
    }
    Flush(texture, batch.opaque);
  }
}

void Renderer::Plan(const engine::DrawList& list, const Letterbox& box) {
  ++stats_.frames;
  stats_.geometryCalls = 0;
  stats_.opaqueBatches = 0;
  stats_.blits = 0;
  stats_.quads = 0;

  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  engine::PlanOptions options;
  options.nearestTexel = software_;
  engine::PlanFrame(list, box, ow, oh, assets_, options, plan_);
  SyncPages();
  if (strategy_ == Strategy::kBlits) PrepareSizedCopies();

  // A retained frame of another size is of no use.
  if (retained_ && frame_ && (drawn_.outputWidth != ow || drawn_.outputHeight != oh)) {
    SDL_DestroyTexture(frame_);
    frame_ = nullptr;
  }
  if (retained_ && !frame_) {
    frame_ = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, ow, oh);
    if (frame_) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    drawn_ = {};
    inFrame_ = false;
  }
}

void Renderer::DrawPart(const engine::PixelRect& part) {
  const SDL_Rect clip = ToSdl(part);
  SDL_RenderSetClipRect(renderer_, &clip);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  const SDL_Color c = ToSdl(plan_.background);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderFillRect(renderer_, &clip);
  Submit(part);
}

engine::PixelRect Renderer::DrawPlanned() {
  inFrame_ = frame_ && SDL_SetRenderTarget(renderer_, frame_) == 0;
  engine::PixelRect changed{0, 0, plan_.outputWidth, plan_.outputHeight};
  if (engine::PixelRect damage; inFrame_ && Damage(drawn_, plan_, damage)) {
    changed = Intersect(damage, plan_.view);
    if (!changed.empty()) DrawPart(changed);
  } else {
    Clear();
    const SDL_Rect view = ToSdl(plan_.view);
    SDL_RenderSetClipRect(renderer_, &view);
    Submit(plan_.view);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (inFrame_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    std::swap(drawn_, plan_);
    Finish(drawn_);
  } else {
    // Drawn on the output, which will show what the kept frame (if any) does not hold.
    if (frame_) drawn_ = {};
    Finish(plan_);
  }
  return changed;
}

void Renderer::Finish(const engine::RenderPlan& drawn) {
  stats_.culled = drawn.culled;
  stats_.shadedPixels = drawn.shadedPixels;
  assets_.glyphs.EndFrame();
  SyncPages();
}

engine::PixelRect Renderer::Draw(const engine::DrawList& list, const Letterbox& box) {
  Plan(list, box);
  return Union(DrawPlanned(), lag_);
}

namespace {

long Area(const engine::PixelRect& r) {
  return static_cast<long>(r.width) * r.height;
}

}  // namespace

std::optional<engine::PixelRect> Renderer::Update(const engine::DrawList& list,
                                                  const Letterbox& box, long partLimit) {
  Plan(list, box);
  const long outputPixels = static_cast<long>(plan_.outputWidth) * plan_.outputHeight;
  // Straight onto the output only while the kept frame lags by little: the next frame drawn into
  // it draws all of where it lags, and that may be a frame presented whole.
  const long straightLimit = std::min(partLimit, outputPixels / 4);
  engine::PixelRect part;
  if (frame_ && Damage(lag_.empty() ? drawn_ : shown_, plan_, part)) {
    part = Intersect(part, plan_.view);
    const engine::PixelRect lag = Union(lag_, part);
    if (Area(lag) <= straightLimit) {
      if (!part.empty()) DrawPart(part);
      SDL_RenderSetClipRect(renderer_, nullptr);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      std::swap(shown_, plan_);
      lag_ = lag;
      inFrame_ = false;  // the kept frame is not the frame shown
      ++stats_.drawnStraight;
      Finish(shown_);
      return part;
    }
  }
  // The window shows the kept frame as it was before this, but where it went ahead of it.
  part = Union(DrawPlanned(), lag_);
  if (!inFrame_ || partLimit < 0 || Area(part) > partLimit) return std::nullopt;
  CopyOut(part);
  return part;
}

void Renderer::CopyOut(const engine::PixelRect& part) {
  if (!inFrame_) return;
  if (!part.empty()) {
    const SDL_Rect r = ToSdl(part);
    SDL_RenderCopy(renderer_, frame_, &r, &r);
  }
  // It is all of the output, or what Draw or Update returned: either way all that differed.
  lag_ = {};
}

}  // namespace quorila::sdl
