// Script commands, one a line; '#' starts a comment; coordinates are screen pixels with the
// origin at the bottom left. Input commands apply to the next frame.
#include "app/script.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>
#include <vector>

#include "app/snapshot.h"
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

// A float read as std::from_chars reads it. Emscripten's libc++ reads only integers so, and
// strtof takes a little more (a leading '+' or blank), which is turned away here.
bool ReadFloat(const std::string& s, float& v) {
#if defined(__cpp_lib_to_chars)
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size();
#else
  if (s.empty() || s[0] == '+' || std::isspace(static_cast<unsigned char>(s[0]))) return false;
  char* end = nullptr;
  errno = 0;
  v = std::strtof(s.c_str(), &end);
  return errno == 0 && end == s.c_str() + s.size();
#endif
}

float Number(const std::string& s, const char* what) {
  float v = 0;
  if (!ReadFloat(s, v) || !std::isfinite(v))
    throw ScriptError{std::string(what) + " must be a number, not '" + s + "'"};
  return v;
}

int Whole(const std::string& s, const char* what) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size())
    throw ScriptError{std::string(what) + " must be a whole number, not '" + s + "'"};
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
      if (n < 0) throw ScriptError{"frames wants 0 or more"};
      for (int i = 0; i < n; ++i) Frame();
    } else if (cmd == "dt") {
      Expect(w, 2, "dt SECONDS");
      dt_ = Number(w[1], "SECONDS");
      if (dt_ < 0 || dt_ > 10) throw ScriptError{"dt wants seconds from 0 to 10"};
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
        throw ScriptError{"mouse wants down, up or move, not '" + w[1] + "'"};
    } else if (cmd == "back") {
      Expect(w, 1, "back");
      input.FeedBack();
    } else if (cmd == "key") {
      Expect(w, 2, "key NAME");
      PressKey(w[1], input);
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
      if (!screenshot_(session_.player(), w[1], &error)) throw ScriptError{error};
    } else if (cmd == "level") {
      Expect(w, 4, "level PACK COLORS LEVEL");
      Level(Whole(w[1], "PACK"), Whole(w[2], "COLORS"), Whole(w[3], "LEVEL"));
    } else {
      throw ScriptError{"unknown command '" + cmd + "'"};
    }
  }

 private:
  static engine::TouchPhase Phase(const std::string& s) {
    if (s == "began") return engine::TouchPhase::Began;
    if (s == "moved") return engine::TouchPhase::Moved;
    if (s == "stationary") return engine::TouchPhase::Stationary;
    if (s == "ended") return engine::TouchPhase::Ended;
    if (s == "canceled") return engine::TouchPhase::Canceled;
    throw ScriptError{"touch phase must be began, moved, stationary, ended or canceled, not '" + s +
                      "'"};
  }

  // Keys by the names people call them; escape is the back key, as `back` is.
  static void PressKey(const std::string& name, engine::Input& input) {
    using engine::Key;
    static const std::pair<const char*, Key> kKeys[] = {
        {"left", Key::Left},     {"right", Key::Right},  {"up", Key::Up},
        {"down", Key::Down},     {"tab", Key::Tab},      {"backtab", Key::BackTab},
        {"return", Key::Return}, {"enter", Key::Return}, {"space", Key::Space},
        {"q", Key::Q},           {"e", Key::E}};
    if (name == "escape") {
      input.FeedBack();
      return;
    }
    for (auto [n, key] : kKeys)
      if (name == n) {
        input.FeedKey(key);
        return;
      }
    throw ScriptError{
        "key must be left, right, up, down, tab, backtab, return, enter, space, q, "
        "e or escape, not '" +
        name + "'"};
  }

  void Frame() {
    for (bool paused : pendingPause_) session_.player().SetApplicationPaused(paused);
    pendingPause_.clear();
    session_.player().Frame(dt_);
  }

  void Click(const std::string& path) {
    engine::Object* canvas = session_.player().Find("Canvas");
    engine::Object* o = canvas ? canvas->Find(path) : nullptr;
    if (!o) throw ScriptError{"click: no object at Canvas/" + path};
    if (!o->activeInHierarchy()) throw ScriptError{"click: Canvas/" + path + " is hidden"};
    auto* b = o->Get<engine::Button>();
    if (!b) throw ScriptError{"click: Canvas/" + path + " is not a button"};
    if (!b->interactable) throw ScriptError{"click: Canvas/" + path + " cannot be pressed"};
    session_.player().QueueClick(*o);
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
    if (!out) throw ScriptError{"dump: cannot write " + file};
  }

  Session& session_;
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

int ScriptRunner::Run(std::istream& script, std::string* error) {
  std::string line;
  for (int number = 1; std::getline(script, line); ++number) {
    std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    try {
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
