#include "platform/sdl/renderer.h"

#include <algorithm>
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

Uint32 Packed(SDL_Color c) {
  return Uint32{c.r} << 24 | Uint32{c.g} << 16 | Uint32{c.b} << 8 | Uint32{c.a};
}

float Distance(engine::Vec2 a, engine::Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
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

// An upright quad's corners (bottom-left, bottom-right, top-right, top-left on screen, y down) as
// the pixels whose centres lie inside, as the triangles would cover them; false when turned.
bool UprightRect(const SDL_FPoint c[4], SDL_Rect& r) {
  constexpr float kEps = 1e-3f;
  if (std::abs(c[0].y - c[1].y) > kEps || std::abs(c[2].y - c[3].y) > kEps ||
      std::abs(c[0].x - c[3].x) > kEps || std::abs(c[1].x - c[2].x) > kEps || c[1].x <= c[0].x ||
      c[0].y <= c[3].y)
    return false;
  auto edge = [](float v) { return static_cast<int>(std::ceil(v - 0.5f)); };
  r = {edge(c[0].x), edge(c[3].y), 0, 0};
  r.w = edge(c[1].x) - r.x;
  r.h = edge(c[0].y) - r.y;
  return true;
}

// A picture drawn at one size in one colour this many times in a frame gets a copy at that size
// in that colour, so that its blits neither scale nor tint: SDL's plain alpha blend is several
// times faster than its scaling and modulating one.
constexpr int kRepeatsForSizedCopy = 4;

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, engine::DrawAssets& assets, Strategy strategy)
    : renderer_(renderer), assets_(assets), strategy_(strategy) {
  SDL_RendererInfo info;
  software_ =
      SDL_GetRendererInfo(renderer, &info) == 0 && std::string_view(info.name) == "software";
}

Renderer::~Renderer() {
  for (auto& [name, picture] : pictures_)
    for (SDL_Texture* t : picture.levels)
      if (t) SDL_DestroyTexture(t);
  for (Page& page : pages_)
    if (page.texture) SDL_DestroyTexture(page.texture);
  for (auto& [key, copy] : sized_)
    if (copy.texture) SDL_DestroyTexture(copy.texture);
}

