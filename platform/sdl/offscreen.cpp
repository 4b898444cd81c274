#include "platform/sdl/offscreen.h"

#include <SDL.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>
#include <vector>

#include "platform/sdl/letterbox.h"
#include "platform/sdl/renderer.h"

namespace quorila::sdl {

struct OffscreenRenderer::Impl {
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
      impl_->renderer, pictures,
      blitUpright ? Renderer::Strategy::kBlits : Renderer::Strategy::kBatches);
}

OffscreenRenderer::~OffscreenRenderer() = default;

bool OffscreenRenderer::ok() const {
  return impl_->drawing != nullptr;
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
  SDL_Surface* s = impl_->surface;
  b.width = s->w;
  b.height = s->h;
  b.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                      static_cast<size_t>(y) * s->pitch);
    uint8_t* out = &b.rgba[static_cast<size_t>(y) * s->w * 4];
    for (int x = 0; x < s->w; ++x) {
      Uint32 p = row[x];
      out[x * 4 + 0] = static_cast<uint8_t>(p >> 16);
      out[x * 4 + 1] = static_cast<uint8_t>(p >> 8);
      out[x * 4 + 2] = static_cast<uint8_t>(p);
      // The frame is opaque; blending only rounds the surface's own alpha a little below.
      out[x * 4 + 3] = 255;
    }
  }
  SDL_UnlockSurface(s);
  return b;
}

const RenderStats& OffscreenRenderer::stats() const {
  return ok() ? impl_->drawing->stats() : impl_->none;
}

bool SavePng(const engine::Bitmap& bitmap, const std::string& path, std::string* error) {
  // Written aside and renamed, so that whoever watches for the file never reads half of it.
  const std::string aside = path + ".part";
  bool written = false;
  if (bitmap.width > 0 && bitmap.height > 0) {
    bool opaque = true;
    for (size_t i = 3; i < bitmap.rgba.size() && opaque; i += 4) opaque = bitmap.rgba[i] == 255;
    if (opaque) {
      // Screenshots are opaque: without the alpha channel the file is a quarter smaller.
      std::vector<uint8_t> rgb;
      rgb.reserve(bitmap.rgba.size() / 4 * 3);
      for (size_t i = 0; i < bitmap.rgba.size(); i += 4)
        rgb.insert(rgb.end(), bitmap.rgba.begin() + static_cast<long>(i),
                   bitmap.rgba.begin() + static_cast<long>(i) + 3);
      written = stbi_write_png(aside.c_str(), bitmap.width, bitmap.height, 3, rgb.data(),
                               bitmap.width * 3) != 0;
    } else {
      written = stbi_write_png(aside.c_str(), bitmap.width, bitmap.height, 4, bitmap.rgba.data(),
                               bitmap.width * 4) != 0;
    }
  }
  if (written && std::rename(aside.c_str(), path.c_str()) != 0) {
    std::remove(aside.c_str());
    written = false;
  }
  if (!written) *error = "quorila: cannot write " + path;
  return written;
}

bool SaveScreenshot(const engine::Player& player, const std::string& path, std::string* error) {
  OffscreenRenderer offscreen(player.screenWidth(), player.screenHeight(), player.pictures());
  if (!offscreen.ok()) {
    *error = offscreen.error();
    return false;
  }
  offscreen.Draw(player.BuildDrawList());
  return SavePng(offscreen.Read(), path, error);
}

}  // namespace quorila::sdl
