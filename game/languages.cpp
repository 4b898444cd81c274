/*
 * Keeps one fixed table of languages and scans it by code or by stored setting, packing each
 * entry's code afresh to compare, so no number is kept beside the table.
 */
#include "game/languages.h"

#include <vector>

namespace quorila {

namespace {

constexpr Language kLanguages[] = {
    {"en", "English"}, {"de", "Deutsch"},  {"fr", "Français"},
    {"es", "Español"}, {"it", "Italiano"}, {"pt_BR", "Português"},
    {"pl", "Polski"},  {"ru", "Русский"},  {"uk", "Українська"},
};

}  // namespace

std::span<const Language> Languages() {
  return kLanguages;
}

std::vector<std::string> LanguageCodes() {
  std::vector<std::string> codes;
  for (const Language& l : kLanguages) codes.emplace_back(l.code);
  return codes;
}

const Language* FindLanguage(std::string_view code) {
  for (const Language& l : kLanguages)
    if (code == l.code) return &l;
  return nullptr;
}

int32_t LanguageSetting(std::string_view code) {
  uint32_t value = 0;
  int shift = 0;
  for (char c : code) {
    // The underscore takes no byte, so "pt_BR" packs as four letters and just fits; "de" gives
    // 0x6564, first letter lowest.
    if (c == '_') continue;
    // A fifth letter has no byte left, so the result is 0, the same as automatic.
    if (shift > 24) return 0;
    value |= static_cast<uint32_t>(static_cast<unsigned char>(c) & 0x7f) << shift;
    shift += 8;
  }
  return static_cast<int32_t>(value);
}

const Language* LanguageOfSetting(int32_t value) {
  if (value == 0) return nullptr;
  for (const Language& l : kLanguages)
    if (LanguageSetting(l.code) == value) return &l;
  return nullptr;
}

}  // namespace quorila
