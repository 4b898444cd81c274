// The web page's game: the same session as the headless runner and the window, driven by the
// page (platform/web/shell/page.js) through the functions below. The page owns the animation
// frames, the events and the canvas size; this owns the game, its drawing and the test
// interface. The page holds the game it started and hands it to every call, so nothing here
// outlives it or is shared between two games.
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
#include "engine/frame_loop.h"
#include "engine/language.h"
#include "engine/letterbox.h"
#include "engine/prepared_pictures.h"
#include "game/languages.h"
#include "platform/web/dom_keys.h"
#include "platform/web/gl_renderer.h"
#include "platform/web/local_store.h"
#include "platform/web/web_haptics.h"
#include "platform/web/web_java.h"
#include "platform/web/web_page.h"
#include "platform/web/web_urls.h"

namespace {

// The bundle's files, at the root of the page's file system.
constexpr const char* kFontPath = "/fonts/Inter-Regular.otf";
constexpr const char* kDataFolder = "/";
// Every key of the game's store under this prefix, so other pages of the same site keep theirs.
constexpr const char* kStorePrefix = "quorila.";

}  // namespace

// One game on the page, or the reason it could not start.
struct WebGame {
  std::string failure;
  std::unique_ptr<quorila::Session> session;
  std::unique_ptr<engine::FrameLoop> loop;
  std::unique_ptr<quorila::ScriptRunner> script;
  std::unique_ptr<engine::DrawAssets> assets;
  std::unique_ptr<quorila::web::GlRenderer> renderer;
  quorila::web::GlContext context = 0;
  engine::Letterbox box;
  int canvasWidth = 0, canvasHeight = 0;
  std::string result;  // the last answer of quorila_run, kept alive for the page to read
  bool running() const { return session != nullptr; }
};

