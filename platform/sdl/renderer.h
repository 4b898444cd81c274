// Turns the engine's draw list into pixels on any SDL_Renderer: the window's or an offscreen
// software one. The preparation and the plan of the frame are the engine's
// (engine/render_plan.h): this only uploads what the plan draws with and submits it.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/drawlist.h"
#include "engine/prepared_pictures.h"
#include "engine/render_plan.h"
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
  // outlive this one. A `retained` renderer keeps the frame it drew in a texture of its own and
  // draws again only where the next frame differs from it (a turning ring, a ticking clock):
  // for a window, whose back buffer is lost at each present.
  Renderer(SDL_Renderer* renderer, engine::DrawAssets& assets, Strategy strategy,
           bool retained = false);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the list into the letterbox, the bars beside it, and returns the part of the output
  // whose pixels may differ from the frame drawn before: all of it when the frame was drawn
  // whole, nothing when no pixel changed. Text is rasterized at the letterbox scale, so it
  // stays sharp at any window size. A renderer that is not retained draws on the output itself;
  // a retained one draws into its frame, for CopyOut to put on the output.
  engine::PixelRect Draw(const engine::DrawList& list, const Letterbox& box);
  // Copies `part` of the retained frame onto the output: all of it for an output whose pixels
  // are lost (a back buffer after a present), the part Draw changed for one that still shows
  // the frame before. Nothing to do for a renderer that is not retained.
  void CopyOut(const engine::PixelRect& part);

  // For a window that can show part of its back buffer. A frame that differs in a small part
  // from the one the window shows is drawn in that part straight onto the back buffer, which
  // through a software GL is one pass over the part instead of two (into the kept frame, then out
  // of it). Nothing else on the back buffer is relied upon: a part is drawn whole, background
  // and all, so the back buffer may have lost its pixels at a present. The kept frame then lags
  // behind what the window shows, and catches up when it is next drawn into.
  //
  // Draws `list` and puts on the output the part that differs from what the window shows, when
  // that is at most `partLimit` pixels, and returns that part for the window to show. A frame
  // that differs in more is drawn into the kept frame only, and nullopt returned: the caller
  // then copies all of it out (CopyOut) and presents it whole. A `partLimit` below zero asks for
  // that always.
  std::optional<engine::PixelRect> Update(const engine::DrawList& list, const Letterbox& box,
                                          long partLimit);

  const RenderStats& stats() const { return stats_; }

 private:
  struct Page {
    SDL_Texture* texture = nullptr;
    uint64_t generation = 0;
    int width = 0, height = 0;
  };

  // The uploaded level of a prepared picture, made when first drawn with; null on failure.
  SDL_Texture* LevelTexture(const engine::PreparedPicture& picture, int level);
  SDL_Texture* TextureOf(const engine::PlanTexture& texture);
  // Brings the page textures up to date with the glyph atlas.
  void SyncPages();
  // Counts the sizes and colours each picture is blitted at in the plan and holds a tinted copy
  // of each drawn repeatedly; copies the plan no longer draws so are given back.
  void PrepareSizedCopies();
  void Blit(SDL_Texture* texture, const engine::PlanQuad& quad);
  void Append(const engine::PlanQuad& quad);
  void Flush(SDL_Texture* texture, bool opaque);
  void Clear();
  // Draws the plan's quads that reach into `clip` (all of them for the whole view).
  void Submit(const engine::PixelRect& clip);
  // The planned frame in `part` of the target: its background, then what reaches into it.
  void DrawPart(const engine::PixelRect& part);
  // Where plan `now` differs from `before`, in output pixels; false when everything must be
  // drawn again.
  static bool Damage(const engine::RenderPlan& before, const engine::RenderPlan& now,
                     engine::PixelRect& damage);
  // Plans the frame (and makes the retained frame, at the output's size).
  void Plan(const engine::DrawList& list, const Letterbox& box);
  // Draws the planned frame into the retained frame, or whole onto the output for a renderer
  // that is not retained; returns the part that changed.
  engine::PixelRect DrawPlanned();
  // The frame's stats, and the glyphs it did not use given back.
  void Finish(const engine::RenderPlan& drawn);

  SDL_Renderer* renderer_;
  engine::DrawAssets& assets_;
  engine::RenderPlan plan_;
  std::map<const engine::PreparedPicture*, std::vector<SDL_Texture*>> levels_;
  std::vector<Page> pages_;
  struct SizedCopy {
    SDL_Texture* texture = nullptr;
    int uses = 0;  // blits at this size in the plan being drawn
  };
  // By picture, width, height and colour (RGBA packed).
  std::map<std::tuple<const engine::PreparedPicture*, int, int, Uint32>, SizedCopy> sized_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  Strategy strategy_;
  bool software_ = false;
  bool retained_ = false;
  SDL_Texture* frame_ = nullptr;  // the retained frame, the output's size
  bool inFrame_ = false;          // it holds the last frame drawn
  engine::RenderPlan drawn_;      // the plan it holds
  // What the window shows (see Update) differs from the kept frame only within `lag_`; it is the
  // plan `shown_` when that is not empty, else the kept frame's.
  engine::PixelRect lag_;
  engine::RenderPlan shown_;
  RenderStats stats_;
};

}  // namespace quorila::sdl
