#include "platform/sdl/window.h"

#include <SDL.h>

#include <cmath>
#include <iostream>
#include <optional>

#include "platform/sdl/letterbox.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/renderer.h"

namespace quorila::sdl {

namespace {

constexpr float kLongestFrame = 0.1f;

class SdlUrlOpener : public engine::UrlOpener {
 public:
  void Open(const std::string& url) override {
    if (SDL_OpenURL(url.c_str()) != 0)
      std::cerr << "quorila: cannot open " << url << ": " << SDL_GetError() << '\n';
  }
};

}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<engine::DrawAssets> assets;
  std::unique_ptr<Renderer> drawing;
  // What the window shows now; a frame that would draw the same is not drawn.
  engine::DrawList shown;
  bool stale = true;  // exposed, resized or restored since: draw whatever the list
  Uint64 lastTick = 0;     // when the last frame, drawn or not, was done
  bool lastDrawn = false;  // whether that frame was drawn
  long drawn = 0, skipped = 0;
  int gameWidth = 0, gameHeight = 0;
  bool minimised = false;
  bool paused = false;  // what the game was last told
  std::optional<SDL_FingerID> finger;
  Uint64 lastFrame = 0;
  // Frame pacing for when vsync does not hold the frames back (some drivers, Xvfb).
  Uint64 frequency = SDL_GetPerformanceFrequency();
  double refreshInterval = 1.0 / 60;
  Uint64 lastPresent = 0;
  int quickPresents = 0, presents = 0;
  bool pace = false;
  double lastWait = 0;

  ~Impl() {
    drawing.reset();
    assets.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  Letterbox Box() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return FitLetterbox(w, h, gameWidth, gameHeight);
  }

