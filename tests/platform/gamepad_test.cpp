// The desktop's gamepad and keys, through the real window: a virtual game controller attached
// to SDL, its buttons set as a player's thumbs would, and the events SDL makes of them (and of
// keys) pumped through Window::Poll into the running game. The window draws into nothing (SDL's
// offscreen driver), so no display is needed.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/run_binary.h"
#include "engine/object.h"
#include "fixture.h"
#include "platform/sdl/window.h"

namespace quorila::testing {
namespace {

using engine::Key;

// Every key the game reads, frame by frame.
class KeyLog : public engine::ComponentOf<KeyLog> {
 public:
  explicit KeyLog(std::shared_ptr<std::vector<Key>> keys) : keys_(std::move(keys)) {}
  void Update() override {
    if (std::optional<Key> k = player().input().keyPressed()) keys_->push_back(*k);
  }

 private:
  std::shared_ptr<std::vector<Key>> keys_;
};

// Under AddressSanitizer: the GL libraries that the offscreen driver loads are kept loaded after
// SDL unloads them, so that what they hold at exit is still reachable and not reported as a leak
// of an unknown module (the other tests do the same with LD_PRELOAD, see SanitizerEnv).
void KeepGlLoaded() {
#if defined(QUORILA_SANITIZE)
  for (const char* lib : {"libEGL_mesa.so.0", "libEGL.so.1", "dri/swrast_dri.so"})
    for (const char* dir : {"", "/usr/lib/x86_64-linux-gnu/", "/usr/lib/aarch64-linux-gnu/"})
      if (dlopen((std::string(dir) + lib).c_str(), RTLD_NOW | RTLD_NODELETE)) break;
#endif
}

class GamepadTest : public GameTest {
 protected:
  void SetUp() override {
    KeepGlLoaded();
    dir_ = TempDir("gamepad");
    // The window remembers its place in the test's folder, never the user's.
    Setenv("XDG_STATE_HOME", dir_.string());
    Setenv("SDL_VIDEODRIVER", "offscreen");
    // SDL passes a pad's buttons on only to a window with the keyboard's focus, which nothing
    // gives a window that draws into nothing; here the pad counts as if it had.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    sdl::OpenFailure failure;
    window_ = sdl::Window::Open("Quorila", 540, 960, &failure);
    ASSERT_TRUE(window_) << failure.detail;
    window_->EnableGamepads();
  }

  void TearDown() override {
    if (pad_) SDL_JoystickClose(pad_);
    if (padIndex_ >= 0) SDL_JoystickDetachVirtual(padIndex_);
    window_.reset();
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    for (const auto& [name, value] : savedEnv_)
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    std::filesystem::remove_all(dir_);
  }

  void Setenv(const std::string& name, const std::string& value) {
    const char* was = std::getenv(name.c_str());
    savedEnv_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }

  // The game on its main menu, the window's own events of opening taken (it is shown, hidden and
  // shown again as it is made), and a pad plugged in.
  void Start() {
    StartGame();
    window_->Poll(player());
    SkipIntro();
    PlugIn();
  }

  // Plugs in a pad with the standard controller's buttons: the window opens it as a game
  // controller when it hears of it. Its rumble motors count what they are asked to do.
  void PlugIn() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.userdata = &rumbles_;
    desc.Rumble = [](void* rumbles, Uint16 low, Uint16) {
      if (low > 0) ++*static_cast<int*>(rumbles);
      return 0;
    };
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "Test pad";
    padIndex_ = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(padIndex_, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(padIndex_));
    pad_ = SDL_JoystickOpen(padIndex_);
    ASSERT_NE(pad_, nullptr) << SDL_GetError();
    Step();
  }

  void Unplug() {
    SDL_JoystickClose(pad_);
    pad_ = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(padIndex_), 0) << SDL_GetError();
    padIndex_ = -1;
    Step();
  }

