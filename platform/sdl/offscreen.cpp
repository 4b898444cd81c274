#include "platform/sdl/offscreen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/sdl/letterbox.h"
#include "platform/sdl/png_writer.h"
#include "platform/sdl/renderer.h"

namespace quorila::sdl {

struct OffscreenRenderer::Impl {
  std::unique_ptr<engine::DrawAssets> own;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<Renderer> drawing;
  std::string error;
  RenderStats none;
  engine::Bitmap shown;  // what Present has put on the display

  ~Impl() {
    drawing.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

OffscreenRenderer::OffscreenRenderer(int width, int height, const engine::Pictures& pictures,
                                     bool blitUpright)
    : impl_(std::make_unique<Impl>()) {
  impl_->own = std::make_unique<engine::DrawAssets>(pictures);
  Open(width, height, *impl_->own, blitUpright, false);
}

OffscreenRenderer::OffscreenRenderer(int width, int height, engine::DrawAssets& assets,
                                     bool blitUpright, bool retained)
    : impl_(std::make_unique<Impl>()) {
  Open(width, height, assets, blitUpright, retained);
}

void OffscreenRenderer::Open(int width, int height, engine::DrawAssets& assets, bool blitUpright,
                             bool retained) {
  impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!impl_->surface) {
    impl_->error = std::string("quorila: cannot make a drawing surface: ") + SDL_GetError();
    return;
  }
  impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
  if (!impl_->renderer) {
    impl_->error = std::string("quorila: cannot draw offscreen: ") + SDL_GetError();
    return;
  }
  impl_->drawing = std::make_unique<Renderer>(
      impl_->renderer, assets,
      blitUpright ? Renderer::Strategy::kBlits : Renderer::Strategy::kBatches, retained);
}

OffscreenRenderer::~OffscreenRenderer() = default;

bool OffscreenRenderer::ok() const {
  return impl_->drawing != nullptr && impl_->surface != nullptr;
}

const std::string& OffscreenRenderer::error() const {
  return impl_->error;
}

void OffscreenRenderer::Draw(const engine::DrawList& list) {
  if (!ok()) return;
  // The surface keeps its pixels as a window that shows only what changed does: a retained
  // frame puts just the part it changed on it.
  Renderer& drawing = *impl_->drawing;
  drawing.CopyOut(drawing.Draw(list, FitLetterbox(impl_->surface->w, impl_->surface->h,
                                                  list.screenWidth, list.screenHeight)));
  // The software renderer queues commands; reading the surface needs them done.
  SDL_RenderFlush(impl_->renderer);
}

void OffscreenRenderer::Present(const engine::DrawList& list, long partLimit) {
  if (!ok()) return;
  Impl& impl = *impl_;
  const int w = impl.surface->w, h = impl.surface->h;
  Renderer& drawing = *impl.drawing;
  std::optional<engine::PixelRect> part =
      drawing.Update(list, FitLetterbox(w, h, list.screenWidth, list.screenHeight), partLimit);
  if (!part) {
    drawing.CopyOut({0, 0, w, h});
    part = engine::PixelRect{0, 0, w, h};
  }
  SDL_RenderFlush(impl.renderer);
  const engine::Bitmap back = Read();
  // A display that has shown nothing yet shows what no frame draws.
  if (impl.shown.rgba.size() != back.rgba.size()) impl.shown = engine::Bitmap{w, h, {}};
  impl.shown.rgba.resize(back.rgba.size(), 0x80);
  for (int y = part->y; y < part->y + part->height; ++y) {
    const size_t from = (static_cast<size_t>(y) * w + part->x) * 4;
    std::copy_n(back.rgba.begin() + static_cast<std::ptrdiff_t>(from), part->width * 4,
                impl.shown.rgba.begin() + static_cast<std::ptrdiff_t>(from));
  }
  SDL_FillRect(impl.surface, nullptr, SDL_MapRGB(impl.surface->format, 255, 0, 255));
}

const engine::Bitmap& OffscreenRenderer::Shown() const {
  return impl_->shown;
}

engine::Bitmap OffscreenRenderer::Read() const {
  engine::Bitmap b;
  if (!ok()) return b;
  b.width = impl_->surface->w;
  b.height = impl_->surface->h;
  b.rgba = ReadPixels(4);
  return b;
}

std::vector<uint8_t> OffscreenRenderer::ReadPixels(int channels) const {
  SDL_Surface* s = impl_->surface;
  std::vector<uint8_t> out(static_cast<size_t>(s->w) * s->h * channels);
  SDL_LockSurface(s);
  uint8_t* q = out.data();
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                      static_cast<size_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x, q += channels) {
      Uint32 p = row[x];
      q[0] = static_cast<uint8_t>(p >> 16);
      q[1] = static_cast<uint8_t>(p >> 8);
      q[2] = static_cast<uint8_t>(p);
      // The frame is opaque; blending only rounds the surface's own alpha a little below.
      if (channels == 4) q[3] = 255;
    }
  }
  SDL_UnlockSurface(s);
  return out;
}

