// The headless runner's script commands, run against a live session: the headless runner reads
// them from a file, the web page from `window.quorila.run`. Both run the same lines the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/session.h"

namespace engine {
class Player;
}

namespace quorila {

// Renders the player's current screen into a PNG at `path`; on failure returns false with a
// one-line reason in `error`. The backend's renderer, handed in by main, so that the runner
// itself depends on no backend.
using Screenshotter =
    std::function<bool(const engine::Player& player, const std::string& path, std::string* error)>;

// A script's lines, read a line at a time so that a read that fails (a folder, a device error)
// is reported instead of looking like the end of the script, and no line longer than the bound
// is ever held in memory. A byte-order mark at the start and a carriage return at a line's end
// are dropped.
class ScriptLines {
 public:
  // From a file descriptor (not closed here); a pipe's input is taken as it comes.
  explicit ScriptLines(int fd) : fd_(fd) {}
  // From text already in hand (the web page's).
  explicit ScriptLines(std::string text) : buffer_(std::move(text)), eof_(true) {}
  // The next line without its end; false at the end of the input. Throws the runner's error
  // (which Run reports) when the read fails or the line is too long.
  bool Next(std::string& line);

 private:
  bool Checked(std::string& line);

  int fd_ = -1;
  std::string buffer_;
  size_t start_ = 0;  // where the next line begins in buffer_
  size_t scanned_ = 0;
  bool eof_ = false;
  bool first_ = true;
};

// How many frames the `frames` lines of `text` ask for in all, without running any; a line that
// is not a well-formed `frames` line counts none (running it reports it). The page refuses a
// script that would hold it up for long before the script changes anything.
int64_t FramesAsked(const std::string& text);

class ScriptRunner {
 public:
  // Frames last `dt` seconds until a script's `dt` says otherwise. Without a screenshotter the
  // `screenshot` command is an error.
  ScriptRunner(Session& session, float dt, Screenshotter screenshot);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Runs every line of `script` in order and stops at the first that fails. Returns 0, or 2 for
  // a person's mistake in the script and 1 for a failure of the game, with the one-line message
  // (naming the line) in `error`. The frame time and the pauses still pending carry over to the
  // next call.
  int Run(ScriptLines& script, std::string* error);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quorila
