// The real window under a virtual X display, driven by real X input events: the game a player
// runs, checked through its own screenshots against the headless runner's pictures of the same
// screens. Skipped where Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/image_compare.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/window_geometry.h"
#include "run_binary.h"
#include "scene/art_kit.h"

namespace quorila::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Half a phone's size keeps each screenshot quick, also in a sanitizer build.
constexpr int kGameWidth = 540, kGameHeight = 960;
constexpr int kChannelTolerance = 24;
constexpr double kDifferingShare = 0.002;

std::optional<std::string> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    fs::path p = fs::path(dir) / name;
    if (::access(p.c_str(), X_OK) == 0) return p.string();
  }
  return std::nullopt;
}

// A virtual X display for one test, and the window game on it.
class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    xvfb_ = FindProgram("Xvfb");
    xdotool_ = FindProgram("xdotool");
    if (!xvfb_ || !xdotool_) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    dir_ = TempDir("window");
    // Xvfb picks a free display itself and writes its number to the pipe.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    xvfbPid_ =
        // -noreset: a game started right after the last one closed must not meet a server that
        // is resetting itself, which a slow machine shows as "x11 not available".
        Spawn({*xvfb_, "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset"},
              {.output = dir_ / "xvfb", .cwd = dir_, .passFd = fds[1], .asFd = 3});
    ::close(fds[1]);
    ASSERT_GT(xvfbPid_, 0);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    ASSERT_FALSE(number.empty()) << ReadFile(dir_ / "xvfb.err");
    display_ = ":" + number;
    // F12's pictures go to the pictures folder that the user's folders name.
    fs::create_directories(dir_ / "config");
    WriteFile(dir_ / "config" / "user-dirs.dirs",
              "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"" +
                  Shots().parent_path().string() + "\"\n");
  }

  void TearDown() override {
    if (gamePid_ > 0) {
      ::kill(gamePid_, SIGKILL);
      Wait(gamePid_);
    }
    if (xvfbPid_ > 0) {
      ::kill(xvfbPid_, SIGTERM);
      Wait(xvfbPid_);
    }
    if (!HasFailure() && !dir_.empty()) fs::remove_all(dir_);
  }

  // `instead` replaces the variables of the same names.
  std::vector<std::string> GameEnv(const std::vector<std::string>& instead = {}) const {
    // The x11 driver even where a Wayland session is around; no sound device is needed.
    // Under the sanitizers, the leak check runs with the system libraries' leaks suppressed,
    // so a close that is not clean fails the test. The window's remembered place and the
    // user's folders are the test's, never the user's own.
    std::vector<std::string> env = {
        "DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
        "XDG_STATE_HOME=" + StateHome().string(), "XDG_CONFIG_HOME=" + (dir_ / "config").string()};
    for (std::string& e : SanitizerEnv()) env.push_back(std::move(e));
    // In English, whatever the machine's own locale, unless the test asks for another.
    env.insert(env.end(), {"LANG=C.UTF-8", "LANGUAGE=", "LC_ALL=", "LC_MESSAGES="});
    for (const std::string& e : instead) {
      const std::string name = e.substr(0, e.find('=') + 1);
      std::erase_if(env, [&](const std::string& old) { return old.starts_with(name); });
      env.push_back(e);
    }
    return env;
  }

  fs::path StateHome() const { return dir_ / "state"; }
  // Where F12 saves: the Quorila folder in the pictures folder.
  fs::path Shots() const { return dir_ / "pictures" / "Quorila"; }

  // The game's frames each take a tenth of a second of game time, so that its intro and
  // animations pass in a few dozen frames rather than seconds of the clock.
  void StartGame(std::vector<std::string> flags, const std::vector<std::string>& env = {}) {
    std::vector<std::string> argv =
        QuorilaArgs({"--screen", std::to_string(kGameWidth) + "x" + std::to_string(kGameHeight),
                     "--seed", "3", "--store", (dir_ / "progress.db").string(), "--dt", "0.1"});
    argv.insert(argv.end(), flags.begin(), flags.end());
    gamePid_ = Spawn(argv, {.output = dir_ / "game", .cwd = dir_, .env = GameEnv(env)});
    ASSERT_GT(gamePid_, 0);
  }

  // Sends one key (or chord) to the window and gives the game a few frames to take it.
  void Key(const std::string& window, const std::string& key) {
    Xdotool({"key", "--window", window, key});
    std::this_thread::sleep_for(200ms);
  }

  // Waits up to 20 seconds for the game to end by itself; its exit status, or -1 if it did not.
  int WaitForExit() {
    for (auto until = std::chrono::steady_clock::now() + 20s;
         std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(100ms)) {
      int status = 0;
      if (::waitpid(gamePid_, &status, WNOHANG) == gamePid_) {
        gamePid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
    }
    return -1;
  }

  // Runs xdotool with `args` and returns what it printed.
  std::string Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{*xdotool_};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid =
        Spawn(argv, {.output = dir_ / "xdotool", .cwd = dir_, .env = {"DISPLAY=" + display_}});
    EXPECT_EQ(Wait(pid), 0) << ReadFile(dir_ / "xdotool.err");
    return ReadFile(dir_ / "xdotool.out");
  }

  // The game's window id, once it is mapped and stays: SDL may make the window again for its
  // renderer, so the same one must be found twice in a row.
  std::string FindWindow() {
    std::string last;
    for (auto until = std::chrono::steady_clock::now() + 20s;
         std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(200ms)) {
      std::vector<std::string> argv{*xdotool_, "search", "--onlyvisible", "--name", "^Quorila$"};
      pid_t pid =
          Spawn(argv, {.output = dir_ / "search", .cwd = dir_, .env = {"DISPLAY=" + display_}});
      Wait(pid);
      std::string out = ReadFile(dir_ / "search.out");
      std::string found = out.substr(0, out.find('\n'));
      if (!found.empty() && found == last) return found;
      last = found;
    }
    return "";
  }

  // The window's inside in the desktop's coordinates.
  sdl::Place Geometry(const std::string& window) {
    sdl::Place p;
    std::stringstream lines(Xdotool({"getwindowgeometry", "--shell", window}));
    for (std::string line; std::getline(lines, line);) {
      size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      std::string key = line.substr(0, eq);
      int value = std::stoi(line.substr(eq + 1));
      if (key == "X") p.x = value;
      if (key == "Y") p.y = value;
      if (key == "WIDTH") p.width = value;
      if (key == "HEIGHT") p.height = value;
    }
    return p;
  }

  // Closes the game as the desktop does and waits for it to end.
  void StopGame() {
    ::kill(gamePid_, SIGTERM);
    EXPECT_EQ(Wait(gamePid_), 0) << ReadFile(dir_ / "game.err");
    gamePid_ = -1;
  }

  // Where the game pixel (x, y) (origin bottom-left) is in the window, through its letterbox.
  std::pair<int, int> WindowPoint(const std::string& window, float x, float y) {
    std::string shell = Xdotool({"getwindowgeometry", "--shell", window});
    int w = 0, h = 0;
    std::stringstream lines(shell);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("WIDTH=", 0) == 0) w = std::stoi(line.substr(6));
      if (line.rfind("HEIGHT=", 0) == 0) h = std::stoi(line.substr(7));
    }
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    engine::Vec2 p = sdl::FitLetterbox(w, h, kGameWidth, kGameHeight).ToOutput({x, y});
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
  }

  // Presses F12 and returns the game's screenshot, once it is written.
  std::optional<engine::Bitmap> Screenshot(const std::string& window) {
    if (fs::exists(Shots())) fs::remove_all(Shots());
    Xdotool({"mousemove", "--window", window, "5", "5", "key", "F12"});
    std::optional<fs::path> shot;
    for (int i = 0; i < 150 && !shot; ++i) {
      std::this_thread::sleep_for(100ms);
      if (!fs::exists(Shots())) continue;
      for (auto& entry : fs::directory_iterator(Shots())) {
        std::string name = entry.path().filename().string();
        if (name.rfind("quorila-", 0) == 0 && entry.path().extension() == ".png")
          shot = entry.path();
      }
    }
    if (!shot) return std::nullopt;
    return ReadPng(shot->string());
  }

  // Presses F12 until the game's screenshot shows `expected`; the last screenshot's difference
  // is given when it never does.
  ImageDifference WaitForScreen(const std::string& window, const engine::Bitmap& expected) {
    ImageDifference last;
    for (auto until = std::chrono::steady_clock::now() + 60s;
         std::chrono::steady_clock::now() < until;) {
      if (std::optional<engine::Bitmap> shot = Screenshot(window)) {
        last = Compare(*shot, expected, kChannelTolerance);
        if (last.sameSize && last.Fraction() <= kDifferingShare) return last;
      }
      std::this_thread::sleep_for(300ms);
    }
    return last;
  }

  std::optional<std::string> xvfb_, xdotool_;
  fs::path dir_;
  std::string display_;
  pid_t xvfbPid_ = -1, gamePid_ = -1;
};