  // The window's events into the game, then one frame.
  void Step() {
    window_->Poll(player());
    Frames(1);
  }
  void Set(SDL_GameControllerButton button, bool down) {
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad_, button, down ? 1 : 0), 0) << SDL_GetError();
    Step();
  }
  void Press(SDL_GameControllerButton button) {
    Set(button, true);
    Set(button, false);
  }

  // The focused button's path under the menu root, "" for none.
  std::string Focused() {
    std::vector<engine::Object*> buttons = game().KeyButtons();
    if (game().keyFocus < 0 || game().keyFocus >= static_cast<int>(buttons.size())) return "";
    return buttons[static_cast<size_t>(game().keyFocus)]->Path().substr(
        std::string("Canvas/Menu/").size());
  }

  // Logs the keys the game reads from now on.
  std::shared_ptr<std::vector<Key>> LogKeys() {
    auto keys = std::make_shared<std::vector<Key>>();
    player().CreateObject("KeyLog").Add<KeyLog>(keys);
    return keys;
  }

  std::filesystem::path dir_;
  std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv_;
  std::unique_ptr<sdl::Window> window_;
  int rumbles_ = 0;
  int padIndex_ = -1;
  SDL_Joystick* pad_ = nullptr;
};

TEST_F(GamepadTest, TheDpadMovesTheMenuFocusAPressesAndBGoesBack) {
  Start();
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(Focused(), "mMain/Play") << "the first press shows the focus";
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(Focused(), "mMain/Scores");
  Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(Focused(), "mMain/Play");
  Press(SDL_CONTROLLER_BUTTON_A);
  Frames(1);  // the click is delivered with the next frame's clicks
  EXPECT_EQ(game().activeMenu, "mPlayPacks");
  Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(game().activeMenu, "mMain");
  // Buttons the game has no use for press nothing.
  for (auto b : {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_START})
    Press(b);
  EXPECT_EQ(game().activeMenu, "mMain");
  EXPECT_EQ(Focused(), "mMain/Play");
}

