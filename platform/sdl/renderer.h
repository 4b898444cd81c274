// Turns the engine's draw list into pixels on any SDL_Renderer: the window's or an offscreen
// software one. The preparation is the engine's (engine/prepared_pictures.h, glyph_atlas.h):
// this only uploads what it draws with and draws it.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/drawlist.h"
#include "engine/prepared_pictures.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/render_stats.h"

namespace quorila::sdl {

class Renderer {
 public:
  // How quads reach the renderer. A GPU renderer wants few calls: consecutive quads of one
  // texture go out as one batch of triangles. SDL's software renderer fills triangles texel by
  // texel through a generic path, but copies and fills upright rectangles with fast blitters;
  // with kBlits every upright quad is drawn so, scaled from the smallest prepared level at
  // least its size, and only turned quads are drawn as triangles.
  enum class Strategy { kBatches, kBlits };

  // `assets` may be shared with other renderers (the window's and a screenshot's); it must
  // outlive this one.
  Renderer(SDL_Renderer* renderer, engine::DrawAssets& assets, Strategy strategy);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears the whole output and draws the list into the letterbox. Text is rasterized at the
  // letterbox scale, so it stays sharp at any window size.
  void Draw(const engine::DrawList& list, const Letterbox& box);

  const RenderStats& stats() const { return stats_; }

 private:
  struct Picture {
    const engine::PreparedPicture* prepared = nullptr;
    std::vector<SDL_Texture*> levels;  // uploaded when first drawn with
  };
  struct Page {
    SDL_Texture* texture = nullptr;
    uint64_t generation = 0;
    int width = 0, height = 0;
  };

  Picture& PictureFor(const std::string& name);
  SDL_Texture* LevelTexture(Picture& picture, size_t level);
  // Rasterizes every glyph the list needs and brings the page textures up to date, before
  // anything is drawn from them.
  void PrepareText(const engine::DrawList& list, float scale);
  void SyncPages();
  // Counts the sizes and colours each picture is blitted at in the list and holds a tinted copy
  // of each drawn repeatedly; copies the list no longer draws so are given back.
  void PrepareSizedCopies(const engine::DrawList& list, const Letterbox& box);
  // Draws an upright quad as a fill or a blit; false when the quad is turned.
  bool Blit(Picture* picture, const SDL_FPoint corners[4], SDL_Color color);
  void DrawQuad(const engine::DrawQuad& quad, const Letterbox& box);
  void DrawText(const engine::DrawText& text, const Letterbox& box);
  // Appends a quad to the batch, flushing first when it needs another texture or blending.
  void Emit(SDL_Texture* texture, bool opaque, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
            SDL_Color color);
  void Flush();
  void Clear(const engine::DrawList& list, const Letterbox& box, SDL_Rect& view);

  SDL_Renderer* renderer_;
  engine::DrawAssets& assets_;
  std::map<std::string, Picture, std::less<>> pictures_;
  std::vector<Page> pages_;
  struct SizedCopy {
    SDL_Texture* texture = nullptr;
    int uses = 0;  // blits at this size in the list being drawn
  };
  // By picture, width, height and colour (RGBA packed).
  std::map<std::tuple<const Picture*, int, int, Uint32>, SizedCopy> sized_;
  SDL_Texture* batchTexture_ = nullptr;
  bool batchOpaque_ = false;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  Strategy strategy_;
  bool software_ = false;
  RenderStats stats_;
};

}  // namespace quorila::sdl
