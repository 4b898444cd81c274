#include "app/window.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "app/session.h"
#include "platform/sdl/desktop_java.h"
#include "platform/sdl/window.h"

namespace quorila {

namespace {

// How long the game shows its first settled screen before --screenshot takes it, so that the
// menu's own entrance has finished.
constexpr float kSettleSeconds = 0.5f;

std::string LevelProblem(const Game& g, const Options::Level& l) {
  if (l.pack < 1 || l.pack > static_cast<int>(g.levels.size()))
    return "no pack " + std::to_string(l.pack);
  const auto& byColors = g.levels[l.pack - 1];
  if (l.colors < 2 || l.colors - 2 >= static_cast<int>(byColors.size()))
    return "pack " + std::to_string(l.pack) + " has no " + std::to_string(l.colors) + " colors";
  if (l.level < 1 || l.level > static_cast<int>(byColors[l.colors - 2].size()))
    return "no level " + std::to_string(l.level) + " with " + std::to_string(l.colors) +
           " colors in pack " + std::to_string(l.pack);
  return "";
}

// A new file name in the current folder for an F12 screenshot.
std::string ScreenshotName() {
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::string base = std::string("quorila-") + stamp;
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

}  // namespace

int RunWindow(const Options& options) {
  std::string error;
  auto fonts = SharedFonts(options.fontPath, &error);
  if (!fonts) {
    std::cerr << error << '\n';
    return 2;
  }
  // The window comes first so that SDL outlives the session and the sound plugin in it.
  auto window = sdl::Window::Open("Quorila", options.screenWidth, options.screenHeight, &error);
  if (!window) {
    std::cerr << error << '\n';
    return 1;
  }

  std::string storePath = options.storePath;
  if (storePath.empty()) {
    std::string folder = sdl::PrefFolder("Tamberlyn", "Quorila");
    if (!folder.empty()) storePath = folder + "progress.db";
  }
  if (storePath.empty())
    std::cerr << "quorila: no per-user data folder; progress lasts only until the game closes\n";
  SessionConfig config = ConfigFromOptions(options, fonts, storePath);
  config.urls = sdl::MakeUrlOpener();
  Session session(std::move(config));
  sdl::Window& win = *window;
  sdl::RegisterDesktopJava(session.player().java(), sdl::DataFolder(), [&win] { win.Minimise(); });
  session.Start();
  engine::Player& player = session.player();
  player.pictures().DeferPainting();
  Game& game = session.game();
  if (options.level) {
    if (std::string why = LevelProblem(game, *options.level); !why.empty()) {
      std::cerr << "quorila: --level: " << why << '\n';
      return 2;
    }
  }

  bool levelChosen = false;
  float settledFor = -1;  // seconds since the first settled frame, -1 before it
  FrameLog log;
  long shown = 0;
  using Clock = std::chrono::steady_clock;
  for (;;) {
    sdl::WindowEvents events = win.Poll(player);
    if (events.quit) break;
    float dt = win.NextFrameTime();
    Clock::time_point start = Clock::now();
    player.Frame(dt);
    bool introOver = game.state != StateIntro;
    if (introOver && options.level && !levelChosen) {
      game.MenuPlayOk(options.level->pack, options.level->colors, options.level->level);
      // A first run shows how to play before the board; a chosen level goes straight to it.
      if (game.activeMenu == "mHowTo") game.MenuPlayStart();
      levelChosen = true;
    }
    bool settled = options.level ? levelChosen && game.state == StatePlay : introOver;
    if (settledFor >= 0)
      settledFor += dt;
    else if (settled)
      settledFor = 0;

    // A minimised window shows nothing; the game still runs its frames (paused, as told).
    if (!win.minimised()) {
      win.Present(player.BuildDrawList(), player.pictures());
      if (++shown == 1 && options.fps) PrintFirstFrameTime();
      // What the frame asked for is painted once it is shown, for the next one.
      player.pictures().PaintWanted();
      if (options.frames > 0 && shown >= options.frames) break;
    }
    log.Add(dt, std::chrono::duration<double>(Clock::now() - start).count() - win.lastWait());

    if (events.screenshot) {
      std::string name = ScreenshotName();
      if (win.SaveScreenshot(player.BuildDrawList(), player.pictures(), name, &error))
        std::cout << "quorila: saved " << name << std::endl;
      else
        std::cerr << error << '\n';
    }
    if (!options.screenshotPath.empty() && settledFor >= kSettleSeconds) {
      if (!win.SaveScreenshot(player.BuildDrawList(), player.pictures(), options.screenshotPath,
                              &error)) {
        std::cerr << error << '\n';
        return 1;
      }
      break;
    }
  }
  if (options.fps) {
    log.Print(win.rendererName());
    std::cerr << "quorila: " << win.framesDrawn() << " frames drawn, " << win.framesSkipped()
              << " unchanged and not drawn again\n";
  }
  return 0;
}

}  // namespace quorila