// The headless runner's picture of a screen, and the rectangle of an item on it.
struct Reference {
  engine::Bitmap picture;
  nlohmann::json snapshot;
};

Reference Headless(const std::string& script, const fs::path& dir, const std::string& name,
                   const std::vector<std::string>& flags = {}) {
  fs::path png = dir / (name + ".png");
  std::vector<std::string> args = {"--headless", "--screen",
                                   std::to_string(kGameWidth) + "x" + std::to_string(kGameHeight),
                                   "--seed", "3"};
  args.insert(args.end(), flags.begin(), flags.end());
  RunResult r = RunQuorila(args, script + "screenshot " + png.string() + "\ndump -\n", name);
  EXPECT_EQ(r.status, 0) << r.err;
  return {ReadPng(png.string()), r.status == 0 ? r.Json() : nlohmann::json()};
}

TEST_F(Window, ClicksThroughTheIntroAndMainMenuIntoSettingsAfterAResize) {
  Reference mainMenu = Headless("frames 300\n", dir_, "main");
  Reference settings =
      Headless("frames 300\nclick Menu/mMain/Settings\nframes 1\n", dir_, "settings");
  ASSERT_GT(mainMenu.picture.width, 0);
  const nlohmann::json* button = ObjectAt(mainMenu.snapshot, "Menu/mMain/Settings");
  ASSERT_NE(button, nullptr);
  const auto& rect = (*button)["rect"];
  float cx = rect[0].get<float>() + rect[2].get<float>() / 2;
  float cy = rect[1].get<float>() + rect[3].get<float>() / 2;

  StartGame({});
  std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << ReadFile(dir_ / "game.err");

  // The intro plays for a few seconds; then the main menu shows, as the headless runner has it.
  ImageDifference atMenu = WaitForScreen(window, mainMenu.picture);
  ASSERT_TRUE(atMenu.sameSize && atMenu.Fraction() <= kDifferingShare)
      << "the main menu never showed: " << atMenu.differing << " pixels differ";

  // A window of another shape: the game keeps its screen, letterboxed, and the pointer still
  // lands where the picture shows the button.
  Xdotool({"windowsize", "--sync", window, "900", "600"});
  std::this_thread::sleep_for(300ms);
  auto [x, y] = WindowPoint(window, cx, cy);
  Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
  ImageDifference atSettings = WaitForScreen(window, settings.picture);
  EXPECT_TRUE(atSettings.sameSize && atSettings.Fraction() <= kDifferingShare)
      << "the settings screen never showed: " << atSettings.differing << " pixels differ";

  // Closing the window ends the game cleanly.
  ::kill(gamePid_, SIGTERM);
  EXPECT_EQ(Wait(gamePid_), 0) << ReadFile(dir_ / "game.err");
  gamePid_ = -1;
}

