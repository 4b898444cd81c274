#include "platform/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/sdl/letterbox.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/partial_present.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/window_fullscreen.h"
#include "platform/sdl/window_geometry.h"

namespace quorila::sdl {

namespace {

bool InEnvironment(const char* variable) {
  const char* value = SDL_getenv(variable);
  return value && *value;
}

// On X11 and Wayland systems a display is named in the environment. Without one, SDL would
// probe every driver it has (the Wayland library complaining on standard error) only to settle
// on one that draws into nothing, so the search is not even begun. A driver asked for by name
// (e.g. KMSDRM on a console) is left to SDL.
bool NoDisplayNamed() {
#if defined(__unix__) && !defined(__ANDROID__)
  return !InEnvironment("SDL_VIDEODRIVER") && !InEnvironment("DISPLAY") &&
         !InEnvironment("WAYLAND_DISPLAY");
#else
  return false;
#endif
}

// Where SDL finds no display it falls back on drivers that draw into nothing; a window there
// would run unseen, so they count only when SDL_VIDEODRIVER names them.
bool DrawsIntoNothing(const char* driver) {
  const std::string_view name = driver ? driver : "";
  if (name != "offscreen" && name != "dummy" && name != "evdev") return false;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return !asked || std::string_view(asked).find(name) == std::string_view::npos;
}

class SdlUrlOpener : public engine::UrlOpener {
 public:
  explicit SdlUrlOpener(std::string pages) : pages_(std::move(pages)) {}
  void Open(const std::string& url) override {
    const std::string address = engine::ResolvePage(pages_, url);
    if (SDL_OpenURL(address.c_str()) != 0)
      std::cerr << "quorila: cannot open " << address << ": " << SDL_GetError() << '\n';
  }

 private:
  std::string pages_;
};

}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<engine::DrawAssets> assets;
  std::unique_ptr<Renderer> drawing;
  std::unique_ptr<PartialPresent> partial;  // null where frames are presented whole
  bool lost = true;                         // what the window showed is gone (exposed, resized)
  Uint64 lastTick = 0;                      // when the last frame, drawn or not, was done
  bool lastDrawn = false;                   // whether that frame was drawn
  long drawn = 0, skipped = 0, shownInPart = 0;
  std::optional<bool> fits;  // the window's size is the one drawn at (PartialPresent::Fits)
  int gameWidth = 0, gameHeight = 0;
  bool minimised = false;
  bool quitAsked = false;  // the game has asked to end
  bool paused = false;     // what the game was last told
  std::vector<SDL_GameController*> controllers;
  bool gamepads = false;  // the controller subsystem is ours to quit
  Uint64 lastFrame = 0;
  // Frame pacing for when vsync does not hold the frames back (some drivers, Xvfb).
  Uint64 frequency = SDL_GetPerformanceFrequency();
  double refreshInterval = 1.0 / 60;
  Uint64 lastPresent = 0;
  int quickPresents = 0, presents = 0;
  bool pace = false;
  double lastWait = 0;

  ~Impl() {
    for (SDL_GameController* c : controllers) SDL_GameControllerClose(c);
    if (gamepads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    drawing.reset();
    assets.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) RememberPlace(window, gameWidth, gameHeight);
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

  // Sleeps until the performance counter reaches `when`. SDL_Delay takes whole milliseconds,
  // which would land a frame up to a millisecond late now and then; the thread's own sleep
  // wakes within a fraction of one, so the frames keep to the refresh without spinning.
  void SleepUntil(Uint64 when) const {
    Uint64 now = SDL_GetPerformanceCounter();
    if (when <= now) return;
    std::this_thread::sleep_for(std::chrono::duration<double>(Seconds(when - now)));
  }

  // Draws a frame and puts it on the screen. A frame that changed little (the clock's tick, a
  // ring turning) shows only that part where the driver can: a present moves every pixel of the
  // frame, which for a still board's ticking clock was nearly all of its CPU; a small part is
  // drawn straight onto the back buffer (Renderer::Update). A frame mostly new, or one whose
  // window lost what it showed, is presented whole, which keeps to the display's refresh.
  void DrawAndShow(const engine::DrawList& list) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const long pixels = static_cast<long>(w) * h;
    const bool inPart = partial && !lost && Fits(w, h);
    if (std::optional<engine::PixelRect> part =
            drawing->Update(list, Box(), inPart ? pixels / 2 : -1)) {
      partial->Show(*part, h);
      ++shownInPart;
      return;
    }
    drawing->CopyOut({0, 0, w, h});
    SDL_RenderPresent(renderer);
    lost = false;
    fits.reset();
  }

