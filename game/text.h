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

// The values the game fills a scene's text with, each as it is written.
template <class... Args>
std::vector<std::string> Values(const Args&... args) {
  return {ArgText(args)...};
}

// A text the scene writes for the game to fill with values: a message of the catalogue (in a
// context, or with a plural whose form the value `countOf` chooses), or a plain format that reads
// the same in every language ("+%d").
struct Message {
  const char* msgid = "";
  const char* plural = nullptr;
  const char* context = nullptr;
  int countOf = 0;
  bool plain = false;
};

// The scene's marks for its messages, which po/update.sh gives xgettext as keywords.
constexpr Message Msg(const char* msgid) {
  return {msgid};
}
constexpr Message MsgN(const char* singular, const char* plural, int countOf) {
  return {singular, plural, nullptr, countOf};
}
constexpr Message MsgC(const char* context, const char* msgid) {
  return {msgid, nullptr, context};
}
constexpr Message Plain(const char* format) {
  return {format, nullptr, nullptr, 0, true};
}

}  // namespace quorila
