/*
 * Turns the system's language settings into codes and picks a shipped language for them.
 * LanguagesFromEnvironment builds the preference list and MatchLanguage walks it in order; both
 * pass tags through NormalizeLanguage, where an empty result means no usable language.
 */
#include "engine/language.h"

#include <cctype>

namespace engine {

namespace {

std::string_view LanguageOf(std::string_view code) {
  return code.substr(0, code.find('_'));
}

}  // namespace

std::string NormalizeLanguage(std::string_view tag) {
  tag = tag.substr(0, tag.find_first_of(".@"));
  // Tested after the encoding is cut off, so "C.UTF-8" counts as C too.
  if (tag == "C" || tag == "POSIX") return "";
  std::string out;
  bool region = false;
  for (char c : tag) {
    auto u = static_cast<unsigned char>(c);
    if (c == '-' || c == '_') {
      if (region || out.empty()) break;  // only the language and its region name a catalogue
      region = true;
      out += '_';
    } else if (std::isalpha(u)) {
      out += static_cast<char>(region ? std::toupper(u) : std::tolower(u));
    } else {
      // Any other character rejects the whole tag, digits included: "es-419" gives "".
      return "";
    }
  }
  // A separator with nothing after it leaves "de_", which becomes "de".
  if (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

std::vector<std::string> LanguagesFromEnvironment(
    const std::function<const char*(const char*)>& env) {
  auto get = [&env](const char* name) -> std::string_view {
    const char* v = env(name);
    return v ? v : "";
  };
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (locale = get(name); !locale.empty()) break;

  std::vector<std::string> out;
  const std::string localeCode = NormalizeLanguage(locale);
  // gettext leaves LANGUAGE alone in the C locale: a program started with LC_ALL=C means it.
  if (!localeCode.empty()) {
    std::string_view list = get("LANGUAGE");
    // For "de:fr" begin goes 0, 3, 6 and the loop ends past size 5. Empty entries normalize to ""
    // and are dropped.
    for (size_t begin = 0; begin <= list.size();) {
      size_t end = std::min(list.find(':', begin), list.size());
      if (std::string code = NormalizeLanguage(list.substr(begin, end - begin)); !code.empty())
        out.push_back(code);
      begin = end + 1;
    }
    out.push_back(localeCode);
  }
  return out;
}

// Preference order outweighs exactness: with "de_AT" then "fr" wanted and "fr" and "de" shipped,
// "de" wins. Shipped codes are compared as given, so they must already be in normalized form.
std::string MatchLanguage(const std::vector<std::string>& preferred,
                          const std::vector<std::string>& shipped) {
  for (const std::string& want : preferred) {
    const std::string code = NormalizeLanguage(want);
    if (code.empty()) continue;
    for (const std::string& have : shipped)
      if (have == code) return have;
    for (const std::string& have : shipped)
      if (LanguageOf(have) == LanguageOf(code)) return have;
  }
  return "";
}

}  // namespace engine