  // Window coordinates (points, which are not pixels on high-DPI displays) to game pixels.
  engine::Vec2 PointToGame(const Letterbox& box, float x, float y) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    return box.ToGame(x * static_cast<float>(ow) / static_cast<float>(std::max(ww, 1)),
                      y * static_cast<float>(oh) / static_cast<float>(std::max(wh, 1)));
  }

  void SetPaused(engine::Player& player, bool on) {
    if (paused == on) return;
    paused = on;
    player.SetApplicationPaused(on);
  }

  double Seconds(Uint64 ticks) const {
    return static_cast<double>(ticks) / static_cast<double>(frequency);
  }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const std::string& title, int gameWidth, int gameHeight,
                                     std::string* error) {
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
  // Touches are read as touches; the mouse events SDL would make up from them are not wanted.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *error = std::string("quorila: cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  Impl& impl = *w->impl_;
  impl.gameWidth = gameWidth;
  impl.gameHeight = gameHeight;

  SDL_Rect usable{0, 0, 1280, 800};
  SDL_GetDisplayUsableBounds(0, &usable);
  Size size = FitWindow(usable.w, usable.h, gameWidth, gameHeight);
  impl.window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                       size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl.window) {
    *error = std::string("quorila: cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(impl.window, 90, 90);
  impl.renderer =
      SDL_CreateRenderer(impl.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!impl.renderer) impl.renderer = SDL_CreateRenderer(impl.window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl.renderer) {
    *error = std::string("quorila: cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(impl.window, &mode) == 0 && mode.refresh_rate > 0)
    impl.refreshInterval = 1.0 / mode.refresh_rate;
  return w;
}

WindowEvents Window::Poll(engine::Player& player) {
  Impl& impl = *impl_;
  WindowEvents out;
  Letterbox box = impl.Box();
  engine::Input& input = player.input();
  SDL_Event e;
  // A minimised window has nothing to draw: wait for the next event instead of spinning.
  bool have = impl.minimised ? SDL_WaitEventTimeout(&e, 100) != 0 : SDL_PollEvent(&e) != 0;
  for (; have; have = SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        out.quit = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            impl.minimised = true;
            impl.SetPaused(player, true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            impl.minimised = false;
            impl.stale = true;
            impl.SetPaused(player, false);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            box = impl.Box();
            impl.stale = true;
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            impl.stale = true;
            break;
          default:
            break;
        }
        break;
      case SDL_APP_DIDENTERBACKGROUND:
        impl.SetPaused(player, true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        impl.SetPaused(player, false);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input.FeedMouseButton(e.type == SDL_MOUSEBUTTONDOWN,
                                impl.PointToGame(box, static_cast<float>(e.button.x),
                                                 static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          input.FeedMouseMove(impl.PointToGame(box, static_cast<float>(e.motion.x),
                                               static_cast<float>(e.motion.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // The game follows one finger: the first one down, until it lifts.
        if (e.type == SDL_FINGERDOWN && !impl.finger) impl.finger = e.tfinger.fingerId;
        if (!impl.finger || *impl.finger != e.tfinger.fingerId) break;
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(impl.renderer, &ow, &oh);
        engine::Vec2 at =
            box.ToGame(e.tfinger.x * static_cast<float>(ow), e.tfinger.y * static_cast<float>(oh));
        engine::TouchPhase phase = e.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                            : engine::TouchPhase::Moved;
        input.FeedTouch(phase, at);
        if (e.type == SDL_FINGERUP) impl.finger.reset();
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
          input.FeedBack();
        else if (e.key.keysym.sym == SDLK_F12)
          out.screenshot = true;
        break;
      default:
        break;
    }
  }
  return out;
}

float Window::NextFrameTime() {
  Uint64 now = SDL_GetPerformanceCounter();
  Uint64 last = impl_->lastFrame;
  impl_->lastFrame = now;
  if (last == 0) return 1.0f / 60;
  return std::min(static_cast<float>(impl_->Seconds(now - last)), kLongestFrame);
}

void Window::Present(const engine::DrawList& list, const engine::Pictures& pictures) {
  Impl& impl = *impl_;
  if (!impl.stale && list == impl.shown) {
    // Nothing moved: the window keeps showing the last frame, and the loop waits out the
    // refresh interval so that the game's logic still runs once a refresh, no more.
    ++impl.skipped;
    Uint64 before = SDL_GetPerformanceCounter();
    // On a schedule of whole refreshes from the last one, so that rounding the sleep to whole
    // milliseconds does not drift the rate.
    Uint64 interval =
        static_cast<Uint64>(impl.refreshInterval * static_cast<double>(impl.frequency));
    Uint64 next = impl.lastTick + interval;
    if (impl.lastTick == 0 || next + interval < before) next = before;
    if (next > before)
      SDL_Delay(static_cast<Uint32>(std::lround(impl.Seconds(next - before) * 1000)));
    impl.lastTick = next;
    impl.lastDrawn = false;
    impl.lastWait = impl.Seconds(SDL_GetPerformanceCounter() - before);
    return;
  }
  Draw(list, pictures);
  impl.shown = list;
  impl.stale = false;
  ++impl.drawn;
}

void Window::Draw(const engine::DrawList& list, const engine::Pictures& pictures) {
  Impl& impl = *impl_;
  if (!impl.drawing) {
    SDL_RendererInfo info;
    bool software =
        SDL_GetRendererInfo(impl.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    impl.assets = std::make_unique<engine::DrawAssets>(pictures);
    impl.drawing = std::make_unique<Renderer>(
        impl.renderer, *impl.assets,
        software ? Renderer::Strategy::kBlits : Renderer::Strategy::kBatches);
  }
  impl.drawing->Draw(list, impl.Box());
  SDL_RenderPresent(impl.renderer);
  Uint64 now = SDL_GetPerformanceCounter();
  Uint64 before = now;

  // When presenting comes back well before a refresh could have passed, vsync is not pacing
  // us; then wait out the rest of the refresh interval ourselves rather than spin the CPU. Only
  // two frames drawn in a row tell: a frame not drawn waited on its own.
  if (impl.lastPresent != 0 && !impl.pace && impl.lastDrawn) {
    ++impl.presents;
    if (impl.Seconds(now - impl.lastPresent) < impl.refreshInterval * 0.5) ++impl.quickPresents;
    if (impl.presents == 30) {
      impl.pace = impl.quickPresents > 20;
      impl.presents = impl.quickPresents = 0;
    }
  }
  if (impl.pace && impl.lastTick != 0) {
    double target = impl.refreshInterval;
    double elapsed = impl.Seconds(now - impl.lastTick);
    if (elapsed < target) {
      double rest = target - elapsed;
      if (rest > 0.002) SDL_Delay(static_cast<Uint32>((rest - 0.001) * 1000));
      while (impl.Seconds(SDL_GetPerformanceCounter() - impl.lastTick) < target) {
      }
      now = SDL_GetPerformanceCounter();
    }
  }
  impl.lastWait = impl.Seconds(now - before);
  impl.lastPresent = now;
  impl.lastTick = now;
  impl.lastDrawn = true;
}

bool Window::SaveScreenshot(const engine::DrawList& list, const engine::Pictures& pictures,
                            const std::string& path, std::string* error) {
  Impl& impl = *impl_;
  if (!impl.assets) impl.assets = std::make_unique<engine::DrawAssets>(pictures);
  return sdl::SaveScreenshot(list, *impl.assets, path, error);
}

long Window::framesDrawn() const {
  return impl_->drawn;
}

long Window::framesSkipped() const {
  return impl_->skipped;
}

void Window::Minimise() {
  SDL_MinimizeWindow(impl_->window);
}

bool Window::minimised() const {
  return impl_->minimised;
}

double Window::lastWait() const {
  return impl_->lastWait;
}

std::string Window::rendererName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(impl_->renderer, &info) != 0) return "";
  return info.name;
}

std::unique_ptr<engine::UrlOpener> MakeUrlOpener() {
  return std::make_unique<SdlUrlOpener>();
}

std::string PrefFolder(const std::string& organisation, const std::string& application) {
  char* path = SDL_GetPrefPath(organisation.c_str(), application.c_str());
  if (!path) return "";
  std::string folder = path;
  SDL_free(path);
  return folder;
}

}  // namespace quorila::sdl
