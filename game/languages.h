// The languages the game ships, each named as its readers name it, and the setting that chooses
// one of them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorila {

struct Language {
  const char* code;  // as its catalogue is named under po/ ("pt_BR"); "en" is the source
  const char* name;  // in the language itself
};

// English first, then the order the settings' button steps through.
std::span<const Language> Languages();
// The code of every shipped language, English included.
std::vector<std::string> LanguageCodes();
const Language* FindLanguage(std::string_view code);

// The stored value of a language: its code's letters packed into the integer, a byte each, so a
// stored choice means the same language whatever languages are added later. 0 is "automatic".
int32_t LanguageSetting(std::string_view code);
// The language a stored value names, or null for automatic and for a language no longer shipped.
const Language* LanguageOfSetting(int32_t value);

}  // namespace quorila