// The keyboard reaches the game as the headless runner's keys do: the first key shows the focus,
// the arrows move it, Enter presses.
TEST_F(Window, KeysMoveTheFocusAndPressAButton) {
  const std::string keys = "key down\nframes 1\nkey down\nframes 1\nkey down\nframes 1\n";
  Reference focused = Headless("frames 300\n" + keys, dir_, "focused");
  Reference settings = Headless("frames 300\n" + keys + "key return\nframes 2\n", dir_, "keyed");
  ASSERT_EQ(focused.snapshot["game"]["keyFocus"], "Canvas/Menu/mMain/Settings");

  StartGame({});
  std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << ReadFile(dir_ / "game.err");
  ImageDifference atMenu = WaitForScreen(window, Headless("frames 300\n", dir_, "main").picture);
  ASSERT_TRUE(atMenu.sameSize && atMenu.Fraction() <= kDifferingShare)
      << "the main menu never showed: " << atMenu.differing << " pixels differ";

  Xdotool({"mousemove", "--window", window, "5", "5", "key", "Down", "Down", "Down"});
  ImageDifference atFocus = WaitForScreen(window, focused.picture);
  EXPECT_TRUE(atFocus.sameSize && atFocus.Fraction() <= kDifferingShare)
      << "the focus never showed on Settings: " << atFocus.differing << " pixels differ";
  Xdotool({"key", "Return"});
  ImageDifference atSettings = WaitForScreen(window, settings.picture);
  EXPECT_TRUE(atSettings.sameSize && atSettings.Fraction() <= kDifferingShare)
      << "Enter never opened the settings: " << atSettings.differing << " pixels differ";
  StopGame();
}

