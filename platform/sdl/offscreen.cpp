#include "platform/sdl/offscreen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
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
  Open(width, height, *impl_->own, blitUpright);
}

OffscreenRenderer::OffscreenRenderer(int width, int height, engine::DrawAssets& assets,
                                     bool blitUpright)
    : impl_(std::make_unique<Impl>()) {
  Open(width, height, assets, blitUpright);
}

void OffscreenRenderer::Open(int width, int height, engine::DrawAssets& assets, bool blitUpright) {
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
      blitUpright ? Renderer::Strategy::kBlits : Renderer::Strategy::kBatches);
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
  impl_->drawing->Draw(list, FitLetterbox(impl_->surface->w, impl_->surface->h, list.screenWidth,
                                          list.screenHeight));
  // The software renderer queues commands; reading the surface needs them done.
  SDL_RenderFlush(impl_->renderer);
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

// Written aside and renamed, so that whoever watches for the file never reads half of it. `row`
// fills one row of width * channels bytes for each y from the top, straight into the encoder.
template <typename RowFn>
bool WritePng(int width, int height, int channels, const std::string& path, std::string* error,
              RowFn row) {
  const std::string aside = path + ".part";
  bool written = false;
  if (width > 0 && height > 0) {
    PngRowWriter png;
    written = png.Open(aside, width, height, channels);
    std::vector<uint8_t> line(static_cast<size_t>(width) * channels);
    for (int y = 0; y < height && written; ++y) {
      row(y, line.data());
      written = png.WriteRow(line.data());
    }
    written = png.Finish() && written;
    if (!written) std::remove(aside.c_str());
  }
  if (written && std::rename(aside.c_str(), path.c_str()) != 0) {
    std::remove(aside.c_str());
    written = false;
  }
  if (!written) *error = "quorila: cannot write " + path;
  return written;
}

}  // namespace

bool SavePng(const engine::Bitmap& bitmap, const std::string& path, std::string* error) {
  bool opaque = true;
  for (size_t i = 3; i < bitmap.rgba.size() && opaque; i += 4) opaque = bitmap.rgba[i] == 255;
  // Screenshots are opaque: without the alpha channel the file is a quarter smaller.
  const int channels = opaque ? 3 : 4;
  const size_t rowPixels = static_cast<size_t>(std::max(bitmap.width, 0));
  return WritePng(bitmap.width, bitmap.height, channels, path, error, [&](int y, uint8_t* q) {
    const uint8_t* p = bitmap.rgba.data() + static_cast<size_t>(y) * rowPixels * 4;
    for (size_t x = 0; x < rowPixels; ++x, p += 4, q += channels)
      std::memcpy(q, p, static_cast<size_t>(channels));
  });
}

bool OffscreenRenderer::SavePngAndClose(const std::string& path, std::string* error) {
  if (!ok()) {
    *error = impl_->error.empty() ? "quorila: cannot write " + path : impl_->error;
    return false;
  }
  impl_->drawing.reset();
  SDL_DestroyRenderer(impl_->renderer);
  impl_->renderer = nullptr;
  SDL_Surface* s = impl_->surface;
  SDL_LockSurface(s);
  bool written = WritePng(s->w, s->h, 3, path, error, [s](int y, uint8_t* q) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                      static_cast<size_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x, q += 3) {
      Uint32 p = row[x];
      q[0] = static_cast<uint8_t>(p >> 16);
      q[1] = static_cast<uint8_t>(p >> 8);
      q[2] = static_cast<uint8_t>(p);
    }
  });
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  impl_->surface = nullptr;
  return written;
}

bool SaveScreenshot(const engine::DrawList& list, engine::DrawAssets& assets,
                    const std::string& path, std::string* error) {
  OffscreenRenderer offscreen(list.screenWidth, list.screenHeight, assets);
  if (!offscreen.ok()) {
    *error = offscreen.error();
    return false;
  }
  offscreen.Draw(list);
  return offscreen.SavePngAndClose(path, error);
}

bool SaveScreenshot(const engine::Player& player, const std::string& path, std::string* error) {
  engine::DrawAssets assets(player.pictures());
  return SaveScreenshot(player.BuildDrawList(), assets, path, error);
}

}  // namespace quorila::sdl