void Renderer::PrepareSizedCopies(const engine::DrawList& list, const Letterbox& box) {
  for (auto& [key, copy] : sized_) copy.uses = 0;
  for (const engine::DrawCommand& command : list.commands) {
    const auto* quad = std::get_if<engine::DrawQuad>(&command);
    if (!quad || quad->picture.empty()) continue;
    Picture& picture = PictureFor(quad->picture);
    if (picture.prepared->flat || !picture.prepared->width) continue;
    SDL_FPoint corners[4];
    for (int i = 0; i < 4; ++i) {
      engine::Vec2 p = box.ToOutput(quad->corners[i]);
      corners[i] = {p.x, p.y};
    }
    SDL_Rect r;
    if (UprightRect(corners, r) && r.w > 0 && r.h > 0)
      ++sized_[{&picture, r.w, r.h, Packed(ToSdl(quad->color))}].uses;
  }
  // Sizes drawn often enough are made (from the level the blit would have scaled), the rest
  // given back: an animation's passing sizes are held for one frame at most.
  for (auto it = sized_.begin(); it != sized_.end();) {
    auto& [key, copy] = *it;
    const auto& [picture, w, h, color] = key;
    const engine::PreparedPicture& p = *picture->prepared;
    const engine::Bitmap& level =
        p.levels[p.LevelAtLeast(static_cast<float>(w), static_cast<float>(h))];
    if (copy.uses < kRepeatsForSizedCopy) {
      if (copy.texture) SDL_DestroyTexture(copy.texture);
      it = sized_.erase(it);
      continue;
    }
    if (!copy.texture) {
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

Renderer::Picture& Renderer::PictureFor(const std::string& name) {
  auto it = pictures_.find(name);
  if (it != pictures_.end()) return it->second;
  Picture picture;
  picture.prepared = &assets_.pictures.Get(name);
  picture.levels.assign(picture.prepared->levels.size(), nullptr);
  return pictures_.emplace(name, std::move(picture)).first->second;
}

SDL_Texture* Renderer::LevelTexture(Picture& picture, size_t level) {
  if (level >= picture.levels.size()) return nullptr;
  SDL_Texture*& t = picture.levels[level];
  if (!t) {
    t = Upload(renderer_, picture.prepared->levels[level]);
    if (t) ++stats_.texturesCreated;
  }
  return t;
}

void Renderer::PrepareText(const engine::DrawList& list, float scale) {
  engine::PrepareGlyphs(assets_.glyphs, list, scale);
  SyncPages();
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

void Renderer::Emit(SDL_Texture* texture, bool opaque, const SDL_FPoint corners[4],
                    const SDL_FPoint uv[4], SDL_Color color) {
  if (texture != batchTexture_ || opaque != batchOpaque_) {
    Flush();
    batchTexture_ = texture;
    batchOpaque_ = opaque;
  }
  int base = static_cast<int>(vertices_.size());
  // SDL refuses a whole call for one coordinate outside 0..1.
  for (int i = 0; i < 4; ++i)
    vertices_.push_back(
        {corners[i], color, {std::clamp(uv[i].x, 0.0f, 1.0f), std::clamp(uv[i].y, 0.0f, 1.0f)}});
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
  ++stats_.quads;
}

void Renderer::Flush() {
  if (vertices_.empty()) return;
  // What covers its pixels completely is written without blending, which the GPU (and Mesa's
  // software GL) does for less.
  SDL_BlendMode mode = batchOpaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (batchTexture_)
    SDL_SetTextureBlendMode(batchTexture_, mode);
  else
    SDL_SetRenderDrawBlendMode(renderer_, mode);
  SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
  ++stats_.geometryCalls;
  if (batchOpaque_) ++stats_.opaqueBatches;
  vertices_.clear();
  indices_.clear();
}

void Renderer::DrawQuad(const engine::DrawQuad& quad, const Letterbox& box) {
  SDL_FPoint corners[4];
  for (int i = 0; i < 4; ++i) {
    engine::Vec2 p = box.ToOutput(quad.corners[i]);
    corners[i] = {p.x, p.y};
  }
  // Picture row 0 is its top: the quad's bottom corners take the bottom row.
  static constexpr SDL_FPoint kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  engine::Color color = quad.color;
  Picture* picture = quad.picture.empty() ? nullptr : &PictureFor(quad.picture);
  if (picture && picture->prepared->flat) {
    const engine::Color& flat = *picture->prepared->flat;
    color = {color.r * flat.r, color.g * flat.g, color.b * flat.b, color.a * flat.a};
    picture = nullptr;
  }
  if (picture && !picture->prepared->width) return;  // an unknown picture draws nothing
  SDL_Color c = ToSdl(color);
  if (strategy_ == Strategy::kBlits && Blit(picture, corners, c)) return;
  SDL_Texture* texture = nullptr;
  bool opaque = c.a == 255;
  if (picture) {
    float w = Distance(quad.corners[0], quad.corners[1]) * box.scale;
    float h = Distance(quad.corners[0], quad.corners[3]) * box.scale;
    if (w < 0.5f || h < 0.5f) return;
    const engine::PreparedPicture& p = *picture->prepared;
    // A filtering renderer takes the nearest level; the software one samples the nearest texel,
    // which shows less from a level a little larger than the quad.
    texture = LevelTexture(*picture, software_ ? p.LevelAtLeast(w, h) : p.NearestLevel(w, h));
    if (!texture) return;
    opaque = opaque && p.opaque;
  }
  Emit(texture, opaque, corners, kUv, c);
}

bool Renderer::Blit(Picture* picture, const SDL_FPoint c[4], SDL_Color color) {
  SDL_Rect r;
  if (!UprightRect(c, r)) return false;
  if (r.w <= 0 || r.h <= 0) return true;
  Flush();
  ++stats_.blits;
  ++stats_.quads;
  if (!picture) {
    SDL_SetRenderDrawBlendMode(renderer_,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer_, &r);
    return true;
  }
  const engine::PreparedPicture& p = *picture->prepared;
  auto copy = sized_.find({picture, r.w, r.h, Packed(color)});
  if (copy != sized_.end() && copy->second.texture) {
    SDL_Texture* t = copy->second.texture;
    SDL_SetTextureBlendMode(t,
                            p.opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, t, nullptr, &r);
    return true;
  }
  SDL_Texture* t =
      LevelTexture(*picture, p.LevelAtLeast(static_cast<float>(r.w), static_cast<float>(r.h)));
  if (!t) return true;
  // Shrunk from no more than twice the size, bilinear filtering is as good as averaging.
  SDL_SetTextureBlendMode(t, p.opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(t, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(t, color.a);
  SDL_RenderCopy(renderer_, t, nullptr, &r);
  // Triangles take their colour from the vertices alone.
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  return true;
}

void Renderer::DrawText(const engine::DrawText& text, const Letterbox& box) {
  if (!text.font || text.glyphs.empty()) return;
  SDL_Color color = ToSdl(text.color);
  for (const engine::PlacedGlyph& g : text.glyphs) {
    // Found, not made: PrepareText made every glyph of the frame already.
    const engine::GlyphAtlas::Glyph& glyph =
        assets_.glyphs.Find(*text.font, text.size * box.scale, g.cp);
    if (glyph.page < 0) continue;
    const Page& page = pages_[static_cast<size_t>(glyph.page)];
    if (!page.texture) continue;
    const auto [x0, y0, x1, y1] = engine::PlaceGlyph(glyph, text, g, box);
    if (strategy_ == Strategy::kBlits) {
      Flush();
      SDL_SetTextureColorMod(page.texture, color.r, color.g, color.b);
      SDL_SetTextureAlphaMod(page.texture, color.a);
      SDL_Rect from{glyph.x, glyph.y, glyph.width, glyph.height};
      SDL_Rect to{static_cast<int>(x0), static_cast<int>(y0), glyph.width, glyph.height};
      SDL_RenderCopy(renderer_, page.texture, &from, &to);
      SDL_SetTextureColorMod(page.texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(page.texture, 255);
      ++stats_.blits;
      ++stats_.quads;
      continue;
    }
    float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
    // The software renderer maps a texture span onto the pixels as if it were one texel shorter
    // (its last texel is the span's end), which would squeeze a glyph by a column. Handing it a
    // span one texel longer (into the padding) makes it sample texel for pixel; the quarter
    // texel keeps the conversion to whole texels from rounding down. (Pictures are drawn
    // scaled, where a texel's drift does not show.)
    float extra = software_ ? 1.25f : 0, start = software_ ? 0.25f : 0;
    float u0 = (static_cast<float>(glyph.x) + start) / pw;
    float v0 = (static_cast<float>(glyph.y) + start) / ph;
    float u1 = (static_cast<float>(glyph.x + glyph.width) + extra) / pw;
    float v1 = (static_cast<float>(glyph.y + glyph.height) + extra) / ph;
    const SDL_FPoint corners[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    Emit(page.texture, false, corners, uv, color);
  }
}

void Renderer::Clear(const engine::DrawList& list, const Letterbox& box, SDL_Rect& view) {
  int x0 = static_cast<int>(std::lround(box.offsetX));
  int y0 = static_cast<int>(std::lround(box.offsetY));
  int x1 =
      static_cast<int>(std::lround(box.offsetX + static_cast<float>(box.gameWidth) * box.scale));
  int y1 =
      static_cast<int>(std::lround(box.offsetY + static_cast<float>(box.gameHeight) * box.scale));
  view = {x0, y0, x1 - x0, y1 - y0};
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);

  // One clear of the whole output in the game's background; the bars, where there are any, are
  // filled over it.
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_Color c = ToSdl(list.clear);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_);
  // The bars are a darker shade of the background, so the game's edges stay visible.
  c = ToSdl({list.clear.r * 0.5f, list.clear.g * 0.5f, list.clear.b * 0.5f, 1});
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  const SDL_Rect bars[4] = {
      {0, 0, x0, oh}, {x1, 0, ow - x1, oh}, {x0, 0, x1 - x0, y0}, {x0, y1, x1 - x0, oh - y1}};
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
}

void Renderer::Draw(const engine::DrawList& list, const Letterbox& box) {
  ++stats_.frames;
  stats_.geometryCalls = 0;
  stats_.opaqueBatches = 0;
  stats_.blits = 0;
  stats_.quads = 0;

  PrepareText(list, box.scale);
  if (strategy_ == Strategy::kBlits) PrepareSizedCopies(list, box);
  SDL_Rect view;
  Clear(list, box, view);
  SDL_RenderSetClipRect(renderer_, &view);
  batchTexture_ = nullptr;
  batchOpaque_ = false;
  for (const engine::DrawCommand& command : list.commands) {
    if (auto* quad = std::get_if<engine::DrawQuad>(&command))
      DrawQuad(*quad, box);
    else
      DrawText(std::get<engine::DrawText>(command), box);
  }
  Flush();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  assets_.glyphs.EndFrame();
  SyncPages();
}

}  // namespace quorila::sdl