const RenderStats& OffscreenRenderer::stats() const {
  return ok() ? impl_->drawing->stats() : impl_->none;
}

namespace {

// Rows of a screen this many at a time: a strip of a full-HD-wide screen is a megabyte, where
// the whole of a tall one is eight or more.
constexpr int kStripRows = 240;

// A PNG written aside and renamed, so that whoever watches for the file never reads half of it.
class PngFile {
 public:
  PngFile(const std::string& path, int width, int height, int channels)
      : path_(path),
        aside_(path + ".part"),
        line_(static_cast<size_t>(std::max(width, 0)) * channels) {
    ok_ = width > 0 && height > 0 && png_.Open(aside_, width, height, channels);
  }
  // The next row, filled by `fill` from its first byte.
  template <typename Fill>
  void Row(Fill fill) {
    if (!ok_) return;
    fill(line_.data());
    ok_ = png_.WriteRow(line_.data());
  }
  bool Close(std::string* error) {
    bool written = png_.Finish() && ok_;
    if (written && std::rename(aside_.c_str(), path_.c_str()) != 0) written = false;
    if (!written) {
      std::remove(aside_.c_str());
      *error = "quorila: cannot write " + path_;
    }
    return written;
  }

 private:
  std::string path_, aside_;
  std::vector<uint8_t> line_;
  PngRowWriter png_;
  bool ok_ = false;
};

// Row y of an ARGB surface as RGB.
void SurfaceRowToRgb(const SDL_Surface* s, int y, uint8_t* q) {
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                    static_cast<size_t>(y) * s->pitch);
  for (int x = 0; x < s->w; ++x, q += 3) {
    Uint32 p = row[x];
    q[0] = static_cast<uint8_t>(p >> 16);
    q[1] = static_cast<uint8_t>(p >> 8);
    q[2] = static_cast<uint8_t>(p);
  }
}

}  // namespace

bool SavePng(const engine::Bitmap& bitmap, const std::string& path, std::string* error) {
  bool opaque = true;
  for (size_t i = 3; i < bitmap.rgba.size() && opaque; i += 4) opaque = bitmap.rgba[i] == 255;
  // Screenshots are opaque: without the alpha channel the file is a quarter smaller.
  const int channels = opaque ? 3 : 4;
  const size_t rowPixels = static_cast<size_t>(std::max(bitmap.width, 0));
  PngFile png(path, bitmap.width, bitmap.height, channels);
  for (int y = 0; y < bitmap.height; ++y)
    png.Row([&](uint8_t* q) {
      const uint8_t* p = bitmap.rgba.data() + static_cast<size_t>(y) * rowPixels * 4;
      for (size_t x = 0; x < rowPixels; ++x, p += 4, q += channels)
        std::memcpy(q, p, static_cast<size_t>(channels));
    });
  return png.Close(error);
}

bool OffscreenRenderer::SavePngInStrips(const engine::DrawList& list, const std::string& path,
                                        std::string* error) {
  if (!ok()) {
    *error = impl_->error.empty() ? "quorila: cannot write " + path : impl_->error;
    return false;
  }
  SDL_Surface* s = impl_->surface;
  PngFile png(path, list.screenWidth, list.screenHeight, 3);
  // Each strip is the screen at its own size moved up by the rows already written; the clip
  // leaves all but the strip's own drawing out early.
  Letterbox box{1, 0, 0, list.screenWidth, list.screenHeight};
  for (int top = 0; top < list.screenHeight; top += s->h) {
    box.offsetY = static_cast<float>(-top);
    impl_->drawing->Draw(list, box);
    SDL_RenderFlush(impl_->renderer);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h && top + y < list.screenHeight; ++y)
      png.Row([&](uint8_t* q) { SurfaceRowToRgb(s, y, q); });
    SDL_UnlockSurface(s);
  }
  return png.Close(error);
}

bool SaveScreenshot(const engine::DrawList& list, engine::DrawAssets& assets,
                    const std::string& path, std::string* error) {
  if (list.screenWidth <= 0 || list.screenHeight <= 0) {
    *error = "quorila: cannot write " + path;
    return false;
  }
  OffscreenRenderer offscreen(list.screenWidth, std::min(list.screenHeight, kStripRows), assets);
  if (!offscreen.ok()) {
    *error = offscreen.error();
    return false;
  }
  return offscreen.SavePngInStrips(list, path, error);
}

bool SaveScreenshot(const engine::Player& player, const std::string& path, std::string* error) {
  engine::DrawAssets assets(player.pictures());
  return SaveScreenshot(player.BuildDrawList(), assets, path, error);
}

}  // namespace quorila::sdl