// What the window shows on the display, read back from the X server: frames that change a
// little (the focus moving) are shown only where they changed, and the window then shows what
// the same frame presented whole does, after a resize.
TEST_F(Window, ShowsAFramePresentedInPartsAsTheSameFramePresentedWhole) {
  std::optional<std::string> import = FindProgram("import");
  if (!import) GTEST_SKIP() << "ImageMagick's import is not installed";
  // The window counts the frames it showed in part under --fps, which shows the frame rate too:
  // the headless runner's pictures show it at the window's frame time.
  const std::vector<std::string> overlay = {"--fps", "--dt", "0.1"};
  Reference mainMenu = Headless("frames 300\n", dir_, "main", overlay);
  Reference focused = Headless("frames 300\nkey down\nframes 1\n", dir_, "focused", overlay);
  StartGame({"--fps"});
  std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << ReadFile(dir_ / "game.err");
  const auto resize = [&](int w, int h) {
    Xdotool({"windowsize", "--sync", window, std::to_string(w), std::to_string(h)});
    std::this_thread::sleep_for(500ms);
  };
  const auto shown = [&](const std::string& name) {
    const fs::path png = dir_ / (name + ".png");
    pid_t pid = Spawn({*import, "-window", window, png.string()},
                      {.output = dir_ / "import", .cwd = dir_, .env = {"DISPLAY=" + display_}});
    EXPECT_EQ(Wait(pid), 0) << ReadFile(dir_ / "import.err");
    return ReadPng(png.string());
  };
  resize(kGameWidth, kGameHeight);
  ImageDifference atMenu = WaitForScreen(window, mainMenu.picture);
  ASSERT_TRUE(atMenu.sameSize && atMenu.Fraction() <= kDifferingShare)
      << "the main menu never showed: " << atMenu.differing << " pixels differ";

  Xdotool({"mousemove", "--window", window, "5", "5", "key", "Down"});
  ASSERT_TRUE(WaitForScreen(window, focused.picture).Fraction() <= kDifferingShare);
  const engine::Bitmap inParts = shown("parts");
  resize(kGameWidth / 2, kGameHeight / 2);
  resize(kGameWidth, kGameHeight);
  ImageDifference d = Compare(inParts, shown("whole"), 0);
  EXPECT_TRUE(d.sameSize && d.differing == 0) << d.differing << " pixels differ";
  StopGame();

  // Mesa's GL, which the virtual display has, can show part of a window, and draw a frame that
  // changed little straight onto its back buffer.
  const std::string err = ReadFile(dir_ / "game.err");
  for (const char* counted : {" of the frames drawn shown only where they changed",
                              " of them drawn straight onto the one before"}) {
    const size_t at = err.find(counted);
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_GT(std::stol(err.substr(err.rfind(' ', at - 1) + 1)), 0) << counted << '\n' << err;
  }
}

