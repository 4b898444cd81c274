#include "engine/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The system's faces, loaded once for the whole binary.
const FontSet& SystemFonts(FontError* error) {
  static FontError loadError;
  static const FontSet fonts = LoadFonts("", &loadError);
  if (error) *error = loadError;
  return fonts;
}

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SystemFonts(nullptr).regular) GTEST_SKIP() << "no system font installed";
  }
  const Font& font() const { return *SystemFonts(nullptr).regular; }
};

class TextLayoutTest : public FontTest {
 protected:
  static constexpr float kSize = 24;

  // Glyphs grouped by line, top line first.
  static std::vector<std::vector<PlacedGlyph>> Lines(const TextLayout& layout) {
    std::map<float, std::vector<PlacedGlyph>, std::greater<>> byBaseline;
    for (const PlacedGlyph& g : layout.glyphs) byBaseline[g.baseline].push_back(g);
    std::vector<std::vector<PlacedGlyph>> lines;
    for (auto& [baseline, glyphs] : byBaseline) lines.push_back(glyphs);
    return lines;
  }
  float RightEdge(const std::vector<PlacedGlyph>& line) const {
    return line.back().x + font().Advance(line.back().cp, kSize);
  }
};

fs::path ScratchDir(const std::string& name) {
  fs::path dir = fs::path(::testing::TempDir()) / ("quorila_font_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// --- UTF-8 -------------------------------------------------------------------------------------

// The code points a text is laid out as: what the UTF-8 decoder made of it.
std::u32string Decoded(const Font& font, std::string_view text) {
  std::u32string out;
  for (const PlacedGlyph& g :
       LayOutText(font, text, 20, 1e6f, 100, HAlign::Left, VAlign::Top, false).glyphs)
    out.push_back(g.cp);
  return out;
}

TEST_F(FontTest, TextIsDecodedFromUtf8WithInvalidSequencesReplaced) {
  const char32_t R = 0xFFFD;
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
  };
  const Case cases[] = {
      {"empty", "", U""},
      {"ascii", "Az 9", U"Az 9"},
      {"two bytes", "\xC3\xA9", U"\u00E9"},
      {"last two-byte", "\xDF\xBF", U"\u07FF"},
      {"first three-byte", "\xE0\xA0\x80", U"\u0800"},
      {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
      {"last BMP", "\xEF\xBF\xBF", U"\uFFFF"},
      {"first four-byte", "\xF0\x90\x80\x80", U"\U00010000"},
      {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
      {"last code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"mixed",
       "a\xC3\xA9\xE2\x82\xAC"
       "b",
       U"a\u00E9\u20ACb"},
      {"lone continuation",
       "a\x80"
       "b",
       {U'a', R, U'b'}},
      {"invalid lead byte", "\xFF\xFE", {R, R}},
      {"truncated at end", "a\xC3", {U'a', R}},
      {"truncated keeps next char",
       "\xE2\x82"
       "A",
       {R, U'A'}},
      {"truncated four-byte keeps next",
       "\xF0\x9F\x98"
       "x",
       {R, U'x'}},
      {"broken by a lead byte", "\xE2\xC3\xA9", {R, U'\u00E9'}},
      {"overlong two-byte", "\xC0\xAF", {R, R}},
      {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
      {"overlong four-byte", "\xF0\x80\x80\x80", {R, R, R, R}},
      {"surrogate", "\xED\xA0\x80", {R, R, R}},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"five-byte lead", "\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
  };
  for (const Case& c : cases) {
    std::u32string placed = c.expected;  // a space moves the pen and places no glyph
    std::erase(placed, U' ');
    EXPECT_EQ(Decoded(font(), c.bytes), placed) << c.name;
  }
}

// --- Loading -----------------------------------------------------------------------------------

TEST(FontLoadTest, MissingFileOrDirectoryCannotBeRead) {
  fs::path dir = ScratchDir("missing");
  for (const std::string& path : {(dir / "nothing.ttf").string(), dir.string()}) {
    FontError error;
    EXPECT_EQ(Font::Load(path, &error), nullptr) << path;
    EXPECT_EQ(error.reason, FontError::Reason::CannotRead) << path;
    EXPECT_EQ(error.path, path);
  }
}

TEST(FontLoadTest, NonFontFilesAreRejected) {
  fs::path dir = ScratchDir("nonfont");
  const std::pair<const char*, std::string> files[] = {
      {"text.ttf", "this is not a font, only some text in a file\n"},
      {"tiny.ttf", "OTTO"},
      // A plausible header whose table directory runs past the end of the file.
      {"header.otf", std::string("\x00\x01\x00\x00\x00\x20", 6) + std::string(10, '\0')},
  };
  for (const auto& [name, bytes] : files) {
    fs::path path = dir / name;
    WriteFile(path, bytes);
    FontError error;
    EXPECT_EQ(Font::Load(path.string(), &error), nullptr) << name;
    EXPECT_EQ(error.reason, FontError::Reason::NotAFont) << name;
    EXPECT_EQ(error.path, path.string());
  }
}

TEST_F(FontTest, TruncatedFontIsRejected) {
  fs::path path = ScratchDir("truncated") / "cut.ttf";
  WriteFile(path, ReadFile(font().path()).substr(0, 2000));
  FontError error;
  EXPECT_EQ(Font::Load(path.string(), &error), nullptr);
  EXPECT_EQ(error.reason, FontError::Reason::NotAFont);
}

TEST(FontLoadTest, BogusExplicitPathIsTheReason) {
  FontError error;
  FontSet set = LoadFonts("/no/such/dir/Bogus-Regular.otf", &error);
  EXPECT_EQ(set.regular, nullptr);
  EXPECT_EQ(set.bold, nullptr);
  EXPECT_EQ(error.reason, FontError::Reason::CannotRead);
  EXPECT_EQ(error.path, "/no/such/dir/Bogus-Regular.otf");
}

TEST_F(FontTest, SearchFindsARegularFace) {
  EXPECT_TRUE(fs::exists(font().path()));
  EXPECT_EQ(font().path().rfind("/usr/share/fonts/", 0), 0u) << font().path();
}

TEST_F(FontTest, BoldSiblingPrefersSemiBoldThenBold) {
  const std::string bytes = ReadFile(font().path());
  fs::path dir = ScratchDir("siblings");
  WriteFile(dir / "Face-Regular.ttf", bytes);
  WriteFile(dir / "Face-Bold.ttf", bytes);

  FontSet onlyBold = LoadFonts((dir / "Face-Regular.ttf").string(), nullptr);
  ASSERT_NE(onlyBold.regular, nullptr);
  ASSERT_NE(onlyBold.bold, nullptr);
  EXPECT_EQ(onlyBold.bold->path(), (dir / "Face-Bold.ttf").string());

  WriteFile(dir / "Face-SemiBold.ttf", bytes);
  FontSet both = LoadFonts((dir / "Face-Regular.ttf").string(), nullptr);
  ASSERT_NE(both.bold, nullptr);
  EXPECT_EQ(both.bold->path(), (dir / "Face-SemiBold.ttf").string());
  EXPECT_EQ(&both.Face(true), both.bold.get());
  EXPECT_EQ(&both.Face(false), both.regular.get());
}

TEST_F(FontTest, BoldSiblingIsLookedForInTheFileNameOnly) {
  const std::string bytes = ReadFile(font().path());
  fs::path dir = ScratchDir("dirs");
  fs::create_directories(dir / "Regular");
  fs::create_directories(dir / "Bold");
  WriteFile(dir / "Regular" / "Face.ttf", bytes);
  WriteFile(dir / "Bold" / "Face.ttf", bytes);

  FontSet set = LoadFonts((dir / "Regular" / "Face.ttf").string(), nullptr);
  ASSERT_NE(set.regular, nullptr);
  EXPECT_EQ(set.bold, nullptr);
  EXPECT_EQ(&set.Face(true), set.regular.get());
}

// --- Metrics -----------------------------------------------------------------------------------

TEST_F(FontTest, VerticalMetricsAreSaneAndScale) {
  const Font& f = font();
  EXPECT_GT(f.Ascent(100), 50);
  EXPECT_LT(f.Ascent(100), 130);
  EXPECT_GT(f.LineHeight(100), f.Ascent(100) + 5) << "room below the baseline";
  EXPECT_NEAR(f.LineHeight(37), f.LineHeight(100) * 0.37f, 1e-3f);
  EXPECT_NEAR(f.Ascent(12), f.Ascent(48) / 4, 1e-4f);
}

TEST_F(FontTest, WidthsScaleLinearlyWithSize) {
  for (const char* text :
       {"W", "Quorila 5x7 board +21", "AVATAR Tokyo", "\xC3\x84pfel \xE2\x82\xAC"}) {
    const float base = font().MeasureWidth(text, 10);
    EXPECT_GT(base, 0) << text;
    for (float size : {20.f, 35.f, 115.f})
      EXPECT_NEAR(font().MeasureWidth(text, size), base * size / 10, base * size * 1e-6f) << text;
  }
}

TEST_F(FontTest, WidthIsAdvancesPlusKerning) {
  const float size = 40;
  for (const std::u32string& text :
       {std::u32string(U"AB"), std::u32string(U"AV"), std::u32string(U"To"), std::u32string(U"LTA"),
        std::u32string(U"W\u00C4\u00E9\u20AC"), std::u32string(U"a b")}) {
    float expected = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (i > 0) expected += font().Kerning(text[i - 1], text[i], size);
      expected += font().Advance(text[i], size);
    }
    std::string utf8;
    for (char32_t cp : text) {
      // Tiny encoder for the test's own strings (all below U+10000).
      if (cp < 0x80) {
        utf8 += static_cast<char>(cp);
      } else if (cp < 0x800) {
        utf8 += static_cast<char>(0xC0 | (cp >> 6));
        utf8 += static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        utf8 += static_cast<char>(0xE0 | (cp >> 12));
        utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (cp & 0x3F));
      }
    }
    EXPECT_NEAR(font().MeasureWidth(utf8, size), expected, 1e-3f) << utf8;
  }
}

TEST_F(FontTest, KerningPullsClassicPairsTogether) {
  // Every face we search for kerns these; a font reader that misses GPOS would give 0.
  EXPECT_LT(font().Kerning(U'A', U'V', 50), 0);
  EXPECT_LT(font().Kerning(U'T', U'o', 50), 0);
  EXPECT_LT(font().MeasureWidth("AV", 50), font().Advance(U'A', 50) + font().Advance(U'V', 50));
}

// A pair's kerning is read from the face when first asked for and kept: two faces asked for
// every printable pair in opposite orders, each twice, give the same answers throughout.
TEST_F(FontTest, KerningIsTheSameWhicheverPairIsAskedForFirst) {
  auto other = Font::Load(font().path(), nullptr);
  ASSERT_TRUE(other);
  std::vector<std::pair<char32_t, char32_t>> pairs;
  for (char32_t a = 0x20; a <= 0x7E; ++a)
    for (char32_t b = 0x20; b <= 0x7E; ++b) pairs.emplace_back(a, b);
  std::vector<float> forwards, backwards(pairs.size());
  for (auto [a, b] : pairs) forwards.push_back(font().Kerning(a, b, 100));
  for (size_t i = pairs.size(); i-- > 0;)
    backwards[i] = other->Kerning(pairs[i].first, pairs[i].second, 100);
  EXPECT_EQ(forwards, backwards);
  for (size_t i = 0; i < pairs.size(); ++i)
    ASSERT_EQ(font().Kerning(pairs[i].first, pairs[i].second, 100), forwards[i]) << i;
  EXPECT_LT(*std::min_element(forwards.begin(), forwards.end()), 0);
}

TEST_F(FontTest, MeasureWidthOfSeveralLinesIsTheWidestLine) {
  EXPECT_EQ(font().MeasureWidth("", 30), 0);
  EXPECT_FLOAT_EQ(font().MeasureWidth("ab\nabcdef\nabc", 30), font().MeasureWidth("abcdef", 30));
  EXPECT_FLOAT_EQ(font().MeasureWidth("abcdef\n", 30), font().MeasureWidth("abcdef", 30));
}

// --- Rasterizing -------------------------------------------------------------------------------

// Coverage of rows [from, to).
int Coverage(const GlyphBitmap& b, int from, int to) {
  return std::accumulate(b.coverage.begin() + from * b.width, b.coverage.begin() + to * b.width, 0);
}

TEST_F(FontTest, RasterizedGlyphHasCoverageAndSitsOnTheBaseline) {
  GlyphBitmap a = font().Rasterize(U'A', 48);
  ASSERT_GT(a.width, 0);
  ASSERT_GT(a.height, 0);
  ASSERT_EQ(a.coverage.size(), static_cast<size_t>(a.width * a.height));
  EXPECT_GT(*std::max_element(a.coverage.begin(), a.coverage.end()), 200);
  EXPECT_GT(a.top, 48 / 2);
  EXPECT_LE(a.top, font().Ascent(48) + 1);
  EXPECT_NEAR(a.top - a.height, 0, 1);  // the bottom row touches the baseline
  EXPECT_GE(a.left, -2);

  GlyphBitmap g = font().Rasterize(U'g', 48);
  EXPECT_LT(g.top - g.height, -5);  // descender

  GlyphBitmap big = font().Rasterize(U'A', 96);
  EXPECT_NEAR(big.height, 2 * a.height, 2);
}

TEST_F(FontTest, RasterizedRowsRunTopFirst) {
  GlyphBitmap t = font().Rasterize(U'T', 40);
  ASSERT_GT(t.height, 10);
  const int tHalf = t.height / 2;
  EXPECT_GT(Coverage(t, 0, tHalf), 1.5 * Coverage(t, t.height - tHalf, t.height));  // bar on top
  GlyphBitmap l = font().Rasterize(U'L', 40);
  ASSERT_GT(l.height, 10);
  const int lHalf = l.height / 2;
  EXPECT_GT(Coverage(l, l.height - lHalf, l.height), 1.5 * Coverage(l, 0, lHalf));  // foot below
}

TEST_F(FontTest, SpaceAndZeroSizeRasterizeToNothing) {
  GlyphBitmap space = font().Rasterize(U' ', 48);
  EXPECT_EQ(space.width * space.height, 0);
  EXPECT_TRUE(space.coverage.empty());
  EXPECT_TRUE(font().Rasterize(U'A', 0).coverage.empty());
  EXPECT_GT(font().Advance(U' ', 48), 0);
}

// --- Layout ------------------------------------------------------------------------------------

TEST_F(TextLayoutTest, PlacesGlyphsAtThePenAndSkipsSpaces) {
  const Font& f = font();
  TextLayout layout = LayOutText(f, "AV b", kSize, 500, 100, HAlign::Left, VAlign::Top, false);
  ASSERT_EQ(layout.glyphs.size(), 3u);
  EXPECT_EQ(layout.glyphs[0].cp, U'A');
  EXPECT_EQ(layout.glyphs[1].cp, U'V');
  EXPECT_EQ(layout.glyphs[2].cp, U'b');
  EXPECT_FLOAT_EQ(layout.glyphs[0].x, 0);
  EXPECT_NEAR(layout.glyphs[1].x, f.Advance(U'A', kSize) + f.Kerning(U'A', U'V', kSize), 1e-3f);
  EXPECT_NEAR(layout.glyphs[2].x, f.MeasureWidth("AV ", kSize) + f.Kerning(U' ', U'b', kSize),
              1e-3f);
  EXPECT_EQ(layout.lines, 1);
  EXPECT_FLOAT_EQ(layout.width, f.MeasureWidth("AV b", kSize));
  EXPECT_FLOAT_EQ(layout.height, f.LineHeight(kSize));
}

TEST_F(TextLayoutTest, GreedyWrapFillsEachLineWithoutOverflowing) {
  const std::vector<std::string> words = {"The",   "ring", "of",      "six",    "cells",  "turns",
                                          "round", "its",  "centre;", "a",      "colour", "that",
                                          "forms", "one",  "group",   "leaves", "the",    "board."};
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;

  for (float box : {70.f, 120.f, 181.5f, 260.f, 1000.f}) {
    SCOPED_TRACE(box);
    TextLayout layout = LayOutText(font(), text, kSize, box, 0, HAlign::Left, VAlign::Top, true);
    auto lines = Lines(layout);
    ASSERT_EQ(static_cast<int>(lines.size()), layout.lines);

    // Recover each line's words from its glyph count; the words must come back in order.
    std::vector<std::vector<std::string>> lineWords;
    size_t next = 0;
    for (const auto& line : lines) {
      lineWords.emplace_back();
      size_t glyphs = 0;
      while (glyphs < line.size() && next < words.size()) {
        glyphs += words[next].size();
        lineWords.back().push_back(words[next++]);
      }
      ASSERT_EQ(glyphs, line.size());
    }
    ASSERT_EQ(next, words.size());

    float widest = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string joined;
      for (const std::string& w : lineWords[i]) joined += (joined.empty() ? "" : " ") + w;
      const float width = font().MeasureWidth(joined, kSize);
      widest = std::max(widest, width);
      EXPECT_NEAR(RightEdge(lines[i]), width, 1e-3f) << joined;
      if (lineWords[i].size() > 1) {
        EXPECT_LE(width, box) << joined;
      }
      if (i + 1 < lines.size()) {  // greedy: the next word would not have fitted
        EXPECT_GT(font().MeasureWidth(joined + " " + lineWords[i + 1][0], kSize), box) << joined;
      }
    }
    EXPECT_FLOAT_EQ(layout.width, widest);
  }
}

TEST_F(TextLayoutTest, TextExactlyAsWideAsTheBoxStaysOnOneLine) {
  const std::string text = "Level complete in 42 steps";
  const float box = font().MeasureWidth(text, kSize);
  EXPECT_EQ(LayOutText(font(), text, kSize, box, 0, HAlign::Left, VAlign::Top, true).lines, 1);
  EXPECT_EQ(LayOutText(font(), text, kSize, box - 1, 0, HAlign::Left, VAlign::Top, true).lines, 2);
}

TEST_F(TextLayoutTest, LongWordStandsAloneOnItsLine) {
  const float box = font().MeasureWidth("a b", kSize);
  TextLayout layout =
      LayOutText(font(), "a b extraordinarily c d", kSize, box, 0, HAlign::Left, VAlign::Top, true);
  auto lines = Lines(layout);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), 2u);
  EXPECT_EQ(lines[1].size(), std::string("extraordinarily").size());
  EXPECT_EQ(lines[2].size(), 2u);
  EXPECT_FLOAT_EQ(layout.width, font().MeasureWidth("extraordinarily", kSize));
}

