// Script commands, one a line; '#' starts a comment; coordinates are screen pixels with the
// origin at the bottom left. Input commands apply to the next frame.
#include "app/script.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>
#include <vector>

#include "app/options.h"
#include "app/snapshot.h"
#include "engine/frame_loop.h"
#include "engine/widgets.h"
#include "game/choose_level.h"

namespace quorila {

namespace {

// A person's mistake in the script: reported with its line number, exit status 2.
struct ScriptError {
  std::string message;
};

std::vector<std::string> Words(const std::string& line) {
  std::string text = line.substr(0, line.find('#'));
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The longest script line read: a line is a command and a few numbers, so anything longer is a
// mistake (or a file that is not a script), and the bound keeps an endless line from filling
// memory.
constexpr size_t kMaxLine = 64 * 1024;

// One `frames` command runs at most this many frames: over four hours of play at 60 frames a
// second, far beyond any level's length, while a mistyped count (an extra zero or two) is refused
// at once instead of keeping the runner busy for hours.
constexpr int kMaxFrames = 1'000'000;

ScriptError LineTooLong() {
  return ScriptError{"the line is longer than " + std::to_string(kMaxLine / 1024) + " KiB"};
}

float Number(const std::string& s, const char* what) {
  float v = 0;
  if (!ReadFloat(s, v) || !std::isfinite(v))
    throw ScriptError{std::string(what) + " must be a number, not " + Quoted(s)};
  return v;
}

int Whole(const std::string& s, const char* what) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size())
    throw ScriptError{std::string(what) + " must be a whole number, not " + Quoted(s)};
  return v;
}

void Expect(const std::vector<std::string>& w, size_t n, const char* usage) {
  if (w.size() != n) throw ScriptError{std::string("usage: ") + usage};
}

class Runner {
 public:
  Runner(Session& session, float dt, Screenshotter screenshot)
      : session_(session), dt_(dt), screenshot_(std::move(screenshot)) {}

  void Execute(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    engine::Input& input = session_.player().input();
    if (cmd == "frames") {
      Expect(w, 2, "frames N");
      int n = Whole(w[1], "N");
      if (n < 0 || n > kMaxFrames)
        throw ScriptError{"frames wants 0 to " + std::to_string(kMaxFrames) + ", not " + w[1]};
      for (int i = 0; i < n; ++i) Frame();
    } else if (cmd == "dt") {
      Expect(w, 2, "dt SECONDS");
      std::optional<float> dt = ParseFrameTime(w[1]);
      if (!dt) throw ScriptError{"dt wants seconds from 0 to 10, not " + Quoted(w[1])};
      dt_ = *dt;
    } else if (cmd == "touch") {
      Expect(w, 4, "touch began|moved|stationary|ended|canceled X Y");
      input.FeedTouch(Phase(w[1]), {Number(w[2], "X"), Number(w[3], "Y")});
    } else if (cmd == "mouse") {
      Expect(w, 4, "mouse down|up|move X Y");
      engine::Vec2 at{Number(w[2], "X"), Number(w[3], "Y")};
      if (w[1] == "down" || w[1] == "up")
        input.FeedMouseButton(w[1] == "down", at);
      else if (w[1] == "move")
        input.FeedMouseMove(at);
      else
        throw ScriptError{"mouse wants down, up or move, not " + Quoted(w[1])};
    } else if (cmd == "back") {
      Expect(w, 1, "back");
      input.FeedBack();
    } else if (cmd == "key") {
      Expect(w, 2, "key NAME");
      PressKey(w[1], input);
    } else if (cmd == "keydown") {
      // As a backend reports a key: down, or the system's repeat while it is held.
      if (w.size() != 2 && !(w.size() == 3 && w[2] == "repeat"))
        throw ScriptError{"usage: keydown NAME [repeat]"};
      const bool repeat = w.size() == 3;
      if (w[1] == "escape")
        input.FeedBack(repeat);
      else
        input.FeedKeyDown(KeyNamed(w[1]), repeat);
    } else if (cmd == "pad") {
      Expect(w, 3, "pad down|up BUTTON");
      if (w[1] != "down" && w[1] != "up")
        throw ScriptError{"pad wants down or up, not " + Quoted(w[1])};
      input.FeedPadButton(0, PadButtonNamed(w[2]), w[1] == "down");
    } else if (cmd == "click") {
      Expect(w, 2, "click PATH");
      Click(w[1]);
    } else if (cmd == "pause" || cmd == "resume") {
      Expect(w, 1, cmd == "pause" ? "pause" : "resume");
      pendingPause_.push_back(cmd == "pause");
    } else if (cmd == "dump") {
      Expect(w, 2, "dump FILE|-");
      Dump(w[1]);
    } else if (cmd == "screenshot") {
      Expect(w, 2, "screenshot FILE.png");
      if (!screenshot_) throw ScriptError{"screenshot: this build has no renderer"};
      std::string error;
      if (!screenshot_(session_.player(), w[1], &error)) {
        // The renderer's reason is written for the window, which prints it as it stands.
        if (error.starts_with("quorila: ")) error.erase(0, 9);
        if (size_t at = error.find(w[1]); at != std::string::npos)
          error.replace(at, w[1].size(), Quoted(w[1]));
        throw ScriptError{"screenshot: " + error};
      }
    } else if (cmd == "level") {
      Expect(w, 4, "level PACK COLORS LEVEL");
      Level(Whole(w[1], "PACK"), Whole(w[2], "COLORS"), Whole(w[3], "LEVEL"));
    } else {
      throw ScriptError{"unknown command " + Quoted(cmd)};
    }
  }

