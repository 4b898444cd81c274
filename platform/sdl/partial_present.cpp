#include "platform/sdl/partial_present.h"

// After every other header: Xlib's macros (None, Bool, Status) would reach into them.
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <string_view>

namespace quorila::sdl {

namespace {

// GLX's functions and Xlib's are found at run time, as SDL finds them: the game links neither
// GL nor X11 itself.
using QueryExtensionsString = const char* (*)(Display*, int screen);
using GetCurrentDrawable = XID (*)();
using CopySubBuffer = void (*)(Display*, XID drawable, int x, int y, int width, int height);
using GetGeometry = Status (*)(Display*, XID drawable, XID* root, int* x, int* y, unsigned* width,
                               unsigned* height, unsigned* border, unsigned* depth);

template <typename Function>
Function GlxFunction(const char* name) {
  return reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
}

// Extension names are separated by spaces; a longer name that starts with `name` is another.
bool HasExtension(std::string_view list, std::string_view name) {
  while (!list.empty()) {
    const size_t end = std::min(list.find(' '), list.size());
    if (list.substr(0, end) == name) return true;
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return false;
}

class GlxCopySubBuffer final : public PartialPresent {
 public:
  GlxCopySubBuffer(SDL_Renderer* renderer, Display* display, XID window, CopySubBuffer copy,
                   GetGeometry geometry)
      : renderer_(renderer), display_(display), window_(window), copy_(copy), geometry_(geometry) {}

  bool Fits(int outputWidth, int outputHeight) override {
    // Mesa takes the rows of a part from the bottom of the window as it last found it: a part
    // placed by another height lies outside the back buffer, which the X server refuses with
    // an error that ends the program.
    XID root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    return geometry_(display_, window_, &root, &x, &y, &width, &height, &border, &depth) &&
           static_cast<int>(width) == outputWidth && static_cast<int>(height) == outputHeight;
  }

  void Show(const engine::PixelRect& part, int outputHeight) override {
    if (part.empty()) return;
    // SDL queues its drawing: the copy must find it done. GL counts rows from the bottom.
    SDL_RenderFlush(renderer_);
    copy_(display_, window_, part.x, outputHeight - part.y - part.height, part.width, part.height);
  }

 private:
  SDL_Renderer* renderer_;
  Display* display_;
  XID window_;
  CopySubBuffer copy_;
  GetGeometry geometry_;
};

}  // namespace

std::unique_ptr<PartialPresent> PartialPresent::Find(SDL_Window* window, SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 ||
      !std::string_view(info.name).starts_with("opengl"))
    return nullptr;
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return nullptr;
  // SDL has loaded Xlib to open the window; this only finds it.
  static void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  const auto geometry = xlib ? reinterpret_cast<GetGeometry>(dlsym(xlib, "XGetGeometry")) : nullptr;
  const auto query = GlxFunction<QueryExtensionsString>("glXQueryExtensionsString");
  const auto current = GlxFunction<GetCurrentDrawable>("glXGetCurrentDrawable");
  const auto copy = GlxFunction<CopySubBuffer>("glXCopySubBufferMESA");
  if (!geometry || !query || !current || !copy) return nullptr;
  // The renderer's context must draw through GLX into this very window: SDL may draw OpenGL ES
  // through EGL instead, where no GLX drawable is current.
  Display* display = wm.info.x11.display;
  if (current() != wm.info.x11.window) return nullptr;
  const char* extensions = query(display, DefaultScreen(display));
  if (!extensions || !HasExtension(extensions, "GLX_MESA_copy_sub_buffer")) return nullptr;
  return std::make_unique<GlxCopySubBuffer>(renderer, display, wm.info.x11.window, copy, geometry);
}

}  // namespace quorila::sdl