TEST_F(TextLayoutTest, SpacesAtAWrapBelongToNeitherLine) {
  const float box = font().MeasureWidth("aaa", kSize) + 1;
  TextLayout layout =
      LayOutText(font(), "aaa    bbb", kSize, box, 0, HAlign::Right, VAlign::Top, true);
  auto lines = Lines(layout);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(RightEdge(lines[0]), box, 0.01f);  // not pushed left by the spaces
  EXPECT_NEAR(lines[1].front().x, box - font().MeasureWidth("bbb", kSize), 0.01f);
}

TEST_F(TextLayoutTest, HorizontalAlignmentPerLine) {
  const float box = 400;
  const std::string text = "Scores\nBest time today";
  for (HAlign h : {HAlign::Left, HAlign::Center, HAlign::Right}) {
    SCOPED_TRACE(static_cast<int>(h));
    for (bool wrap : {false, true}) {
      auto lines = Lines(LayOutText(font(), text, kSize, box, 100, h, VAlign::Top, wrap));
      ASSERT_EQ(lines.size(), 2u);
      for (const auto& line : lines) {
        const float left = line.front().x, right = box - RightEdge(line);
        switch (h) {
          case HAlign::Left:
            EXPECT_NEAR(left, 0, 1e-3f);
            break;
          case HAlign::Center:
            EXPECT_NEAR(left, right, 0.5f);
            break;
          case HAlign::Right:
            EXPECT_NEAR(right, 0, 0.5f);
            break;
        }
      }
    }
  }
}

