// Turns the engine's draw list into pixels on any SDL_Renderer: the window's or an offscreen
// software one. Everything that can be prepared once is: pictures become textures (with smaller
// copies for when they are drawn small) on first use, and glyphs are rasterized once per face
// and pixel size into atlas pages.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/drawlist.h"
#include "engine/picture.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/render_stats.h"

namespace quorila::sdl {

class Renderer {
 public:
  // How quads reach the renderer. A GPU renderer wants few calls: consecutive quads of one
  // texture go out as one batch of triangles. SDL's software renderer fills triangles texel by
  // texel through a generic path, but copies and fills upright rectangles with fast blitters;
  // with kBlits every upright quad is drawn so, from a copy of its picture made at its exact
  // size and colour, and only turned quads are drawn as triangles.
  enum class Strategy { kBatches, kBlits };

  Renderer(SDL_Renderer* renderer, const engine::Pictures& pictures, Strategy strategy);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears the whole output and draws the list into the letterbox. Text is rasterized at the
  // letterbox scale, so it stays sharp at any window size.
  void Draw(const engine::DrawList& list, const Letterbox& box);

  const RenderStats& stats() const { return stats_; }

 private:
  struct Picture;
  struct Atlas;
  struct Glyph;

  Picture& PictureFor(const std::string& name);
  // The texture to draw a picture with on a quad of this size in output pixels.
  SDL_Texture* PictureTexture(Picture& picture, float width, float height);
  // A copy made at exactly this size: tinted by `tint` for a blit, or untinted and padded for
  // the software renderer's triangles.
  SDL_Texture* SizedTexture(Picture& picture, int width, int height, std::optional<SDL_Color> tint);
  // Draws an upright quad as a fill or a blit; false when the quad is turned.
  bool Blit(Picture* picture, const SDL_FPoint corners[4], SDL_Color color);
  Atlas& AtlasFor(const engine::Font* font, float pixelSize);
  const Glyph& GlyphFor(Atlas& atlas, char32_t cp);
  void DrawQuad(const engine::DrawQuad& quad, const Letterbox& box);
  void DrawText(const engine::DrawText& text, const Letterbox& box);
  // Appends a quad to the batch, flushing first when it needs another texture.
  void Emit(SDL_Texture* texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
            SDL_Color color);
  void Flush();
  // Gives back atlases and sized pictures that recent frames did not use.
  void DropUnused();

  SDL_Renderer* renderer_;
  const engine::Pictures& pictures_;
  std::map<std::string, std::unique_ptr<Picture>, std::less<>> textures_;
  std::map<std::pair<const engine::Font*, long>, std::unique_ptr<Atlas>> atlases_;
  SDL_Texture* batchTexture_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  long frame_ = 0;
  Strategy strategy_;
  bool software_ = false;
  RenderStats stats_;
};

}  // namespace quorila::sdl