// The cursor walks, a shoulder holds the ring turned a sixth, A lets it go as a release of the
// finger would, and B pauses the level.
TEST_F(GamepadTest, InPlayTheDpadMovesTheCursorTheShouldersTurnAndAReleases) {
  Start();
  StartLevel(1, 3, 1);
  Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  ASSERT_TRUE(game().keysInUse);
  for (auto [button, key] : {std::pair{SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
                             std::pair{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
                             std::pair{SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
                             std::pair{SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left}}) {
    const int from = game().keyCursor;
    ASSERT_NE(game().KeyStep(from, key), from) << "a step that shows";
    Press(button);
    EXPECT_EQ(game().keyCursor, game().KeyStep(from, key));
  }

  for (auto [shoulder, sector] : {std::pair{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1},
                                  std::pair{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 5}}) {
    const int steps = game().game_stepsTotal;
    Press(shoulder);
    Frames(60);
    EXPECT_EQ(game().sel.size(), 7u) << "the ring is held until A";
    EXPECT_EQ(game().rotSector, sector);
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(game().sel.empty());
    EXPECT_EQ(game().game_stepsTotal, steps + 1);
  }
  Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(game().activeMenu, "mPause");
}

// Y takes the last turn back and X shows a hint, as U and H do; the pad's rumble is the game's
// vibration, offered once a pad that rumbles is plugged in.
TEST_F(GamepadTest, YTakesATurnBackXShowsAHintAndThePadRumbles) {
  StartGame({.haptics = window_->MakeHaptics()});
  window_->Poll(player());
  SkipIntro();
  EXPECT_FALSE(player().haptics().CanVibrate()) << "no pad yet";
  PlugIn();
  ASSERT_TRUE(player().haptics().CanVibrate());
  Click("mMain/Settings");
  EXPECT_TRUE(Item("mSettings/VibrationVal")->activeSelf());
  Click("mSettings/VibrationVal");  // off,
  Click("mSettings/VibrationVal");  // and on again: it answers with a buzz
  EXPECT_EQ(rumbles_, 1);

  StartLevel(2, 4, 1);
  const IntList first = game().cellsCols;
  Press(SDL_CONTROLLER_BUTTON_X);
  ASSERT_TRUE(game().hintShown);
  EXPECT_EQ(game().game_stepsTotal, 1);
  // A turn by the pad: the cursor shown, a shoulder, A.
  Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  Frames(30);
  Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(game().undoTurns.size(), 1u);
  ASSERT_NE(game().cellsCols, first);
  Press(SDL_CONTROLLER_BUTTON_Y);
  EXPECT_EQ(game().cellsCols, first);
  EXPECT_TRUE(game().undoTurns.empty());
}

// The keyboard's undo and hint keys through the same window: Ctrl+Z, Backspace and U take a turn
// back, H shows a hint, and Z alone is no key of the game's.
TEST_F(GamepadTest, TheKeyboardsUndoAndHintKeysReachTheGame) {
  Start();
  auto keys = LogKeys();
  auto press = [this](SDL_Keycode key, Uint16 mod) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    Step();
  };
  press(SDLK_z, KMOD_LCTRL);
  press(SDLK_z, KMOD_NONE);
  press(SDLK_BACKSPACE, KMOD_NONE);
  press(SDLK_u, KMOD_NONE);
  press(SDLK_h, KMOD_NONE);
  EXPECT_EQ(*keys, (std::vector<Key>{Key::Undo, Key::Undo, Key::Undo, Key::Hint}));
}

// A held d-pad walks on as a held arrow does, on the game's frame time: the first step at once,
// the next 0.4 s later, then one every 0.1 s; a held A or shoulder acts once. Letting go, the
// window losing the focus or pulling the pad out while it is held stops the walk.
TEST_F(GamepadTest, AHeldDpadWalksOnUntilLetGo) {
  Start();
  auto keys = LogKeys();
  auto hold = [this](int frames) {
    for (int i = 0; i < frames; ++i) Step();
  };
  Set(SDL_CONTROLLER_BUTTON_A, true);
  hold(60);
  Set(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(*keys, std::vector<Key>{Key::Return});

  keys->clear();
  Set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);  // its first frame
  hold(23);
  EXPECT_EQ(keys->size(), 1u) << "a pause long enough for a single press";
  hold(1);
  EXPECT_EQ(keys->size(), 2u) << "0.4 s on, the second step";
  hold(5);
  EXPECT_EQ(keys->size(), 2u);
  hold(1);
  EXPECT_EQ(keys->size(), 3u) << "then a step a tenth of a second";
  Set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  EXPECT_EQ(*keys, std::vector<Key>(3, Key::Down));
  hold(30);
  EXPECT_EQ(keys->size(), 3u) << "let go, it stops";

  // SDL passes nothing on to a window out of focus, the letting go neither.
  keys->clear();
  Set(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  SDL_Event away{};
  away.type = SDL_WINDOWEVENT;
  away.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  ASSERT_EQ(SDL_PushEvent(&away), 1) << SDL_GetError();
  hold(60);
  EXPECT_EQ(*keys, std::vector<Key>{Key::Up}) << "out of focus, it stops";
  Set(SDL_CONTROLLER_BUTTON_DPAD_UP, false);

  keys->clear();
  Set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Unplug();
  hold(60);
  EXPECT_EQ(*keys, std::vector<Key>{Key::Left}) << "pulled out, it stops";
}

// The keyboard through the same window: SDL's repeat flag reaches the game with each key, so a
// held Q or E acts once while a held arrow walks on.
TEST_F(GamepadTest, KeysReachTheGameWithSdlsRepeatFlag) {
  Start();
  auto keys = LogKeys();
  auto key = [this](SDL_Keycode code, bool repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = code;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    Step();
  };
  for (SDL_Keycode code : {SDLK_q, SDLK_e, SDLK_RETURN, SDLK_DOWN}) {
    key(code, false);
    key(code, true);
    key(code, true);
  }
  EXPECT_EQ(*keys,
            (std::vector<Key>{Key::Q, Key::E, Key::Return, Key::Down, Key::Down, Key::Down}));
}

}  // namespace
}  // namespace quorila::testing