 private:
  static engine::TouchPhase Phase(const std::string& s) {
    if (s == "began") return engine::TouchPhase::Began;
    if (s == "moved") return engine::TouchPhase::Moved;
    if (s == "stationary") return engine::TouchPhase::Stationary;
    if (s == "ended") return engine::TouchPhase::Ended;
    if (s == "canceled") return engine::TouchPhase::Canceled;
    throw ScriptError{"touch phase must be began, moved, stationary, ended or canceled, not " +
                      Quoted(s)};
  }

  // Keys by the names people call them; escape is the back key, as `back` is.
  static void PressKey(const std::string& name, engine::Input& input) {
    if (name == "escape")
      input.FeedBack();
    else
      input.FeedKey(KeyNamed(name));
  }

  static engine::Key KeyNamed(const std::string& name) {
    using engine::Key;
    static const std::pair<const char*, Key> kKeys[] = {{"left", Key::Left},
                                                        {"right", Key::Right},
                                                        {"up", Key::Up},
                                                        {"down", Key::Down},
                                                        {"tab", Key::Tab},
                                                        {"backtab", Key::BackTab},
                                                        {"return", Key::Return},
                                                        {"enter", Key::Return},
                                                        {"space", Key::Space},
                                                        {"q", Key::Q},
                                                        {"e", Key::E},
                                                        {"u", Key::Undo},
                                                        {"backspace", Key::Undo},
                                                        {"ctrl+z", Key::Undo},
                                                        {"h", Key::Hint}};
    for (auto [n, key] : kKeys)
      if (name == n) return key;
    throw ScriptError{
        "key must be left, right, up, down, tab, backtab, return, enter, space, q, e, u, "
        "backspace, ctrl+z, h or escape, not " +
        Quoted(name)};
  }

  // A pad's buttons as the standard controller names them; the d-pad by its directions.
  static engine::PadButton PadButtonNamed(const std::string& name) {
    using engine::PadButton;
    static const std::pair<const char*, PadButton> kButtons[] = {
        {"a", PadButton::A},
        {"b", PadButton::B},
        {"x", PadButton::X},
        {"y", PadButton::Y},
        {"leftshoulder", PadButton::LeftShoulder},
        {"rightshoulder", PadButton::RightShoulder},
        {"back", PadButton::Back},
        {"start", PadButton::Start},
        {"up", PadButton::DpadUp},
        {"down", PadButton::DpadDown},
        {"left", PadButton::DpadLeft},
        {"right", PadButton::DpadRight}};
    for (auto [n, button] : kButtons)
      if (name == n) return button;
    throw ScriptError{
        "pad button must be a, b, x, y, leftshoulder, rightshoulder, back, start, up, down, left "
        "or right, not " +
        Quoted(name)};
  }

  void Frame() {
    for (bool paused : pendingPause_) session_.player().SetApplicationPaused(paused);
    pendingPause_.clear();
    loop_.Frame(dt_, engine::FrameTime::Given);
  }

