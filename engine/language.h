// Which language the player reads: the system's preferences, as the desktop's environment or the
// browser states them, matched against the languages the game ships.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A locale or language tag as a catalogue is named: "de_DE.UTF-8@euro" and "de-de" give
// "de_DE", "pt-BR" gives "pt_BR", "C" and "POSIX" give "" (no language at all).
std::string NormalizeLanguage(std::string_view tag);

// The languages gettext would try, best first, from the environment read through `env` (null
// or "" for an unset variable): the locale is the first set of LC_ALL, LC_MESSAGES and LANG,
// and LANGUAGE, a list separated by colons, comes before it unless the locale is C or POSIX.
std::vector<std::string> LanguagesFromEnvironment(
    const std::function<const char*(const char*)>& env);

// The first preference that a shipped language serves: the same code ("pt_BR"), else the same
// language alone ("de_AT" is served by "de", "pt" or "pt_PT" by "pt_BR"). "" when none is.
std::string MatchLanguage(const std::vector<std::string>& preferred,
                          const std::vector<std::string>& shipped);

}  // namespace engine
