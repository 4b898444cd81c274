/*
 * Builds compiled message catalogues in memory and checks how they are parsed, searched, and
 * turned into text. One builder writes the bytes, in either byte order, and one shared set of
 * Russian entries feeds the lookup tests, the damaged copies and the final test of language
 * switching. Plural rules and argument filling are also tested alone, from plain strings. No test
 * reads a catalogue from disk.
 */
#include "engine/catalog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using namespace std::string_literals;

// A compiled catalogue as msgfmt lays one out: header, two string tables, then the strings.
std::string Mo(const std::vector<std::pair<std::string, std::string>>& entries,
               bool bigEndian = false) {
  std::string out;
  auto word = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      // Big-endian shifts run 24, 16, 8, 0 and little-endian ones 0, 8, 16, 24, so the host's own
      // byte order never matters.
      const int shift = bigEndian ? 24 - 8 * i : 8 * i;
      out += static_cast<char>((v >> shift) & 0xff);
    }
  };
  const auto n = static_cast<uint32_t>(entries.size());
  word(0x950412de);
  word(0);
  word(n);
  // The id table follows the seven-word header, 7 * 4 = 28 bytes. Each entry takes 8 bytes there,
  // a length and an offset, so the translations' table starts at 28 + 8 * n.
  word(28);
  word(28 + 8 * n);
  // A hash table of size 0: lookups have none to lean on.
  word(0);
  word(0);
  // Strings begin after both tables; with five entries, at 28 + 16 * 5 = 108.
  uint32_t at = 28 + 16 * n;
  std::string strings;
  for (int table = 0; table < 2; ++table)
    for (const auto& [id, str] : entries) {
      const std::string& s = table == 0 ? id : str;
      // The length leaves out the closing NUL, but the NUL still takes a byte, so the next offset
      // counts it.
      word(static_cast<uint32_t>(s.size()));
      word(at + static_cast<uint32_t>(strings.size()));
      strings += s;
      strings += '\0';
    }
  return out + strings;
}

const std::string kRussianHeader =
    "Language: ru\nPlural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && "
    "n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n";

// The empty id carries the header, \4 joins a context to its id, and NULs part the plural forms.
// The s suffix keeps those inner NULs, which a plain literal's conversion would cut at. The ids
// are not in sorted order.
std::vector<std::pair<std::string, std::string>> RussianEntries() {
  return {{"", kRussianHeader},
          {"Play", "Играть"},
          {std::string("month\4May"), "мая"},
          {"%d color\0%d colors"s, "%d цвет\0%d цвета\0%d цветов"s},
          {"Untranslated", ""}};
}

TEST(CatalogTest, LooksUpTextsContextsAndPluralFormsInEitherByteOrder) {
  for (bool bigEndian : {false, true}) {
    std::string why;
    std::optional<Catalog> c = Catalog::Parse(Mo(RussianEntries(), bigEndian), &why);
    ASSERT_TRUE(c) << why;
    EXPECT_EQ(c->language(), "ru");
    EXPECT_EQ(*c->Find("", "Play"), "Играть");
    EXPECT_EQ(*c->Find("month", "May"), "мая");
    EXPECT_EQ(c->Find("", "May"), nullptr);  // another context is another text
    // An empty translation counts as none, which lets Texts fall back to the source text.
    EXPECT_EQ(c->Find("", "Untranslated"), nullptr);
    EXPECT_EQ(c->Find("", "Missing"), nullptr);
    EXPECT_EQ(*c->FindPlural("", "%d color", 1), "%d цвет");
    EXPECT_EQ(*c->FindPlural("", "%d color", 3), "%d цвета");
    EXPECT_EQ(*c->FindPlural("", "%d color", 5), "%d цветов");
    // 21 % 10 is 1 and 21 % 100 is not 11, so 21 takes form 0, as 1 does.
    EXPECT_EQ(*c->FindPlural("", "%d color", 21), "%d цвет");
  }
}

TEST(CatalogTest, RefusesWhatIsNotACatalogueOrPointsOutsideItself) {
  const std::string good = Mo(RussianEntries());
  std::string pastTheEnd = good;
  // Byte 7 of the second id's record is the top byte of its little-endian offset; byte 3, used
  // below, is the top byte of its length.
  pastTheEnd[28 + 8 + 7] = static_cast<char>(0x70);  // an offset far beyond the file
  std::string tooLong = good;
  tooLong[28 + 8 + 3] = static_cast<char>(0x7f);  // a length beyond the file
  std::string tables = good;
  // The count word sits at byte 8, so this turns 5 entries into 0xff0005.
  tables[8 + 2] = static_cast<char>(0xff);  // more entries than the file holds
  std::string badRule = Mo({{"", "Plural-Forms: nplurals=2; plural=n ? ;\n"}});
  const std::string cases[] = {
      std::string(), good.substr(0, 27), std::string(40, 'x'), pastTheEnd, tooLong, tables,
      badRule};
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string why;
    EXPECT_FALSE(Catalog::Parse(cases[i], &why)) << "case " << i;
    EXPECT_FALSE(why.empty()) << "case " << i;
  }
}