namespace {

std::optional<uint64_t> ParseSeed(const char* text) {
  std::string_view s(text);
  uint64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

extern "C" {

// Starts a game on a logical screen of `width` x `height` pixels with the seed in `seed`
// (decimal; empty for entropy), in the language `language` names (a shipped code, else the
// setting's or the first of the browser's `preferred`, separated by commas, that is shipped).
// The game is the page's to pass to every call below and to end with quorila_end, also when it
// could not start (quorila_failure says why).
WebGame* quorila_start(int width, int height, const char* seed, const char* language,
                       const char* preferred) {
  auto game = std::make_unique<WebGame>();
  engine::FontError why;
  engine::FontSet fonts = engine::LoadFonts(kFontPath, &why);
  if (!fonts.regular) {
    game->failure = "Quorila cannot read its font " + why.path;
    return game.release();
  }

  quorila::web::GlContext context = quorila::web::CreateGlContext("#game");
  if (!context) {
    game->failure = "This browser cannot run Quorila: it has no WebGL 2";
    return game.release();
  }
  // The GPU compiles the shaders while the game starts.
  const GLuint program = quorila::web::StartRendererProgram();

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
  config.texts = quorila::GameTexts(kDataFolder);
  for (std::string_view list = preferred; !list.empty();) {
    size_t comma = std::min(list.find(','), list.size());
    config.texts.systemLanguages.emplace_back(list.substr(0, comma));
    list.remove_prefix(std::min(comma + 1, list.size()));
  }
  // An address is typed by hand: a language it names that is not shipped is passed over.
  config.texts.chosen = engine::MatchLanguage({language}, quorila::LanguageCodes());
  config.haptics = std::make_unique<quorila::web::WebHaptics>();
  config.store =
      std::make_unique<quorila::web::LocalStore>(kStorePrefix, [](const std::string& reason) {
        const std::string line = "Progress cannot be saved in this browser.";
        quorila::web::ShowNotice(line,
                                 "Quorila: progress cannot be saved in this browser's "
                                 "storage (" +
                                     reason + "); it is kept until the page closes.");
      });

  game->context = context;
  game->session = std::make_unique<quorila::Session>(std::move(config));
  game->session->UseJava(quorila::web::MakeSoundPlugin(), quorila::web::MakeHostActivity());
  game->session->Start();
  // No frame waits for a painting, the first least of all: the intro's logo, barely visible in
  // its first frames, shows from the frame after the one that asks for it (as in the window).
  game->session->player().pictures().DeferPainting();
  game->loop = std::make_unique<engine::FrameLoop>(game->session->player());
  game->script = std::make_unique<quorila::ScriptRunner>(*game->session, 1.0f / 60, nullptr);
  game->assets = std::make_unique<engine::DrawAssets>(game->session->player().pictures());
  game->renderer = std::make_unique<quorila::web::GlRenderer>(*game->assets, program);
  return game.release();
}

// "" for a game that started, else the one-line reason it could not.
const char* quorila_failure(const WebGame* game) {
  return game->failure.c_str();
}

void quorila_end(WebGame* game) {
  // The renderer lets go of its GL objects in the game's own context.
  if (game) quorila::web::MakeCurrent(game->context);
  delete game;
}

// The canvas now has this many pixels: the game screen is fitted into it again, unchanged.
void quorila_resize(WebGame* game, int canvasWidth, int canvasHeight) {
  if (!game->running()) return;
  game->canvasWidth = canvasWidth;
  game->canvasHeight = canvasHeight;
  engine::Player& player = game->session->player();
  game->box =
      engine::FitLetterbox(canvasWidth, canvasHeight, player.screenWidth(), player.screenHeight());
  game->loop->Invalidate();
}

// One frame of `dt` seconds as the page measured it; with `advance` 0 the game stands still and
// the canvas is only brought up to date (the page under a test script's control). Returns 1
// when it drew.
int quorila_frame(WebGame* game, float dt, int advance) {
  if (!game->running()) return 0;
  const engine::Pictures& pictures = game->session->player().pictures();
  // What the last frame asked for is painted now that the browser has shown that frame.
  pictures.PaintWanted();
  if (advance) game->loop->Frame(dt, engine::FrameTime::Measured);
  const engine::DrawList* list = game->loop->ToPresent();
  // Under a script's control the canvas shows the screen whole, as the headless runner would.
  if (list && !advance && pictures.PaintWanted()) list = game->loop->ToPresent();
  if (!list) return 0;
  game->renderer->Draw(*list, game->box, game->canvasWidth, game->canvasHeight);
  return 1;
}

// The browser gave the canvas a new WebGL context after taking the old one away (a phone short
// of memory, a GPU reset): everything uploaded is gone, so drawing starts afresh.
void quorila_context_restored(WebGame* game) {
  if (!game->running()) return;
  game->renderer.reset();
  game->renderer = std::make_unique<quorila::web::GlRenderer>(*game->assets);
  game->loop->Invalidate();
}

// A finger (the touch's identifier) at a canvas pixel (origin top-left): 0 down, 1 moved, 2
// lifted, 3 cancelled.
void quorila_finger(WebGame* game, int id, int phase, float x, float y) {
  static constexpr engine::TouchPhase kPhases[] = {
      engine::TouchPhase::Began, engine::TouchPhase::Moved, engine::TouchPhase::Ended,
      engine::TouchPhase::Canceled};
  if (!game->running() || phase < 0 || phase > 3) return;
  game->session->player().input().FeedFinger(id, kPhases[phase], game->box.ToGame(x, y));
}

// The primary mouse button: 0 up, 1 down, 2 a move, at a canvas pixel.
void quorila_mouse(WebGame* game, int kind, float x, float y) {
  if (!game->running()) return;
  engine::Input& input = game->session->player().input();
  engine::Vec2 at = game->box.ToGame(x, y);
  if (kind == 2)
    input.FeedMouseMove(at);
  else
    input.FeedMouseButton(kind == 1, at);
}

// A key went down, by the browser's name for it (KeyboardEvent.key), with Shift and the
// browser's repeat flag. Returns 1 when the game plays by that key, so the page keeps it from
// the browser.
int quorila_key(WebGame* game, const char* name, int shift, int repeat) {
  if (!game->running()) return 0;
  quorila::web::DomKey key = quorila::web::FromDomKey(name, shift != 0);
  engine::Input& input = game->session->player().input();
  if (key.back)
    input.FeedBack(repeat != 0);
  else if (key.key)
    input.FeedKeyDown(*key.key, repeat != 0);
  return key.back || key.key ? 1 : 0;
}

// How the buttons of pad `index` stand (bit n for button n of the standard mapping), as the
// page reads them once a frame; -1 when the pad is gone.
void quorila_pad(WebGame* game, int index, int held) {
  if (!game->running()) return;
  engine::Input& input = game->session->player().input();
  if (held < 0)
    input.FeedPadGone(index);
  else
    input.FeedPadButtons(index, static_cast<uint32_t>(held));
}

// The back key, as the phone's back button through the page's history.
void quorila_back(WebGame* game) {
  if (game->running()) game->session->player().input().FeedBack();
}

void quorila_pause(WebGame* game, int paused) {
  if (game->running()) game->session->player().SetApplicationPaused(paused != 0);
}

// The longest script one run takes, in bytes: far more than any test's, while a text that is
// not a script (a file pasted by mistake) is refused before it is copied anywhere.
constexpr int kScriptLimit = 1 << 20;
// The frames one run may advance: ten minutes of play at 60 frames a second, a fraction of a
// second of the page's time; more would hold the page still for seconds. A longer wait is a
// run after another, with the page drawing in between.
constexpr int64_t kRunFrames = 36'000;

int quorila_run_limit() {
  return kScriptLimit;
}

// Runs `size` bytes of script lines at `text` as the headless runner does and answers with
// JSON: {"status": 0, "error": "", "snapshot": {...}}, the snapshot being the runner's `dump`
// after the last line run. The page puts the text on the heap: a long one would overflow the
// stack that ccall's strings take. A script refused as a whole (not text, too long, a NUL in
// it, too many frames) runs no line at all, so the game is as it was.
const char* quorila_run(WebGame* game, const char* text, int size) {
  if (!game->running()) return "{\"status\":1,\"error\":\"the game has not started\"}";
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
  // The page starts the game once the canvas is measured (page.js). The runtime stays alive
  // after main returns, as the web build never exits it, for the page's calls (the functions
  // above, which the link exports by name).
  return 0;
}