TEST_F(TextLayoutTest, VerticalAlignmentOfTheBlock) {
  const Font& f = font();
  const float a = f.Ascent(kSize), lh = f.LineHeight(kSize), boxH = 200;
  struct Case {
    VAlign v;
    const char* text;
    float firstBaseline;
  };
  const Case cases[] = {
      {VAlign::Top, "one", boxH - a},
      {VAlign::Top, "one\ntwo\nthree", boxH - a},
      {VAlign::Middle, "one", boxH / 2 + lh / 2 - a},
      {VAlign::Middle, "one\ntwo\nthree", boxH / 2 + 1.5f * lh - a},
      {VAlign::Bottom, "one", lh - a},
      {VAlign::Bottom, "one\ntwo\nthree", 3 * lh - a},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " v=" + std::to_string(static_cast<int>(c.v)));
    TextLayout layout = LayOutText(f, c.text, kSize, 300, boxH, HAlign::Left, c.v, false);
    auto lines = Lines(layout);
    ASSERT_EQ(static_cast<int>(lines.size()), layout.lines);
    EXPECT_FLOAT_EQ(layout.height, static_cast<float>(layout.lines) * lh);
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_NEAR(lines[i][0].baseline, c.firstBaseline - static_cast<float>(i) * lh, 1e-3f);
  }
}