  // Whether a part shown lands where it belongs. The X window's size is asked once after each
  // whole present: until the next, the back buffer keeps the size the present found, and SDL's
  // size changes only with an event that makes the window present whole again.
  bool Fits(int w, int h) {
    if (!fits) fits = partial->Fits(w, h);
    return *fits;
  }

  // One event: input for the player's next frame, a change of the window, or a request.
  void Handle(const SDL_Event& e, engine::Player& player, Letterbox& box, WindowEvents& out) {
    switch (e.type) {
      case SDL_QUIT:
        out.quit = true;
        break;
      case SDL_WINDOWEVENT:
        OnWindowEvent(e.window.event, player, box, out);
        break;
      case SDL_APP_DIDENTERBACKGROUND:
      case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(player, e.type == SDL_APP_DIDENTERBACKGROUND);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          player.input().FeedMouseButton(
              e.type == SDL_MOUSEBUTTONDOWN,
              PointToGame(box, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          player.input().FeedMouseMove(
              PointToGame(box, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        OnFinger(e.type, e.tfinger, player.input(), box);
        break;
      case SDL_KEYDOWN:
        OnKey(e.key, player.input(), out);
        break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
        OnController(e.type, e.cdevice.which, player.input());
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (std::optional<engine::PadButton> b = PadButtonOf(e.cbutton.button))
          player.input().FeedPadButton(e.cbutton.which, *b, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      default:
        break;
    }
  }

  // Minimising is the application going to the background; restoring brings it back.
  void OnWindowEvent(Uint8 event, engine::Player& player, Letterbox& box, WindowEvents& out) {
    switch (event) {
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        minimised = true;
        SetPaused(player, true);
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN:
        minimised = false;
        out.redraw = true;
        SetPaused(player, false);
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        box = Box();
        out.redraw = true;
        break;
      case SDL_WINDOWEVENT_EXPOSED:
        out.redraw = true;
        break;
      case SDL_WINDOWEVENT_LEAVE:  // no button shows the pointer once it has gone
        player.input().FeedMouseLeave();
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        // SDL keeps a pad's buttons from a window out of focus, so the letting go of a held
        // d-pad would never come.
        player.input().FeedFocusLost();
        break;
      default:
        break;
    }
  }

  void OnFinger(Uint32 type, const SDL_TouchFingerEvent& f, engine::Input& input,
                const Letterbox& box) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    engine::Vec2 at = box.ToGame(f.x * static_cast<float>(ow), f.y * static_cast<float>(oh));
    engine::TouchPhase phase = type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                               : type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                      : engine::TouchPhase::Moved;
    input.FeedFinger(f.fingerId, phase, at);
  }

  void OnKey(const SDL_KeyboardEvent& key, engine::Input& input, WindowEvents& out) {
    // The desktop's own keys come before the game's: Ctrl+Q is no turn of the ring.
    if (key.keysym.sym == SDLK_q && (key.keysym.mod & KMOD_CTRL)) {
      out.quit = true;
    } else if (std::optional<engine::Key> k = GameKey(key.keysym)) {
      input.FeedKeyDown(*k, key.repeat != 0);
    } else if (key.keysym.sym == SDLK_ESCAPE || key.keysym.sym == SDLK_AC_BACK) {
      input.FeedBack(key.repeat != 0);
    } else if (key.repeat) {
      return;
    } else if (key.keysym.sym == SDLK_F12) {
      out.screenshot = true;
    } else if (key.keysym.sym == SDLK_F11) {
      ToggleFullScreen(out);
    }
  }

  void ToggleFullScreen(WindowEvents& out) {
    const bool on = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0;
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      std::cerr << "quorila: cannot " << (on ? "go" : "leave") << " full screen: " << SDL_GetError()
                << '\n';
      return;
    }
    out.redraw = true;
    RememberFullScreen(on);
  }

  static std::optional<engine::Key> GameKey(const SDL_Keysym& key) {
    switch (key.sym) {
      case SDLK_LEFT:
        return engine::Key::Left;
      case SDLK_RIGHT:
        return engine::Key::Right;
      case SDLK_UP:
        return engine::Key::Up;
      case SDLK_DOWN:
        return engine::Key::Down;
      case SDLK_TAB:
        return (key.mod & KMOD_SHIFT) ? engine::Key::BackTab : engine::Key::Tab;
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        return engine::Key::Return;
      case SDLK_SPACE:
        return engine::Key::Space;
      case SDLK_q:
        return engine::Key::Q;
      case SDLK_e:
        return engine::Key::E;
      case SDLK_z:
        if (key.mod & KMOD_CTRL) return engine::Key::Undo;
        return std::nullopt;
      case SDLK_BACKSPACE:
      case SDLK_u:
        return engine::Key::Undo;
      case SDLK_h:
        return engine::Key::Hint;
      default:
        return std::nullopt;
    }
  }

  // SDL's game controller buttons under the engine's names; what they do is the engine's.
  static std::optional<engine::PadButton> PadButtonOf(Uint8 button) {
    using engine::PadButton;
    switch (button) {
      case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
      case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
      case SDL_CONTROLLER_BUTTON_X:
        return PadButton::X;
      case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::Y;
      case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
      case SDL_CONTROLLER_BUTTON_GUIDE:
        return PadButton::Guide;
      case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
      case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return PadButton::LeftStick;
      case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return PadButton::RightStick;
      case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton::LeftShoulder;
      case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadButton::RightShoulder;
      case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::DpadUp;
      case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::DpadDown;
      case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::DpadLeft;
      case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::DpadRight;
      default:
        return std::nullopt;
    }
  }

  // Added carries the device index, removed the instance id.
  void OnController(Uint32 type, Sint32 which, engine::Input& input) {
    if (type == SDL_CONTROLLERDEVICEADDED) {
      if (SDL_GameController* c = SDL_GameControllerOpen(which)) controllers.push_back(c);
      return;
    }
    input.FeedPadGone(which);
    SDL_GameController* gone = SDL_GameControllerFromInstanceID(which);
    std::erase_if(controllers, [gone](SDL_GameController* c) {
      if (c != gone) return false;
      SDL_GameControllerClose(c);
      return true;
    });
  }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const std::string& title, int gameWidth, int gameHeight,
                                     OpenFailure* failure) {
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
  // Touches are read as touches; the mouse events SDL would make up from them are not wanted.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (NoDisplayNamed()) {
    *failure = {true, ""};
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *failure = {false, SDL_GetError()};
    return nullptr;
  }
  if (DrawsIntoNothing(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    *failure = {true, ""};
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  Impl& impl = *w->impl_;
  impl.gameWidth = gameWidth;
  impl.gameHeight = gameHeight;
  Place place = InitialPlace(gameWidth, gameHeight);
  // Full screen as the player left it; the place is then where leaving it goes back to.
  const Uint32 fullScreen = RememberedFullScreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  impl.window = SDL_CreateWindow(title.c_str(), place.x, place.y, place.width, place.height,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | fullScreen);
  if (!impl.window) {
    *failure = {false, SDL_GetError()};
    return nullptr;
  }
  SDL_SetWindowMinimumSize(impl.window, 90, 90);
  impl.renderer =
      SDL_CreateRenderer(impl.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!impl.renderer) impl.renderer = SDL_CreateRenderer(impl.window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl.renderer) {
    *failure = {false, std::string("no renderer: ") + SDL_GetError()};
    return nullptr;
  }
  impl.partial = PartialPresent::Find(impl.window, impl.renderer);
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(impl.window, &mode) == 0 && mode.refresh_rate > 0)
    impl.refreshInterval = 1.0 / mode.refresh_rate;
  return w;
}

WindowEvents Window::Poll(engine::Player& player) {
  Impl& impl = *impl_;
  WindowEvents out;
  Letterbox box = impl.Box();
  SDL_Event e;
  // A minimised window has nothing to draw: wait for the next event instead of spinning.
  bool have = impl.minimised ? SDL_WaitEventTimeout(&e, 100) != 0 : SDL_PollEvent(&e) != 0;
  for (; have; have = SDL_PollEvent(&e) != 0) impl.Handle(e, player, box, out);
  if (out.redraw) impl.lost = true;
  out.quit = out.quit || impl.quitAsked;
  return out;
}

float Window::NextFrameTime() {
  Uint64 now = SDL_GetPerformanceCounter();
  Uint64 last = impl_->lastFrame;
  impl_->lastFrame = now;
  if (last == 0) return 1.0f / 60;
  return static_cast<float>(impl_->Seconds(now - last));
}

void Window::Present(const engine::DrawList* changed, const engine::Pictures& pictures) {
  Impl& impl = *impl_;
  if (!changed) {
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
    if (next > before) impl.SleepUntil(next);
    impl.lastTick = next;
    impl.lastDrawn = false;
    impl.lastWait = impl.Seconds(SDL_GetPerformanceCounter() - before);
    return;
  }
  Draw(*changed, pictures);
  ++impl.drawn;
}

void Window::Draw(const engine::DrawList& list, const engine::Pictures& pictures) {
  Impl& impl = *impl_;
  if (!impl.drawing) {
    SDL_RendererInfo info;
    bool software =
        SDL_GetRendererInfo(impl.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    impl.assets = std::make_unique<engine::DrawAssets>(pictures);
    // A GPU renderer keeps its frame and draws again only what changed in it.
    impl.drawing = std::make_unique<Renderer>(
        impl.renderer, *impl.assets,
        software ? Renderer::Strategy::kBlits : Renderer::Strategy::kBatches, !software);
  }
  impl.DrawAndShow(list);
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
      impl.SleepUntil(impl.lastTick +
                      static_cast<Uint64>(target * static_cast<double>(impl.frequency)));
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

long Window::framesShownInPart() const {
  return impl_->shownInPart;
}

long Window::framesDrawnStraight() const {
  return impl_->drawing ? impl_->drawing->stats().drawnStraight : 0;
}

void Window::EnableGamepads() {
  // Gamepads are a bonus: without them (no joystick support here) the game plays on as before.
  // SDL reports the pads already plugged in as added, so they are opened where new ones are.
  if (!impl_->gamepads) impl_->gamepads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void Window::SetIcon(const engine::Bitmap& icon) {
  SetWindowIcon(impl_->window, icon);
}

void Window::Quit() {
  impl_->quitAsked = true;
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

std::unique_ptr<engine::UrlOpener> MakeUrlOpener(std::string pages) {
  return std::make_unique<SdlUrlOpener>(std::move(pages));
}

namespace {

// A desktop has no motor of its own; its gamepads' rumble stands in.
class PadRumble : public engine::Haptics {
 public:
  explicit PadRumble(const std::vector<SDL_GameController*>& pads) : pads_(pads) {}
  bool CanVibrate() const override {
    for (SDL_GameController* c : pads_)
      if (SDL_GameControllerHasRumble(c)) return true;
    return false;
  }
  void Vibrate(int ms, float strength) override {
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    for (SDL_GameController* c : pads_)
      SDL_GameControllerRumble(c, level, level, static_cast<Uint32>(std::max(ms, 0)));
  }

 private:
  const std::vector<SDL_GameController*>& pads_;
};

}  // namespace

std::unique_ptr<engine::Haptics> Window::MakeHaptics() {
  return std::make_unique<PadRumble>(impl_->controllers);
}

}  // namespace quorila::sdl
