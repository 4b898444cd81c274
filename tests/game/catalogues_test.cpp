// The shipped catalogues as the game reads them: one for every language it offers, each named
// as its code, and every letter they use drawn by the fonts the game ships with.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/catalog.h"
#include "engine/font.h"
#include "game/languages.h"

#include "app/fonts.h"
#include "fixture.h"

namespace quorila::testing {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every translation of a .po file, its escapes read.
std::string Translations(const std::string& po) {
  std::string out;
  bool inStr = false;
  std::istringstream lines(po);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("msgstr", 0) == 0)
      inStr = true;
    else if (line.empty() || line[0] != '"')
      inStr = false;
    if (!inStr) continue;
    const size_t open = line.find('"'), close = line.rfind('"');
    for (size_t i = open + 1; i < close; ++i) {
      if (line[i] == '\\' && i + 1 < close) {
        ++i;
        out += line[i] == 'n' ? '\n' : line[i];
      } else {
        out += line[i];
      }
    }
  }
  return out;
}

// The code points of a UTF-8 text the catalogues hold (msgfmt --check has seen it is valid).
std::u32string CodePoints(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    char32_t cp = length == 1 ? lead : lead & (0x3f >> (length - 1));
    for (int k = 1; k < length && i + k < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
    out.push_back(cp);
    i += static_cast<size_t>(length);
  }
  return out;
}

TEST(CataloguesTest, EveryOfferedLanguageHasACatalogueNamedAsItsCode) {
  std::set<std::string> listed;
  std::istringstream linguas(ReadFile(QUORILA_SOURCE_DIR "/po/LINGUAS"));
  for (std::string code; linguas >> code;) listed.insert(code);
  std::set<std::string> offered;
  for (const Language& l : Languages())
    if (std::string(l.code) != "en") offered.insert(l.code);
  EXPECT_EQ(listed, offered);

  for (const std::string& code : offered) {
    engine::Texts texts(QUORILA_LOCALE_DIR, "quorila");
    std::string why;
    ASSERT_TRUE(texts.Use(code, &why)) << why;
    std::optional<engine::Catalog> catalog = engine::Catalog::Parse(
        ReadFile(std::string(QUORILA_LOCALE_DIR) + "/" + code + "/LC_MESSAGES/quorila.mo"), &why);
    ASSERT_TRUE(catalog) << why;
    EXPECT_EQ(catalog->language(), code);
    EXPECT_NE(texts.Get("Play"), "Play") << code;
  }
}

TEST(CataloguesTest, TheFontsDrawEveryLetterOfEveryCatalogue) {
  std::string error;
  auto fonts = LoadGameFonts("", &error);
  ASSERT_TRUE(fonts) << error;
  // Scripts that Inter does not cover, for a later font, are seen as missing.
  EXPECT_FALSE(fonts->regular->HasGlyph(U'\u4e00'));
  EXPECT_FALSE(fonts->regular->HasGlyph(U'\u0627'));
  for (const Language& l : Languages()) {
    std::string text = l.name;  // each language is named in its own letters, in every language
    if (std::string(l.code) != "en")
      text += Translations(ReadFile(std::string(QUORILA_SOURCE_DIR "/po/") + l.code + ".po"));
    std::set<char32_t> missing;
    for (char32_t cp : CodePoints(text)) {
      if (cp == U'\n') continue;
      for (bool bold : {false, true})
        if (!fonts->Face(bold).HasGlyph(cp)) missing.insert(cp);
    }
    std::string named;
    for (char32_t cp : missing) named += " U+" + std::to_string(static_cast<uint32_t>(cp));
    EXPECT_TRUE(missing.empty()) << l.code << " uses letters the fonts lack:" << named;
  }
}

}  // namespace
}  // namespace quorila::testing