// A desktop game ends where a phone's would go to the background: Escape on the main menu asks
// first, its No stays, its Yes ends the game as a clean exit.
TEST_F(Window, EscapeOnTheMainMenuAsksBeforeItQuits) {
  Reference mainMenu = Headless("frames 300\n", dir_, "main");
  // Back from the question by keys, the focus shows on the main menu's first button.
  Reference focused = Headless("frames 300\nkey down\nframes 1\n", dir_, "focused");
  StartGame({});
  std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << ReadFile(dir_ / "game.err");
  ImageDifference atMenu = WaitForScreen(window, mainMenu.picture);
  ASSERT_TRUE(atMenu.sameSize && atMenu.Fraction() <= kDifferingShare)
      << "the main menu never showed: " << atMenu.differing << " pixels differ";

  Key(window, "Escape");
  std::optional<engine::Bitmap> asked = Screenshot(window);
  ASSERT_TRUE(asked) << ReadFile(dir_ / "game.err");
  EXPECT_GT(Compare(*asked, mainMenu.picture, kChannelTolerance).Fraction(), 0.02)
      << "Escape left the main menu on the screen";
  // The question opens on No: the first key shows the focus there, the second presses it.
  Key(window, "Return");
  Key(window, "Return");
  ImageDifference back = WaitForScreen(window, focused.picture);
  EXPECT_TRUE(back.sameSize && back.Fraction() <= kDifferingShare)
      << "No did not come back to the main menu: " << back.differing << " pixels differ";
  ASSERT_GT(gamePid_, 0);

  Key(window, "Escape");
  Key(window, "Left");
  Key(window, "Return");
  EXPECT_EQ(WaitForExit(), 0) << ReadFile(dir_ / "game.err");
}

TEST_F(Window, CtrlQQuitsAtOnce) {
  StartGame({});
  std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << ReadFile(dir_ / "game.err");
  Key(window, "ctrl+q");
  EXPECT_EQ(WaitForExit(), 0) << ReadFile(dir_ / "game.err");
}

