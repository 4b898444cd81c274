#include "platform/sdl/renderer.h"

#include "platform/sdl/bitmap_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <variant>

namespace quorila::sdl {

namespace {

// Every texture is uploaded in the format SDL's renderers handle natively, the software one
// included, so blending never goes through a slow conversion.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
// An atlas that no frame has used for this many frames is given back (a window being resized
// leaves a trail of sizes behind).
constexpr long kAtlasIdleFrames = 600;
// A picture's copy at one size that no frame has used for this many frames is given back.
constexpr long kSizedIdleFrames = 60;
// Pictures are not reduced below this size: a quad smaller than that is a dot anyway.
constexpr int kSmallestLevel = 4;

Uint8 Byte(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
}

SDL_Color ToSdl(engine::Color c) {
  return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

float Distance(engine::Vec2 a, engine::Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

SDL_Texture* Upload(SDL_Renderer* renderer, const engine::Bitmap& b) {
  SDL_Texture* t =
      SDL_CreateTexture(renderer, kTextureFormat, SDL_TEXTUREACCESS_STATIC, b.width, b.height);
  if (!t) return nullptr;
  std::vector<Uint32> pixels(static_cast<size_t>(b.width) * b.height);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint8_t* p = &b.rgba[i * 4];
    pixels[i] = Uint32{p[3]} << 24 | Uint32{p[0]} << 16 | Uint32{p[1]} << 8 | Uint32{p[2]};
  }
  SDL_UpdateTexture(t, nullptr, pixels.data(), b.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

}  // namespace

// A picture ready to draw. The window's renderer filters, so a chain of textures each half the
// size of the one before serves every size. The software renderer samples the nearest texel,
// so it gets a copy made for each size the picture is drawn at instead.
struct Renderer::Picture {
  struct Sized {
    SDL_Texture* texture = nullptr;
    long lastUsed = 0;
  };
  int width = 0, height = 0;
  // A picture of one colour all over is drawn as that colour, with no texture at all.
  std::optional<engine::Color> flat;
  std::vector<SDL_Texture*> levels;
  std::vector<engine::Bitmap> bitmaps;  // software: the chain, to make sized copies from
  // By width, height and tint (packed RGBA; 0 for the untinted, padded copy of triangles).
  std::map<std::tuple<int, int, Uint32>, Sized> sized;
};

struct Renderer::Glyph {
  int page = -1;  // -1: nothing to draw (a space)
  SDL_Rect rect{0, 0, 0, 0};
  int left = 0, top = 0;
};

struct Renderer::Atlas {
  struct Shelf {
    int y, height, x;
  };
  struct Page {
    SDL_Texture* texture = nullptr;
    int size = 0;
    std::vector<Shelf> shelves;
    int nextY = 0;
  };
  const engine::Font* font = nullptr;
  float pixelSize = 0;
  std::vector<Page> pages;
  std::unordered_map<char32_t, Glyph> glyphs;
  long lastUsed = 0;
};

Renderer::Renderer(SDL_Renderer* renderer, const engine::Pictures& pictures, Strategy strategy)
    : renderer_(renderer), pictures_(pictures), strategy_(strategy) {
  SDL_RendererInfo info;
  software_ =
      SDL_GetRendererInfo(renderer, &info) == 0 && std::string_view(info.name) == "software";
}

Renderer::~Renderer() {
  for (auto& [name, picture] : textures_) {
    for (SDL_Texture* t : picture->levels) SDL_DestroyTexture(t);
    for (auto& [size, copy] : picture->sized) SDL_DestroyTexture(copy.texture);
  }
  for (auto& [key, atlas] : atlases_)
    for (auto& page : atlas->pages) SDL_DestroyTexture(page.texture);
}

Renderer::Picture& Renderer::PictureFor(const std::string& name) {
  auto it = textures_.find(name);
  if (it != textures_.end()) return *it->second;
  auto picture = std::make_unique<Picture>();
  if (const engine::Bitmap* source = pictures_.Get(name);
      source && source->width > 0 && source->height > 0) {
    picture->width = source->width;
    picture->height = source->height;
    picture->flat = UniformColor(*source);
    if (!picture->flat) {
      engine::Bitmap level = *source;
      for (;;) {
        if (software_ || strategy_ == Strategy::kBlits) {
          picture->bitmaps.push_back(level);
        } else {
          engine::Bitmap upload = level;
          BleedEdges(upload);
          if (SDL_Texture* t = Upload(renderer_, upload)) {
            picture->levels.push_back(t);
            ++stats_.texturesCreated;
          }
        }
        if (std::min(level.width, level.height) < 2 * kSmallestLevel) break;
        level = Halve(level);
      }
    }
  }
  return *textures_.emplace(name, std::move(picture)).first->second;
}

SDL_Texture* Renderer::PictureTexture(Picture& p, float width, float height) {
  if (!software_ && strategy_ == Strategy::kBatches) {
    if (p.levels.empty()) return nullptr;
    // The level whose texels come closest to one per pixel along the less squeezed side.
    float texelsPerPixel =
        std::min(static_cast<float>(p.width) / width, static_cast<float>(p.height) / height);
    int level = texelsPerPixel > 1 ? static_cast<int>(std::lround(std::log2(texelsPerPixel))) : 0;
    return p.levels[std::clamp(level, 0, static_cast<int>(p.levels.size()) - 1)];
  }
  return SizedTexture(p, std::max(1, static_cast<int>(std::lround(width))),
                      std::max(1, static_cast<int>(std::lround(height))), std::nullopt);
}

SDL_Texture* Renderer::SizedTexture(Picture& p, int w, int h, std::optional<SDL_Color> tint) {
  if (p.bitmaps.empty()) return nullptr;
  Uint32 key =
      tint ? Uint32{tint->r} << 24 | Uint32{tint->g} << 16 | Uint32{tint->b} << 8 | Uint32{tint->a}
           : 0;
  auto& copy = p.sized[{w, h, key}];
  copy.lastUsed = frame_;
  if (copy.texture) return copy.texture;
  // From the smallest level still at least as large, so the averaging stays cheap.
  const engine::Bitmap* from = &p.bitmaps.front();
  for (const engine::Bitmap& b : p.bitmaps)
    if (b.width >= w && b.height >= h) from = &b;
  engine::Bitmap exact = Resample(*from, w, h);
  if (tint) {
    const Uint8 t[4] = {tint->r, tint->g, tint->b, tint->a};
    for (size_t i = 0; i < exact.rgba.size(); ++i)
      exact.rgba[i] = static_cast<uint8_t>((exact.rgba[i] * t[i % 4] + 127) / 255);
    copy.texture = Upload(renderer_, exact);
  } else {
    // One transparent texel more on the right and at the bottom: the software renderer spreads
    // a texture's span less its last texel over a triangle, so this way each texel meets one
    // pixel.
    engine::Bitmap padded;
    padded.width = w + 1;
    padded.height = h + 1;
    padded.rgba.assign(static_cast<size_t>(w + 1) * (h + 1) * 4, 0);
    for (int y = 0; y < h; ++y)
      std::copy_n(&exact.rgba[static_cast<size_t>(y) * w * 4], static_cast<size_t>(w) * 4,
                  &padded.rgba[static_cast<size_t>(y) * (w + 1) * 4]);
    BleedEdges(padded);
    copy.texture = Upload(renderer_, padded);
  }
  if (copy.texture) ++stats_.texturesCreated;
  return copy.texture;
}

Renderer::Atlas& Renderer::AtlasFor(const engine::Font* font, float pixelSize) {
  // Sizes an eighth of a pixel apart share an atlas; nobody sees the difference.
  long key = std::lround(pixelSize * 8);
  auto& slot = atlases_[{font, key}];
  if (!slot) {
    slot = std::make_unique<Atlas>();
    slot->font = font;
    slot->pixelSize = static_cast<float>(key) / 8;
    ++stats_.atlases;
  }
  slot->lastUsed = frame_;
  return *slot;
}

const Renderer::Glyph& Renderer::GlyphFor(Atlas& atlas, char32_t cp) {
  if (auto it = atlas.glyphs.find(cp); it != atlas.glyphs.end()) return it->second;
  engine::GlyphBitmap bitmap = atlas.font->Rasterize(cp, atlas.pixelSize);
  ++stats_.glyphsRasterized;
  Glyph glyph;
  glyph.left = bitmap.left;
  glyph.top = bitmap.top;
  if (bitmap.width > 0 && bitmap.height > 0) {
    // Keeps filtering from reaching a neighbour, and leaves room for the software renderer's
    // longer span (see DrawText).
    constexpr int kPad = 2;
    int w = bitmap.width + kPad, h = bitmap.height + kPad;
    auto place = [&](Atlas::Page& page, int& x, int& y) {
      for (auto& shelf : page.shelves) {
        // A shelf much taller than the glyph would waste its height.
        if (shelf.height >= h && shelf.height <= h + h / 3 + 2 && shelf.x + w <= page.size) {
          x = shelf.x;
          y = shelf.y;
          shelf.x += w;
          return true;
        }
      }
      if (page.nextY + h > page.size || w > page.size) return false;
      page.shelves.push_back({page.nextY, h, w});
      x = 0;
      y = page.nextY;
      page.nextY += h;
      return true;
    };
    int x = 0, y = 0;
    if (atlas.pages.empty() || !place(atlas.pages.back(), x, y)) {
      // A page holds about a hundred glyphs of this size; more sizes mean more pages.
      Atlas::Page page;
      int side = static_cast<int>(atlas.pixelSize * 12);
      page.size = std::clamp(NextPowerOfTwo(std::max({side, w, h})), 128, 4096);
      page.texture = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC,
                                       page.size, page.size);
      if (page.texture) {
        std::vector<Uint32> clear(static_cast<size_t>(page.size) * page.size, 0x00FFFFFFu);
        SDL_UpdateTexture(page.texture, nullptr, clear.data(), page.size * 4);
        SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(page.texture, SDL_ScaleModeLinear);
        ++stats_.texturesCreated;
        ++stats_.atlasPages;
      }
      atlas.pages.push_back(std::move(page));
      if (!atlas.pages.back().texture || !place(atlas.pages.back(), x, y)) {
        return atlas.glyphs.emplace(cp, glyph).first->second;
      }
    }
    glyph.page = static_cast<int>(atlas.pages.size()) - 1;
    glyph.rect = {x, y, bitmap.width, bitmap.height};
    std::vector<Uint32> pixels(bitmap.coverage.size());
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = Uint32{bitmap.coverage[i]} << 24 | 0x00FFFFFFu;
    SDL_UpdateTexture(atlas.pages.back().texture, &glyph.rect, pixels.data(), bitmap.width * 4);
  }
  return atlas.glyphs.emplace(cp, glyph).first->second;
}

void Renderer::Emit(SDL_Texture* texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                    SDL_Color color) {
  if (texture != batchTexture_) {
    Flush();
    batchTexture_ = texture;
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
  SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
  ++stats_.geometryCalls;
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
  SDL_Texture* texture = nullptr;
  Picture* picture = quad.picture.empty() ? nullptr : &PictureFor(quad.picture);
  if (picture && picture->flat) {
    color = {color.r * picture->flat->r, color.g * picture->flat->g, color.b * picture->flat->b,
             color.a * picture->flat->a};
    picture = nullptr;
  }
  if (picture && !picture->width) return;  // an unknown picture draws nothing
  if (strategy_ == Strategy::kBlits && Blit(picture, corners, ToSdl(color))) return;
  if (picture) {
    float w = Distance(quad.corners[0], quad.corners[1]) * box.scale;
    float h = Distance(quad.corners[0], quad.corners[3]) * box.scale;
    if (w < 0.5f || h < 0.5f) return;
    texture = PictureTexture(*picture, w, h);
    if (!texture) return;
  }
  Emit(texture, corners, kUv, ToSdl(color));
}

bool Renderer::Blit(Picture* picture, const SDL_FPoint c[4], SDL_Color color) {
  // Upright: bottom-left, bottom-right, top-right, top-left in that order on screen (y down).
  constexpr float kEps = 1e-3f;
  if (std::abs(c[0].y - c[1].y) > kEps || std::abs(c[2].y - c[3].y) > kEps ||
      std::abs(c[0].x - c[3].x) > kEps || std::abs(c[1].x - c[2].x) > kEps || c[1].x <= c[0].x ||
      c[0].y <= c[3].y)
    return false;
  // The pixels whose centres lie inside, as the triangles would cover them.
  auto edge = [](float v) { return static_cast<int>(std::ceil(v - 0.5f)); };
  SDL_Rect r{edge(c[0].x), edge(c[3].y), 0, 0};
  r.w = edge(c[1].x) - r.x;
  r.h = edge(c[0].y) - r.y;
  if (r.w <= 0 || r.h <= 0) return true;
  Flush();
  ++stats_.blits;
  ++stats_.quads;
  if (!picture) {
    SDL_SetRenderDrawBlendMode(renderer_,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
  }
  if (SDL_Texture* t = SizedTexture(*picture, r.w, r.h, color))
    SDL_RenderCopy(renderer_, t, nullptr, &r);
  return true;
}

void Renderer::DrawText(const engine::DrawText& text, const Letterbox& box) {
  if (!text.font || text.glyphs.empty()) return;
  Atlas& atlas = AtlasFor(text.font, text.size * box.scale);
  SDL_Color color = ToSdl(text.color);
  for (const engine::PlacedGlyph& g : text.glyphs) {
    const Glyph& glyph = GlyphFor(atlas, g.cp);
    if (glyph.page < 0) continue;
    // The pen lands on a whole output pixel, so each glyph is drawn texel for pixel.
    engine::Vec2 pen = box.ToOutput({text.origin.x + g.x, text.origin.y + g.baseline});
    float x0 = std::round(pen.x) + static_cast<float>(glyph.left);
    float y0 = std::round(pen.y) - static_cast<float>(glyph.top);
    float x1 = x0 + static_cast<float>(glyph.rect.w), y1 = y0 + static_cast<float>(glyph.rect.h);
    const Atlas::Page& page = atlas.pages[glyph.page];
    if (strategy_ == Strategy::kBlits) {
      Flush();
      SDL_SetTextureColorMod(page.texture, color.r, color.g, color.b);
      SDL_SetTextureAlphaMod(page.texture, color.a);
      SDL_Rect to{static_cast<int>(x0), static_cast<int>(y0), glyph.rect.w, glyph.rect.h};
      SDL_RenderCopy(renderer_, page.texture, &glyph.rect, &to);
      // Triangles take their colour from the vertices alone.
      SDL_SetTextureColorMod(page.texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(page.texture, 255);
      ++stats_.blits;
      ++stats_.quads;
      continue;
    }
    float size = static_cast<float>(page.size);
    // The software renderer maps a texture span onto the pixels as if it were one texel shorter
    // (its last texel is the span's end), which would squeeze a glyph by a column. Handing it a
    // span one texel longer (into the padding) makes it sample texel for pixel; the quarter
    // texel keeps the conversion to whole texels from rounding down. (Pictures are drawn
    // scaled, where a texel's drift does not show.)
    float extra = software_ ? 1.25f : 0, start = software_ ? 0.25f : 0;
    float u0 = (static_cast<float>(glyph.rect.x) + start) / size;
    float v0 = (static_cast<float>(glyph.rect.y) + start) / size;
    float u1 = (static_cast<float>(glyph.rect.x + glyph.rect.w) + extra) / size;
    float v1 = (static_cast<float>(glyph.rect.y + glyph.rect.h) + extra) / size;
    const SDL_FPoint corners[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    Emit(page.texture, corners, uv, color);
  }
}

void Renderer::DropUnused() {
  // Sized copies come and go with animations (a cell growing in passes through many sizes).
  for (auto& [name, picture] : textures_) {
    for (auto it = picture->sized.begin(); it != picture->sized.end();) {
      if (frame_ - it->second.lastUsed > kSizedIdleFrames) {
        SDL_DestroyTexture(it->second.texture);
        it = picture->sized.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto it = atlases_.begin(); it != atlases_.end();) {
    if (frame_ - it->second->lastUsed > kAtlasIdleFrames) {
      for (auto& page : it->second->pages) SDL_DestroyTexture(page.texture);
      stats_.atlasPages -= it->second->pages.size();
      --stats_.atlases;
      it = atlases_.erase(it);
    } else {
      ++it;
    }
  }
}

void Renderer::Draw(const engine::DrawList& list, const Letterbox& box) {
  ++frame_;
  ++stats_.frames;
  stats_.geometryCalls = 0;
  stats_.blits = 0;
  stats_.quads = 0;

  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // The bars around the game are a darker shade of its background, so its edges stay visible.
  engine::Color bars{list.clear.r * 0.5f, list.clear.g * 0.5f, list.clear.b * 0.5f, 1};
  SDL_Color c = ToSdl(bars);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_);

  int x0 = static_cast<int>(std::lround(box.offsetX));
  int y0 = static_cast<int>(std::lround(box.offsetY));
  int x1 =
      static_cast<int>(std::lround(box.offsetX + static_cast<float>(box.gameWidth) * box.scale));
  int y1 =
      static_cast<int>(std::lround(box.offsetY + static_cast<float>(box.gameHeight) * box.scale));
  SDL_Rect view{x0, y0, x1 - x0, y1 - y0};
  c = ToSdl(list.clear);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderFillRect(renderer_, &view);
  SDL_RenderSetClipRect(renderer_, &view);

  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  batchTexture_ = nullptr;
  for (const engine::DrawCommand& command : list.commands) {
    if (auto* quad = std::get_if<engine::DrawQuad>(&command))
      DrawQuad(*quad, box);
    else
      DrawText(std::get<engine::DrawText>(command), box);
  }
  Flush();
  SDL_RenderSetClipRect(renderer_, nullptr);
  DropUnused();
}

}  // namespace quorila::sdl
