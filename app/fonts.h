// The game's faces: the one loading step of the window and the headless runner, and the cache
// with which the tests and benchmarks load them once for a whole process.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/font.h"

namespace quorila {

// The faces at `fontPath` (from --font), or those found by the search when it is empty; null
// with a one-line message for a person in `error` when there are none.
std::shared_ptr<const engine::FontSet> LoadGameFonts(const std::string& fontPath,
                                                     std::string* error);

// The one-line message for a font that could not be loaded.
std::string FontMessage(const engine::FontError& error);

// Faces loaded once per path and then shared by every session its owner starts; they are
// read-only once loaded. Not for use from two threads at once.
class FontCache {
 public:
  // As LoadGameFonts, but a path loads only the first time it is asked for. A failure is not
  // kept, so it is tried (and reported) again.
  std::shared_ptr<const engine::FontSet> Get(const std::string& fontPath, std::string* error);

 private:
  std::map<std::string, std::shared_ptr<const engine::FontSet>> loaded_;
};

}  // namespace quorila