  // A finger's tap at the button's centre: the tap goes through the same input and hit test as
  // any touch, so it presses whatever lies there when its frame comes. It takes one frame's touch
  // change, so a second click (or a touch) before the next frame waits for the frame after.
  void Click(const std::string& path) {
    engine::Player& player = session_.player();
    const std::string name = Quoted("Canvas/" + path);
    if (path.empty() || path.front() == '/' || path.back() == '/' ||
        path.find("//") != std::string::npos)
      throw ScriptError{"click: " + name + " is not a path (names joined by single '/')"};
    engine::Object* canvas = player.Find("Canvas");
    engine::Object* o = canvas ? canvas->Find(path) : nullptr;
    if (!o) throw ScriptError{"click: no object at " + name};
    if (!o->activeInHierarchy()) throw ScriptError{"click: " + name + " is hidden"};
    auto* b = o->Get<engine::Button>();
    if (!b) throw ScriptError{"click: " + name + " is not a button"};
    if (!b->interactable) throw ScriptError{"click: " + name + " cannot be pressed"};
    engine::Rect r = o->hasRect() ? o->ScreenRect() : engine::Rect{};
    if (!(r.width > 0 && r.height > 0)) throw ScriptError{"click: " + name + " has no area"};
    engine::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    if (!(centre.x >= 0 && centre.y >= 0 && centre.x < player.screenWidth() &&
          centre.y < player.screenHeight()))
      throw ScriptError{"click: " + name + " lies off the screen"};
    if (player.ButtonAt(centre) != b) {
      engine::Object* top = player.PointerTargetAt(centre);
      throw ScriptError{"click: " + name + " is covered at its centre by " +
                        (top ? Quoted(top->Path()) : std::string("nothing that takes a press"))};
    }
    player.input().FeedTap(centre);
  }

  void Level(int pack, int colors, int level) {
    std::string why = ChooseLevel(session_.game(), pack, colors, level, HowTo::Show);
    if (!why.empty()) throw ScriptError{"level: " + why};
  }

  void Dump(const std::string& file) {
    std::string text = Snapshot(session_).dump(1);
    if (file == "-") {
      std::cout << text << std::endl;
      return;
    }
    std::ofstream out(file);
    out << text << '\n';
    if (!out) throw ScriptError{"dump: cannot write " + Quoted(file)};
  }

  Session& session_;
  engine::FrameLoop loop_{session_.player()};
  float dt_;
  Screenshotter screenshot_;
  std::vector<bool> pendingPause_;
};

}  // namespace

struct ScriptRunner::Impl : Runner {
  using Runner::Runner;
};

ScriptRunner::ScriptRunner(Session& session, float dt, Screenshotter screenshot)
    : impl_(std::make_unique<Impl>(session, dt, std::move(screenshot))) {}

ScriptRunner::~ScriptRunner() = default;

bool ScriptLines::Next(std::string& line) {
  for (;;) {
    // Lines are handed out from `start_` on, never erased from the front one by one, so that a
    // script of many lines takes time in proportion to its length.
    size_t end = buffer_.find('\n', scanned_);
    if (end != std::string::npos) {
      line.assign(buffer_, start_, end - start_);
      start_ = scanned_ = end + 1;
      return Checked(line);
    }
    scanned_ = buffer_.size();
    if (buffer_.size() - start_ > kMaxLine) throw LineTooLong();
    if (eof_) {
      if (start_ == buffer_.size()) return false;
      line.assign(buffer_, start_);
      start_ = scanned_ = buffer_.size();
      return Checked(line);
    }
    // What was handed out goes before the next read, so the buffer holds a line and a chunk.
    buffer_.erase(0, start_);
    scanned_ -= start_;
    start_ = 0;
    char chunk[16384];
    ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ScriptError{std::string("cannot read the script: ") + std::strerror(errno)};
    if (n == 0) eof_ = true;
    buffer_.append(chunk, static_cast<size_t>(n > 0 ? n : 0));
  }
}

bool ScriptLines::Checked(std::string& line) {
  if (line.size() > kMaxLine) throw LineTooLong();
  if (first_) {
    first_ = false;
    // A byte-order mark that some editors put at the start of a UTF-8 file.
    if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

int64_t FramesAsked(const std::string& text) {
  ScriptLines lines(text);
  int64_t total = 0;
  try {
    for (std::string line; lines.Next(line);) {
      std::vector<std::string> w = Words(line);
      int n = 0;
      if (w.size() == 2 && w[0] == "frames") {
        auto [end, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), n);
        if (ec == std::errc() && end == w[1].data() + w[1].size() && n > 0) total += n;
      }
    }
  } catch (const ScriptError&) {
    // A line too long to read: running the script reports it.
  }
  return total;
}

int ScriptRunner::Run(ScriptLines& script, std::string* error) {
  std::string line;
  for (int number = 1;; ++number) {
    try {
      if (!script.Next(line)) break;
      std::vector<std::string> words = Words(line);
      if (words.empty()) continue;
      impl_->Execute(words);
    } catch (const ScriptError& e) {
      if (error) *error = "quorila: script line " + std::to_string(number) + ": " + e.message;
      return 2;
    } catch (const std::exception& e) {
      if (error) *error = "quorila: script line " + std::to_string(number) + ": " + e.what();
      return 1;
    }
  }
  return 0;
}

}  // namespace quorila
