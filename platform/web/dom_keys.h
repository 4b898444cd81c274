// The browser's names of keys (KeyboardEvent.key) as the game's keys, so the page hands on the
// names it is given and never learns how the engine numbers its keys.
#pragma once

#include <optional>
#include <string_view>

#include "engine/input.h"

namespace quorila::web {

struct DomKey {
  std::optional<engine::Key> key;
  bool back = false;  // Escape
};

// What a key of that name is to the game (nothing for keys it does not play by); Tab with Shift
// is BackTab.
DomKey FromDomKey(std::string_view name, bool shift);

}  // namespace quorila::web
