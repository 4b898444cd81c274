#include "app/window.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "app/fonts.h"
#include "app/session.h"
#include "app/user_folder.h"
#include "engine/frame_loop.h"
#include "engine/url.h"
#include "game/choose_level.h"
#include "game/host_player.h"
#include "platform/sdl/data_folder.h"
#include "platform/sdl/desktop_java.h"
#include "platform/sdl/window.h"
#include "scene/art_kit.h"
#include "sound/peltavox.h"

namespace quorila {

namespace {

// How long the game shows its first settled screen before --screenshot takes it, so that the
// menu's own entrance has finished.
constexpr float kSettleSeconds = 0.5f;

// A new file for an F12 screenshot in the game's folder of the user's pictures, made where it
// is missing; "" with the reason in `error` when there is none to be had.
std::string ScreenshotName(std::string* error) {
  const std::string pictures = UserPicturesFolder();
  if (pictures.empty()) {
    *error = "quorila: cannot save a screenshot: no home folder to find the pictures folder in";
    return "";
  }
  const std::filesystem::path folder = std::filesystem::path(pictures) / "Quorila";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    *error = "quorila: cannot save a screenshot in " + folder.string() + ": " + ec.message();
    return "";
  }
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::string base = (folder / (std::string("quorila-") + stamp)).string();
  std::string name = base + ".png";
  for (int n = 2; std::filesystem::exists(name); ++n)
    name = base + "-" + std::to_string(n) + ".png";
  return name;
}

// Frame times of the run, summarised when it ends (with --fps).
class FrameLog {
 public:
  void Add(double frame, double work) {
    frames_.push_back(frame);
    work_.push_back(work);
  }
  void Print(const std::string& renderer) {
    // The first second is start-up (painting pictures, filling atlases), not the steady state.
    size_t skip = std::min<size_t>(60, frames_.size());
    std::vector<double> f(frames_.begin() + static_cast<long>(skip), frames_.end());
    std::vector<double> w(work_.begin() + static_cast<long>(skip), work_.end());
    if (f.empty()) return;
    double total = 0;
    for (double t : f) total += t;
    std::sort(f.begin(), f.end());
    std::sort(w.begin(), w.end());
    auto at = [](const std::vector<double>& v, double q) {
      return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))] *
             1000;
    };
    size_t late = static_cast<size_t>(
        std::count_if(f.begin(), f.end(), [](double t) { return t > 1.5 / 60; }));
    std::cerr << "quorila: " << f.size() << " frames on " << renderer << ", "
              << static_cast<double>(f.size()) / total << " fps; frame ms median " << at(f, 0.5)
              << ", 99% " << at(f, 0.99) << ", worst " << f.back() * 1000 << "; work ms median "
              << at(w, 0.5) << ", 99% " << at(w, 0.99) << "; " << late << " frames over 25 ms\n";
  }

 private:
  std::vector<double> frames_, work_;
};

// For start-up figures, which compare it with the time the program was started.
void PrintFirstFrameTime() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
  std::cerr << "quorila: first frame shown at " << ns / 1000000000 << '.' << std::setw(9)
            << std::setfill('0') << ns % 1000000000 << std::setfill(' ') << '\n';
}

// The store in the per-user folder, used when --store names none.
std::string DefaultStorePath(const Options& options) {
  if (!options.storePath.empty()) return "";
  std::string folder = MakeUserDataFolder("Tamberlyn", "Quorila");
  if (folder.empty()) {
    std::cerr << "quorila: no per-user data folder; progress lasts only until the game closes\n";
    return "";
  }
  return folder + "progress.db";
}

std::string OpenMessage(const sdl::OpenFailure& failure) {
  if (failure.noDisplay) return "quorila: no display found; --headless runs without one";
  return "quorila: cannot open a window: " + failure.detail;
}

// The frames of one run in the window, from the first event until the window closes or the
// --screenshot is taken.
class WindowLoop {
 public:
  WindowLoop(const Options& options, sdl::Window& win, Session& session)
      : options_(options),
        win_(win),
        player_(session.player()),
        game_(session.game()),
        loop_(session.player()) {}

