// The texts a player reads, in the language in use. Every such text in the code is written once,
// in English, inside one of these calls, which are the keywords po/update.sh gives xgettext.
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "engine/catalog.h"
#include "engine/player.h"

namespace quorila {

// Marks an authored text for the catalogue without looking it up: the label keeps it as its
// message id and the engine shows its translation (Label::textId).
constexpr const char* N_(const char* msgid) {
  return msgid;
}

inline std::string Tr(const engine::Player& p, const char* msgid) {
  return std::string(p.texts().Get(msgid));
}

// A text whose English alone cannot tell it apart from another ("May" the month).
inline std::string TrC(const engine::Player& p, const char* context, const char* msgid) {
  return std::string(p.texts().Get(context, msgid));
}

// The form of a message for the count n, by the catalogue's plural rule.
inline std::string TrN(const engine::Player& p, const char* singular, const char* plural,
                       long long n) {
  return std::string(p.texts().Plural(singular, plural, n < 0 ? 0 : static_cast<uint64_t>(n)));
}

inline std::string ArgText(const std::string& s) {
  return s;
}
inline std::string ArgText(const char* s) {
  return s;
}
template <std::integral T>
std::string ArgText(T v) {
  return std::to_string(v);
}

// A message with its "%d", "%s" and "%2$d" filled in.
template <class... Args>
std::string Fmt(std::string_view format, const Args&... args) {
  return engine::FormatMessage(format, std::vector<std::string>{ArgText(args)...});
}

}  // namespace quorila