struct RuleCase {
  const char* forms;
  std::vector<std::pair<uint64_t, int>> counts;  // n, form
};

TEST(PluralRuleTest, ChoosesTheFormTheRuleNames) {
  // For n = 1, n+5 gives 6, outside the two forms, so form 0 is used. In the last rule a division
  // or remainder by zero counts as 0: !0 && 0 == 0 is 1, hence form 1.
  const RuleCase cases[] = {
      {"nplurals=2; plural=(n != 1);", {{0, 1}, {1, 0}, {2, 1}, {101, 1}}},
      {"nplurals=2; plural=(n > 1);", {{0, 0}, {1, 0}, {2, 1}}},
      {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
       "(n%100<10 || n%100>=20) ? 1 : 2);",
       {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {11, 2}, {12, 2}, {21, 0}, {22, 1}, {111, 2}, {0, 2}}},
      {"nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
       {{1, 0}, {2, 1}, {5, 2}, {21, 2}, {22, 1}, {12, 2}}},
      {"nplurals=1; plural=0;", {{0, 0}, {1, 0}, {7, 0}}},
      // A rule that names a form it does not have, or divides by zero, gives the first.
      {"nplurals=2; plural=n+5;", {{1, 0}}},
      {"nplurals=2; plural=!(n/0) && n%0 == 0;", {{3, 1}}},
  };
  for (const RuleCase& c : cases) {
    std::optional<PluralRule> rule = PluralRule::Parse(c.forms);
    ASSERT_TRUE(rule) << c.forms;
    for (auto [n, form] : c.counts) EXPECT_EQ(rule->FormFor(n), form) << c.forms << " n=" << n;
  }
  // Without a parsed rule, one takes the first form and two the second.
  EXPECT_EQ(PluralRule().FormFor(1), 0);
  EXPECT_EQ(PluralRule().FormFor(2), 1);
}

TEST(PluralRuleTest, RefusesRulesItCannotRead) {
  const std::string deep =
      "nplurals=2; plural=" + std::string(10000, '(') + "n" + std::string(10000, ')') + ";";
  // Evaluated, a chain this long would recurse as deep as it is long.
  std::string chain = "nplurals=2; plural=n";
  for (int i = 0; i < 100000; ++i) chain += "+n";
  for (const std::string& forms :
       {std::string("plural=n != 1;"), std::string("nplurals=0; plural=0;"),
        std::string("nplurals=2; plural=n !! 1;"), std::string("nplurals=2; plural=(n;"),
        std::string("nplurals=2; plural=x;"), std::string("nplurals=2; plural=n ? 1;"),
        std::string("nplurals=99999999999; plural=n;"), deep, chain})
    EXPECT_FALSE(PluralRule::Parse(forms)) << forms.substr(0, 60);
}

// Numbered arguments count from 1. A number out of range, or a %d after the arguments run out,
// leaves nothing, while a percent sign that starts no known form stays as written.
TEST(FormatMessageTest, FillsSequentialAndNumberedArguments) {
  const std::vector<std::string> args = {"9", "15", "5"};
  const std::pair<const char*, const char*> cases[] = {
      {"Level: %d/%d", "Level: 9/15"},
      {"%2$dx%1$d", "15x9"},
      {"%3$s colors, %1$s", "5 colors, 9"},
      {"100%% %s", "100% 9"},
      {"%4$d and %0$d", " and "},
      {"%d%d%d%d", "9155"},
      {"50% off", "50% off"},
      {"trailing %", "trailing %"},
  };
  for (auto [format, expected] : cases) EXPECT_EQ(FormatMessage(format, args), expected) << format;
}

TEST(TextsTest, SourceTextsWithoutACatalogueTranslationsWithOne) {
  Texts texts;
  EXPECT_EQ(texts.Get("Play"), "Play");
  EXPECT_EQ(texts.Plural("%d color", "%d colors", 1), "%d color");
  EXPECT_EQ(texts.Plural("%d color", "%d colors", 0), "%d colors");
  std::string why;
  EXPECT_FALSE(texts.Use("ru", &why));  // no folder to read it from
  // A failed switch leaves the current language as it was.
  EXPECT_EQ(texts.language(), "");

  texts.Use("ru", *Catalog::Parse(Mo(RussianEntries()), nullptr));
  EXPECT_EQ(texts.language(), "ru");
  EXPECT_EQ(texts.Get("Play"), "Играть");
  EXPECT_EQ(texts.Get("Untranslated"), "Untranslated");
  EXPECT_EQ(texts.Get("month", "May"), "мая");
  EXPECT_EQ(texts.Plural("%d color", "%d colors", 6), "%d цветов");
  // An id the catalogue lacks falls back to the source forms, even with Russian in use.
  EXPECT_EQ(texts.Plural("%d size", "%d sizes", 6), "%d sizes");
  // An empty language needs no folder and brings the source texts back.
  EXPECT_TRUE(texts.Use("", nullptr));
  EXPECT_EQ(texts.Get("Play"), "Play");
}

}  // namespace
}  // namespace engine
