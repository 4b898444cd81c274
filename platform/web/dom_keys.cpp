/*
 * Translates one key name per call and keeps no state: two names are settled on their own, the
 * others by an exact match in a fixed table.
 */
#include "platform/web/dom_keys.h"

#include <utility>

namespace quorila::web {

DomKey FromDomKey(std::string_view name, bool shift) {
  using engine::Key;
  // Letters stand in both cases because the match is exact and the browser reports "Q" under Shift
  // or Caps Lock. Several names may share a key, as "Backspace" and "u" do.
  static constexpr std::pair<std::string_view, Key> kKeys[] = {{"ArrowLeft", Key::Left},
                                                               {"ArrowRight", Key::Right},
                                                               {"ArrowUp", Key::Up},
                                                               {"ArrowDown", Key::Down},
                                                               {"Enter", Key::Return},
                                                               {" ", Key::Space},
                                                               {"q", Key::Q},
                                                               {"Q", Key::Q},
                                                               {"e", Key::E},
                                                               {"E", Key::E},
                                                               {"Undo", Key::Undo},
                                                               {"Backspace", Key::Undo},
                                                               {"u", Key::Undo},
                                                               {"U", Key::Undo},
                                                               {"h", Key::Hint},
                                                               {"H", Key::Hint}};
  // The key stays empty here, so a caller that tests only `key` misses Escape.
  if (name == "Escape") return {std::nullopt, true};
  // The browser names this key "Tab" with or without Shift, so the table alone could not tell the
  // two apart.
  if (name == "Tab") return {shift ? Key::BackTab : Key::Tab};
  for (auto [n, key] : kKeys)
    if (n == name) return {key};
  // An unlisted name, such as "a" or an empty one, leaves `back` false too.
  return {};
}

}  // namespace quorila::web