// Full screen is the window's own state, remembered beside its place and nowhere in the store.
// F11 turns it round from what the window is now, so a run that starts full screen turns it off.
// (The virtual display has no window manager to make the window fill it, so the remembered
// choice is what shows.)
TEST_F(Window, F11GoesFullScreenAndTheNextRunStartsSo) {
  const fs::path file = StateHome() / "quorila" / "fullscreen";
  for (const char* after : {"on\n", "off\n", "on\n"}) {
    SCOPED_TRACE(after);
    StartGame({});
    std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << ReadFile(dir_ / "game.err");
    Key(window, "F11");
    for (auto until = std::chrono::steady_clock::now() + 10s;
         ReadFile(file) != after && std::chrono::steady_clock::now() < until;)
      std::this_thread::sleep_for(100ms);
    EXPECT_EQ(ReadFile(file), after);
    StopGame();
  }
  EXPECT_FALSE(fs::exists(StateHome() / "quorila" / "fullscreen.part"));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// F12 saves into the Quorila folder of the pictures folder that user-dirs.dirs names, or of
// ~/Pictures without one, and says where in one line.
TEST_F(Window, F12SavesIntoThePicturesFolderAndSaysWhere) {
  const fs::path home = dir_ / "home";
  for (bool named : {true, false}) {
    SCOPED_TRACE(named ? "named by user-dirs.dirs" : "~/Pictures");
    const fs::path folder = named ? Shots() : home / "Pictures" / "Quorila";
    std::vector<std::string> env = {"HOME=" + home.string()};
    if (!named) env.push_back("XDG_CONFIG_HOME=" + (dir_ / "no-config").string());
    StartGame({}, env);
    std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << ReadFile(dir_ / "game.err");
    std::this_thread::sleep_for(1s);  // past the first frame
    Key(window, "F12");
    std::string out;
    for (auto until = std::chrono::steady_clock::now() + 20s;
         out.empty() && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(100ms))
      out = ReadFile(dir_ / "game.out");
    StopGame();
    const std::string said = "quorila: saved " + folder.string() + "/quorila-";
    ASSERT_EQ(out.rfind(said, 0), 0u) << out;
    EXPECT_TRUE(out.ends_with(".png\n")) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_TRUE(fs::exists(out.substr(15, out.size() - 16))) << out;
  }
}

// Without a sound device the game says so once and plays on silently, with none of the sound
// library's own lines. ALSA with an empty configuration finds no device on any machine.
TEST_F(Window, WithNoSoundDeviceItSaysSoInOneLine) {
  WriteFile(dir_ / "empty-alsa.conf", "");
  StartGame({"--frames", "20"},
            {"SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=" + (dir_ / "empty-alsa.conf").string()});
  EXPECT_EQ(Wait(gamePid_), 0) << ReadFile(dir_ / "game.err");
  gamePid_ = -1;
  std::string err = ReadFile(dir_ / "game.err");
  EXPECT_EQ(err.rfind("quorila: no sound device (", 0), 0u) << err;
  EXPECT_TRUE(err.ends_with("); the game plays silently\n")) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(Window, ScreenshotFlagSavesTheSettledMainMenuAndQuits) {
  // The display's pointer rests in its middle, which is the middle of the centred window, and
  // the button there shows it as it would the headless runner's mouse.
  Reference mainMenu = Headless("frames 300\nmouse move " + std::to_string(kGameWidth / 2) + " " +
                                    std::to_string(kGameHeight / 2) + "\nframes 1\n",
                                dir_, "main");
  StartGame({"--screenshot", (dir_ / "shot.png").string()});
  EXPECT_EQ(Wait(gamePid_), 0) << ReadFile(dir_ / "game.err");
  gamePid_ = -1;
  ImageDifference d =
      Compare(ReadPng((dir_ / "shot.png").string()), mainMenu.picture, kChannelTolerance);
  EXPECT_TRUE(d.sameSize && d.Fraction() <= kDifferingShare) << d.differing << " pixels differ";
}

// The environment's language, as a desktop session sets it, is the one the window starts in.
TEST_F(Window, StartsInTheLanguageOfItsEnvironment) {
  const std::string size = std::to_string(kGameWidth) + "x" + std::to_string(kGameHeight);
  const fs::path png = dir_ / "german.png";
  RunResult german = RunQuorila({"--headless", "--screen", size, "--seed", "3", "--language", "de"},
                                "frames 300\nmouse move " + std::to_string(kGameWidth / 2) + " " +
                                    std::to_string(kGameHeight / 2) + "\nframes 1\nscreenshot " +
                                    png.string() + "\ndump -\n",
                                "german");
  ASSERT_EQ(german.status, 0) << german.err;
  ASSERT_EQ(german.Json()["game"]["language"], "de");

  StartGame({"--screenshot", (dir_ / "shot.png").string()},
            {"LANG=de_DE.UTF-8", "LANGUAGE=", "LC_ALL=", "LC_MESSAGES="});
  EXPECT_EQ(Wait(gamePid_), 0) << ReadFile(dir_ / "game.err");
  gamePid_ = -1;
  ImageDifference d =
      Compare(ReadPng((dir_ / "shot.png").string()), ReadPng(png.string()), kChannelTolerance);
  EXPECT_TRUE(d.sameSize && d.Fraction() <= kDifferingShare) << d.differing << " pixels differ";
}

TEST_F(Window, RemembersItsPlaceBetweenRunsAndForgetsASizeTooLargeForTheDisplay) {
  StartGame({});
  std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << ReadFile(dir_ / "game.err");
  Xdotool({"windowsize", "--sync", window, "400", "720"});
  Xdotool({"windowmove", "--sync", window, "120", "80"});
  std::this_thread::sleep_for(500ms);  // for the game to see the new place
  StopGame();

  StartGame({});
  window = FindWindow();
  ASSERT_FALSE(window.empty()) << ReadFile(dir_ / "game.err");
  EXPECT_EQ(Geometry(window), (sdl::Place{120, 80, 400, 720}));
  StopGame();

  // Remembered from a larger display than this one: the default window instead.
  WriteFile(StateHome() / "quorila" / "window",
            sdl::FormatPlace({0, 0, 1900, 1200}, kGameWidth, kGameHeight));
  StartGame({});
  window = FindWindow();
  ASSERT_FALSE(window.empty()) << ReadFile(dir_ / "game.err");
  sdl::Size expected = sdl::FitWindow(1280, 1024, kGameWidth, kGameHeight);
  sdl::Place got = Geometry(window);
  EXPECT_EQ(got.width, expected.width);
  EXPECT_EQ(got.height, expected.height);
  StopGame();
}

// Whatever stands where the place is remembered, the window opens as it would without one.
TEST_F(Window, OpensWhateverStandsAtItsPlaceFile) {
  const fs::path file = StateHome() / "quorila" / "window";
  for (const char* what : {"a pipe", "a link to /dev/zero", "a place at the end of the numbers"}) {
    SCOPED_TRACE(what);
    fs::remove_all(StateHome());
    fs::create_directories(file.parent_path());
    const std::string name = what;
    if (name == "a pipe")
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    else if (name == "a link to /dev/zero")
      fs::create_symlink("/dev/zero", file);
    else
      WriteFile(file,
                sdl::FormatPlace({2147483547, 2147483547, 400, 720}, kGameWidth, kGameHeight));
    StartGame({});
    ASSERT_FALSE(FindWindow().empty()) << ReadFile(dir_ / "game.err");
    StopGame();
  }
}

TEST_F(Window, ShowsTheEmblemAsItsIcon) {
  std::optional<std::string> xprop = FindProgram("xprop");
  if (!xprop) GTEST_SKIP() << "xprop is not installed";
  StartGame({});
  std::string window = FindWindow();
  ASSERT_FALSE(window.empty()) << ReadFile(dir_ / "game.err");
  // The icon is painted once the window is open, so it may come a moment later.
  // "_NET_WM_ICON = width, height, then one 0xAARRGGBB pixel after another"
  std::string text;
  for (auto until = std::chrono::steady_clock::now() + 20s;
       text.find('=') == std::string::npos && std::chrono::steady_clock::now() < until;
       std::this_thread::sleep_for(100ms)) {
    pid_t pid = Spawn({*xprop, "-id", window, "-notype", "32c", "_NET_WM_ICON"},
                      {.output = dir_ / "xprop", .cwd = dir_, .env = {"DISPLAY=" + display_}});
    ASSERT_EQ(Wait(pid), 0) << ReadFile(dir_ / "xprop.err");
    text = ReadFile(dir_ / "xprop.out");
  }
  ASSERT_NE(text.find('='), std::string::npos) << text;
  std::stringstream values(text.substr(text.find('=') + 1));
  std::vector<uint32_t> icon;
  for (std::string v; std::getline(values, v, ',');) icon.push_back(std::stoul(v));
  engine::Bitmap emblem = art::PaintEmblem(128);
  ASSERT_EQ(icon.size(), 2 + static_cast<size_t>(emblem.width * emblem.height));
  EXPECT_EQ(icon[0], 128u);
  EXPECT_EQ(icon[1], 128u);
  size_t differing = 0;
  for (size_t i = 0; i + 2 < icon.size(); ++i) {
    const uint8_t* p = &emblem.rgba[i * 4];
    uint32_t argb = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    if (icon[i + 2] != argb) ++differing;
  }
  EXPECT_EQ(differing, 0u);
  StopGame();
}

// --level skips the how-to that a first run would show, and the board is the one the headless
// runner deals for the same seed once the how-to has been clicked through.
TEST_F(Window, LevelFlagGoesStraightToTheBoardOnAFirstRun) {
  Reference board = Headless(
      "frames 300\nlevel 4 5 1\nframes 1\nclick Menu/mHowTo/Continue\nframes 1\n"
      "click Menu/mHowTo2/Continue\nframes 32\n",
      dir_, "board");
  ASSERT_EQ(board.snapshot["game"]["state"], 2) << "the level is not being played";
  StartGame({"--level", "4", "5", "1", "--screenshot", (dir_ / "shot.png").string()});
  EXPECT_EQ(Wait(gamePid_), 0) << ReadFile(dir_ / "game.err");
  gamePid_ = -1;
  ImageDifference d =
      Compare(ReadPng((dir_ / "shot.png").string()), board.picture, kChannelTolerance);
  EXPECT_TRUE(d.sameSize && d.Fraction() <= kDifferingShare) << d.differing << " pixels differ";
}

// A still screen is not drawn again, but the game still runs every frame: the intro ends and
// the main menu shows, after which the frames change nothing.
TEST_F(Window, DrawsOnlyTheFramesThatChange) {
  // The intro takes 45 frames of a tenth of a second, fading in and out over 20 of them; the
  // rest of the frames show the still main menu.
  StartGame({"--fps", "--frames", "120"});
  EXPECT_EQ(Wait(gamePid_), 0) << ReadFile(dir_ / "game.err");
  gamePid_ = -1;
  std::string err = ReadFile(dir_ / "game.err");
  size_t at = err.find(" frames drawn, ");
  ASSERT_NE(at, std::string::npos) << err;
  long drawn = std::stol(err.substr(err.rfind(' ', at - 1) + 1));
  long unchanged = std::stol(err.substr(at + 15));
  EXPECT_GT(drawn, 20) << err;  // the intro's fades move every frame
  EXPECT_GT(unchanged, 60) << err;
  EXPECT_EQ(drawn + unchanged, 120) << err;
}

// The window's own flag for a level, checked without a display: its mistakes are caught before
// anything opens.
TEST(WindowFlags, LevelFlagIsCheckedAndBelongsToTheWindow) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  for (const Case& c : {
           Case{{"--level", "1", "2"}, "quorila: --level needs PACK COLORS LEVEL"},
           Case{{"--level", "1", "two", "1"},
                "quorila: --level wants three whole numbers: PACK COLORS LEVEL"},
           Case{{"--headless", "--level", "1", "2", "1"},
                "quorila: --level is for the window; a headless script uses 'level'"},
           Case{{"--frames", "0"}, "quorila: --frames wants a whole number above 0, not '0'"},
           Case{{"--headless", "--frames", "3"},
                "quorila: --frames is for the window; a headless script says how many frames"},
       }) {
    RunResult r = RunQuorila(c.args, "", "window-flags");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.error + "\n");
  }
  RunResult help = RunQuorila({"--help"}, "", "window-help");
  EXPECT_NE(help.out.find("--level PACK COLORS LEVEL"), std::string::npos);
  // It tells the window's --level apart from the headless command, which shows the how-to.
  EXPECT_NE(help.out.find("skipping the how-to screens"), std::string::npos);
  RunResult version = RunQuorila({"--version"}, "", "window-version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("quorila ") + QUORILA_VERSION + "\n");
}

// The variables that name a display, taken out of this process's environment (and so out of
// the game's, which inherits it) while it lives, and put back after.
class WithoutDisplay {
 public:
  // `set` gives variables their values for the while too.
  explicit WithoutDisplay(const std::vector<std::pair<std::string, std::string>>& set = {}) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
      Save(name);
      ::unsetenv(name);
    }
    for (const auto& [name, value] : set) {
      Save(name);
      ::setenv(name.c_str(), value.c_str(), 1);
    }
  }
  ~WithoutDisplay() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  void Save(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

constexpr const char* kNoDisplay = "quorila: no display found; --headless runs without one\n";

TEST(WindowFlags, WithNoDisplayNamedTheWindowSaysSoAndStops) {
  WithoutDisplay none;
  // Were it to run unseen after all, the screenshot would end it with status 0.
  fs::path dir = TempDir("unseen");
  RunResult r = RunQuorila({"--screenshot", (dir / "shot.png").string()}, "", "no-display");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, kNoDisplay);
  EXPECT_FALSE(fs::exists(dir / "shot.png"));
  fs::remove_all(dir);
}

// A display that is named but answers nobody leaves SDL only the drivers that draw into nothing.
TEST(WindowFlags, WithADisplayThatIsNotThereTheWindowSaysSoAndStops) {
  // A console's DRM device would be a display of its own.
  if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "this machine has a DRM device";
  fs::path runtime = TempDir("no-display-runtime");
  std::filesystem::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
  // Display 999 has no server; the runtime folder, where a Wayland server would be, is empty.
  // SDL's probing leaves D-Bus's allocations to the end of the process, as under the window
  // tests; tools/lsan.supp keeps those, and only those, out of the leak check.
  std::vector<std::pair<std::string, std::string>> env = {{"DISPLAY", ":999"},
                                                          {"XDG_RUNTIME_DIR", runtime.string()}};
  for (const std::string& e : SanitizerEnv())
    env.emplace_back(e.substr(0, e.find('=')), e.substr(e.find('=') + 1));
  WithoutDisplay none(env);
  RunResult r = RunQuorila({}, "", "dead-display");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, kNoDisplay);
  fs::remove_all(runtime);
}

}  // namespace
}  // namespace quorila::testing
