// The headless runner's script commands, run against a live session: the headless runner reads
// them from a file, the web page from `window.quorila.run`. Both run the same lines the same way.
#pragma once

#include <functional>
#include <iosfwd>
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
  int Run(std::istream& script, std::string* error);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quorila