  // Returns the process's exit status.
  int Run() {
    using Clock = std::chrono::steady_clock;
    for (;;) {
      sdl::WindowEvents events = win_.Poll(player_);
      if (events.quit) break;
      if (events.redraw) loop_.Invalidate();
      const float measured = win_.NextFrameTime();
      Clock::time_point start = Clock::now();
      // --dt: every frame takes that game time, so that a test runs the game at its own pace.
      if (options_.dtGiven)
        loop_.Frame(options_.dt, engine::FrameTime::Given);
      else
        loop_.Frame(measured, engine::FrameTime::Measured);
      const float dt = player_.deltaTime();
      ChooseLevelOnce();
      if (settledFor_ >= 0)
        settledFor_ += dt;
      else if (Settled())
        settledFor_ = 0;
      // A minimised window shows nothing; the game still runs its frames (paused, as told).
      if (!win_.minimised()) {
        win_.Present(loop_.ToPresent(), player_.pictures());
        if (++shown_ == 1) AfterTheFirstFrame();
        // What the frame asked for is painted once it is shown, for the next one.
        player_.pictures().PaintWanted();
        if (options_.frames > 0 && shown_ >= options_.frames) break;
      }
      log_.Add(measured,
               std::chrono::duration<double>(Clock::now() - start).count() - win_.lastWait());

      if (events.screenshot) SaveNamedScreenshot();
      if (!options_.screenshotPath.empty() && settledFor_ >= kSettleSeconds) {
        std::string error;
        if (!win_.SaveScreenshot(player_.drawList(), player_.pictures(), options_.screenshotPath,
                                 &error)) {
          std::cerr << error << '\n';
          return 1;
        }
        break;
      }
    }
    if (options_.fps) {
      log_.Print(win_.rendererName());
      std::cerr << "quorila: " << win_.framesDrawn() << " frames drawn, " << win_.framesSkipped()
                << " unchanged and not drawn again\n"
                << "quorila: " << win_.framesShownInPart()
                << " of the frames drawn shown only where they changed, "
                << win_.framesDrawnStraight() << " of them drawn straight onto the one before\n";
    }
    return 0;
  }

 private:
  // --level is played once the intro has ended, straight into the board: the how-to is for
  // someone who chose from the menus. It was checked against the catalogue before the loop.
  void ChooseLevelOnce() {
    if (!options_.level || levelChosen_ || game_.state == StateIntro) return;
    const Options::Level& l = *options_.level;
    ChooseLevel(game_, l.pack, l.colors, l.level, HowTo::Skip);
    levelChosen_ = true;
  }

  // The first screen worth a --screenshot: the main menu, or with --level the level in play.
  bool Settled() const {
    if (options_.level) return levelChosen_ && game_.state == StatePlay;
    return game_.state != StateIntro;
  }

  // What the first frame need not wait for: the icon's painting and the search for gamepads.
  void AfterTheFirstFrame() {
    if (options_.fps) PrintFirstFrameTime();
    win_.SetIcon(art::PaintEmblem(128));
    win_.EnableGamepads();
  }

  // F12: a screenshot under a new name in the user's pictures.
  void SaveNamedScreenshot() {
    std::string error, name = ScreenshotName(&error);
    if (!name.empty() && win_.SaveScreenshot(player_.drawList(), player_.pictures(), name, &error))
      std::cout << "quorila: saved " << name << std::endl;
    else
      std::cerr << error << '\n';
  }

  const Options& options_;
  sdl::Window& win_;
  engine::Player& player_;
  Game& game_;
  engine::FrameLoop loop_;
  bool levelChosen_ = false;
  float settledFor_ = -1;  // seconds since the first settled frame, -1 before it
  long shown_ = 0;         // frames shown so far
  FrameLog log_;
};

}  // namespace

int RunWindow(const Options& options) {
  std::string error;
  auto fonts = LoadGameFonts(options.fontPath, &error);
  if (!fonts) {
    std::cerr << error << '\n';
    return 2;
  }
  std::string dataFolder = sdl::FindDataFolder(&error);
  if (dataFolder.empty()) {
    std::cerr << error << '\n';
    return 1;
  }
  // The store before the window, so that a refused --store shows no window at all.
  std::optional<SessionConfig> config =
      ConfigFromOptions(options, fonts, DefaultStorePath(options), &error);
  if (!config) {
    std::cerr << error << '\n';
    return 2;
  }
  if (!SetUpTexts(options, dataFolder, true, *config, &error)) {
    std::cerr << error << '\n';
    return 1;
  }
  // The window comes before the session so that SDL outlives the session and the sound plugin
  // in it.
  sdl::OpenFailure failure;
  auto window = sdl::Window::Open("Quorila", options.screenWidth, options.screenHeight, &failure);
  if (!window) {
    std::cerr << OpenMessage(failure) << '\n';
    return failure.noDisplay ? 2 : 1;
  }

  config->urls = sdl::MakeUrlOpener(engine::FileUrl(dataFolder));
  config->scene.quitAsks = true;
  config->haptics = window->MakeHaptics();
  Session session(std::move(*config));
  sdl::Window& win = *window;
  // On a desktop, leaving the game (the quit question's Yes) ends it; there is no background.
  sdl::RegisterDesktopJava(session.player().java(),
                           {std::string(kSoundPluginClass), std::string(kHostPlayerClass),
                            std::string(kHostActivityField)},
                           dataFolder, [&win] { win.Quit(); });
  session.Start();
  session.player().pictures().DeferPainting();
  if (options.level) {
    const Options::Level& l = *options.level;
    if (std::string why = LevelProblem(session.game(), l.pack, l.colors, l.level); !why.empty()) {
      std::cerr << "quorila: --level: " << why << '\n';
      return 2;
    }
  }
  return WindowLoop(options, win, session).Run();
}

}  // namespace quorila
