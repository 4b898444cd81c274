// The web page's game: the same session as the headless runner and the window, driven by the
// page (platform/web/shell/quorila.js) through the functions below. The page owns the frame
// loop, the events and the canvas size; this owns the game, its drawing and the test interface.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "app/script.h"
#include "app/session.h"
#include "app/snapshot.h"
#include "engine/font.h"
#include "engine/letterbox.h"
#include "engine/prepared_pictures.h"
#include "platform/web/gl_renderer.h"
#include "platform/web/local_store.h"
#include "platform/web/web_haptics.h"
#include "platform/web/web_java.h"
#include "platform/web/web_urls.h"

namespace {

// The bundle's files, at the root of the page's file system.
constexpr const char* kFontPath = "/fonts/Inter-Regular.otf";
// Every key of the game's store under this prefix, so other pages of the same site keep theirs.
constexpr const char* kStorePrefix = "quorila.";
// As the window: a frame longer than this (a tab that was hidden, a debugger) counts as this.
constexpr float kLongestFrame = 0.1f;

// One short line on the page, and the whole story in the console.
EM_JS(void, web_notice, (const char* line, const char* detail),
      { Module.host.notice(UTF8ToString(line), UTF8ToString(detail)); });

struct WebGame {
  std::unique_ptr<quorila::Session> session;
  std::unique_ptr<quorila::ScriptRunner> script;
  std::unique_ptr<engine::DrawAssets> assets;
  std::unique_ptr<quorila::web::GlRenderer> renderer;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  engine::Letterbox box;
  int canvasWidth = 0, canvasHeight = 0;
  uint64_t shown = 0;  // the version of the draw list on show
  bool redraw = true;
  std::string result;  // the last answer of quorila_run, kept alive for the page to read
};

WebGame* game = nullptr;

std::optional<uint64_t> ParseSeed(const char* text) {
  std::string_view s(text);
  uint64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

extern "C" {

// Starts the game on a logical screen of `width` x `height` pixels with the seed in `seed`
// (decimal; empty for entropy). Returns "" or the one-line reason it cannot start.
EMSCRIPTEN_KEEPALIVE const char* quorila_start(int width, int height, const char* seed) {
  static std::string failure;
  engine::FontError why;
  engine::FontSet fonts = engine::LoadFonts(kFontPath, &why);
  if (!fonts.regular) return (failure = "Quorila cannot read its font " + why.path).c_str();

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.antialias = false;
  attributes.depth = false;
  attributes.stencil = false;
  attributes.premultipliedAlpha = false;
  // WebGL 2 itself is all the renderer draws with; asking for every extension as well costs the
  // first frame tens of milliseconds.
  attributes.enableExtensionsByDefault = 0;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#game", &attributes);
  if (context <= 0) return (failure = "This browser cannot run Quorila: it has no WebGL 2").c_str();
  emscripten_webgl_make_context_current(context);

  quorila::SessionConfig config;
  config.screenWidth = width;
  config.screenHeight = height;
  config.seed = ParseSeed(seed);
  // A seeded page is a reproducible run (a test's, or automation's) whose snapshot lists the
  // draws as the headless runner's does; a game played from entropy keeps none.
  if (config.seed) config.drawLog = quorila::kRunDrawLog;
  // A phone has neither keys nor a gamepad: the how-to names them once one is used.
  config.scene.keys = false;
  config.fonts = std::make_shared<const engine::FontSet>(std::move(fonts));
  config.urls = std::make_unique<quorila::web::WebUrlOpener>();
  config.haptics = std::make_unique<quorila::web::WebHaptics>();
  config.store =
      std::make_unique<quorila::web::LocalStore>(kStorePrefix, [](const std::string& reason) {
        const std::string line = "Progress cannot be saved in this browser.";
        web_notice(line.c_str(), ("Quorila: progress cannot be saved in this browser's storage (" +
                                  reason + "); it is kept until the page closes.")
                                     .c_str());
      });

  game = new WebGame;
  game->context = context;
  game->session = std::make_unique<quorila::Session>(std::move(config));
  game->session->UseJava(quorila::web::MakeSoundPlugin(), quorila::web::MakeHostActivity());
  game->session->Start();
  game->script = std::make_unique<quorila::ScriptRunner>(*game->session, 1.0f / 60, nullptr);
  game->assets = std::make_unique<engine::DrawAssets>(game->session->player().pictures());
  game->renderer = std::make_unique<quorila::web::GlRenderer>(*game->assets);
  return "";
}

// The canvas now has this many pixels: the game screen is fitted into it again, unchanged.
EMSCRIPTEN_KEEPALIVE void quorila_resize(int canvasWidth, int canvasHeight) {
  if (!game) return;
  game->canvasWidth = canvasWidth;
  game->canvasHeight = canvasHeight;
  engine::Player& player = game->session->player();
  game->box =
      engine::FitLetterbox(canvasWidth, canvasHeight, player.screenWidth(), player.screenHeight());
  game->redraw = true;
}

// One frame of `dt` seconds (capped); with `advance` 0 the game stands still and the canvas is
// only brought up to date (the page under a test script's control). Returns 1 when it drew.
EMSCRIPTEN_KEEPALIVE int quorila_frame(float dt, int advance) {
  if (!game) return 0;
  engine::Player& player = game->session->player();
  if (advance) player.Frame(std::clamp(dt, 0.0f, kLongestFrame));
  // Present only when something changed: a still menu costs the page nothing.
  uint64_t version = player.drawListVersion();
  if (!game->redraw && version == game->shown) return 0;
  game->renderer->Draw(player.drawList(), game->box, game->canvasWidth, game->canvasHeight);
  game->shown = version;
  game->redraw = false;
  return 1;
}

// The browser gave the canvas a new WebGL context after taking the old one away (a phone short
// of memory, a GPU reset): everything uploaded is gone, so drawing starts afresh.
EMSCRIPTEN_KEEPALIVE void quorila_context_restored() {
  if (!game) return;
  game->renderer.reset();
  game->renderer = std::make_unique<quorila::web::GlRenderer>(*game->assets);
  game->redraw = true;
}

// Touch 0 at a canvas pixel (origin top-left); phase as engine::TouchPhase.
EMSCRIPTEN_KEEPALIVE void quorila_touch(int phase, float x, float y) {
  if (!game) return;
  game->session->player().input().FeedTouch(static_cast<engine::TouchPhase>(phase),
                                            game->box.ToGame(x, y));
}

// The primary mouse button: 0 up, 1 down, 2 a move, at a canvas pixel.
EMSCRIPTEN_KEEPALIVE void quorila_mouse(int kind, float x, float y) {
  if (!game) return;
  engine::Input& input = game->session->player().input();
  engine::Vec2 at = game->box.ToGame(x, y);
  if (kind == 2)
    input.FeedMouseMove(at);
  else
    input.FeedMouseButton(kind == 1, at);
}

// A key of play by keys, as engine::Key counts them (the page maps the browser's names).
EMSCRIPTEN_KEEPALIVE void quorila_key(int key) {
  if (game && key >= 0 && key <= static_cast<int>(engine::Key::Hint))
    game->session->player().input().FeedKey(static_cast<engine::Key>(key));
}

EMSCRIPTEN_KEEPALIVE void quorila_back() {
  if (game) game->session->player().input().FeedBack();
}

EMSCRIPTEN_KEEPALIVE void quorila_pause(int paused) {
  if (game) game->session->player().SetApplicationPaused(paused != 0);
}

// The longest script one run takes, in bytes: far more than any test's, while a text that is
// not a script (a file pasted by mistake) is refused before it is copied anywhere.
constexpr int kScriptLimit = 1 << 20;
// The frames one run may advance: ten minutes of play at 60 frames a second, a fraction of a
// second of the page's time; more would hold the page still for seconds. A longer wait is a
// run after another, with the page drawing in between.
constexpr int64_t kRunFrames = 36'000;

EMSCRIPTEN_KEEPALIVE int quorila_run_limit() {
  return kScriptLimit;
}

// Runs `size` bytes of script lines at `text` as the headless runner does and answers with
// JSON: {"status": 0, "error": "", "snapshot": {...}}, the snapshot being the runner's `dump`
// after the last line run. The page puts the text on the heap: a long one would overflow the
// stack that ccall's strings take. A script refused as a whole (not text, too long, a NUL in
// it, too many frames) runs no line at all, so the game is as it was.
EMSCRIPTEN_KEEPALIVE const char* quorila_run(const char* text, int size) {
  if (!game) return "{\"status\":1,\"error\":\"the game has not started\"}";
  std::string error;
  int status = 2;
  if (size > kScriptLimit) {
    error = "quorila: the script is " + std::to_string(size) + " bytes; one run takes at most " +
            std::to_string(kScriptLimit / (1 << 20)) + " MiB";
  } else if (text == nullptr || size < 0) {
    error = "quorila: the script must be text";
  } else if (const void* nul = std::memchr(text, '\0', static_cast<size_t>(size))) {
    const auto at = static_cast<const char*>(nul);
    error = "quorila: script line " + std::to_string(1 + std::count(text, at, '\n')) +
            ": the line holds a NUL character";
  } else {
    std::string script(text, static_cast<size_t>(size));
    if (int64_t frames = quorila::FramesAsked(script); frames > kRunFrames) {
      error = "quorila: the script asks for " + std::to_string(frames) +
              " frames; one run advances at most " + std::to_string(kRunFrames);
    } else {
      quorila::ScriptLines lines{std::move(script)};
      status = game->script->Run(lines, &error);
    }
  }
  nlohmann::json answer;
  answer["status"] = status;
  answer["error"] = error;
  answer["snapshot"] = quorila::Snapshot(*game->session);
  game->result = answer.dump();
  return game->result.c_str();
}

}  // extern "C"

int main() {
  // The page starts the game once the canvas is measured (quorila.js); main only keeps the
  // runtime alive for it.
  emscripten_exit_with_live_runtime();
}