TEST_F(TextLayoutTest, LineBreaksAlwaysBreak) {
  const Font& f = font();
  const float lh = f.LineHeight(kSize);
  struct Case {
    const char* text;
    int lines;
  };
  const Case cases[] = {{"", 1}, {"a", 1}, {"a\n", 2}, {"\na", 2}, {"a\n\nb", 3}, {"a\nb\nc", 3}};
  for (const Case& c : cases) {
    for (bool wrap : {false, true}) {
      SCOPED_TRACE(std::string("\"") + c.text + "\" wrap=" + std::to_string(wrap));
      TextLayout layout = LayOutText(f, c.text, kSize, 1000, 0, HAlign::Left, VAlign::Top, wrap);
      EXPECT_EQ(layout.lines, c.lines);
      EXPECT_FLOAT_EQ(layout.height, static_cast<float>(c.lines) * lh);
      for (const PlacedGlyph& g : layout.glyphs) {
        EXPECT_NE(g.cp, U'\n');
        EXPECT_FLOAT_EQ(g.x, 0);  // every line starts afresh at the left edge
      }
    }
  }
  TextLayout gap = LayOutText(f, "a\n\nb", kSize, 1000, 0, HAlign::Left, VAlign::Top, false);
  ASSERT_EQ(gap.glyphs.size(), 2u);
  EXPECT_NEAR(gap.glyphs[0].baseline - gap.glyphs[1].baseline, 2 * lh, 1e-3f);
}

TEST_F(TextLayoutTest, UnwrappedWidthMatchesMeasureWidth) {
  for (const char* text : {"Quorila 5x7 board +21", "  leading", "trailing  ", "\xE2\x82\xAC 12"}) {
    TextLayout layout = LayOutText(font(), text, kSize, 50, 50, HAlign::Left, VAlign::Top, false);
    EXPECT_FLOAT_EQ(layout.width, font().MeasureWidth(text, kSize)) << text;
    EXPECT_EQ(layout.lines, 1) << text;
  }
}

}  // namespace
}  // namespace engine
