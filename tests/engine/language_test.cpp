/*
 * Pins the way from a system's locale to a shipped translation. NormalizeLanguage turns a tag into
 * a code, LanguagesFromEnvironment lists the user's codes in order of preference, and
 * MatchLanguage picks one that is shipped. An empty string or list means that no language was
 * found.
 */
#include "engine/language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace engine {
namespace {

// Codeset and modifier are cut off, and at most one part after the language is kept, in capitals:
// zh-Hant-TW becomes zh_HANT.
TEST(LanguageChoiceTest, NormalizesLocalesAndTags) {
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de_DE"},
      {"de-de", "de_DE"},
      {"pt-BR", "pt_BR"},
      {"ru", "ru"},
      {"sr_RS@latin", "sr_RS"},
      {"C", ""},
      {"POSIX", ""},
      {"C.UTF-8", ""},
      {"", ""},
      {"zh-Hant-TW", "zh_HANT"},
      {"de_", "de"},
      {"../x", ""},
  };
  for (auto [tag, code] : cases) EXPECT_EQ(NormalizeLanguage(tag), code) << tag;
}

TEST(LanguageChoiceTest, ReadsTheEnvironmentAsGettextDoes) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    std::vector<std::string> languages;
  };
  const Case cases[] = {
      {{}, {}},
      {{{"LANG", "de_DE.UTF-8"}}, {"de_DE"}},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"fr_FR"}},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "ru_RU.UTF-8"}}, {"ru_RU"}},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", ""}}, {"de_DE"}},  // set but empty counts as unset
      {{{"LANG", "en_GB.UTF-8"}, {"LANGUAGE", "uk:ru::pl"}}, {"uk", "ru", "pl", "en_GB"}},
      // In the C locale gettext translates nothing, whatever LANGUAGE says.
      {{{"LC_ALL", "C"}, {"LANGUAGE", "de"}}, {}},
      {{{"LANGUAGE", "de"}}, {}},
  };
  for (const Case& c : cases) {
    // Null for a name the case does not set, as getenv gives, keeps unset apart from set but
    // empty.
    auto env = [&c](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(LanguagesFromEnvironment(env), c.languages);
  }
}

// A preference may match another region of its language before the next one is tried: de-AT takes
// de although ru, second in the list, is shipped too.
TEST(LanguageChoiceTest, MatchesTheFirstPreferenceThatIsShipped) {
  const std::vector<std::string> shipped = {"en", "de", "pt_BR", "ru"};
  struct Case {
    std::vector<std::string> preferred;
    const char* match;
  };
  const Case cases[] = {
      {{"de_DE"}, "de"},    {{"de-AT", "ru"}, "de"}, {{"ja", "ru-RU"}, "ru"}, {{"pt-BR"}, "pt_BR"},
      {{"pt_PT"}, "pt_BR"}, {{"en-US", "de"}, "en"}, {{"ja", "ko"}, ""},      {{}, ""},
      {{"C", "de"}, "de"},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchLanguage(c.preferred, shipped), c.match);
}

}  // namespace
}  // namespace engine
