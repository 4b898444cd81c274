// Fonts and text metrics from real font files (stb_truetype). The same metrics serve the window
// and the headless runner, so a layout measured in one is identical in the other.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An 8-bit coverage bitmap of one glyph, and where it sits relative to the pen position on the
// baseline: its top-left corner is at (pen.x + left, baseline + top) with y growing UP, so
// `top` is usually positive (the glyph reaches above the baseline).
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;
  std::vector<uint8_t> coverage;  // width * height, row 0 at the top
};

// Why fonts could not be loaded, for the caller to put in its own words.
struct FontError {
  enum class Reason {
    CannotRead,  // `path` is missing, unreadable or empty
    NotAFont,    // `path` holds no font that can be read
    NoneFound,   // the search found none of the faces in `searched`
  };
  Reason reason = Reason::NoneFound;
  std::string path;
  std::vector<std::string> searched;  // family names, in the order they were tried
};

// One font face. Sizes are in pixels per em.
class Font {
 public:
  // Loads a TrueType or OpenType (CFF) file; null with the reason in `error` when it fails.
  static std::unique_ptr<Font> Load(const std::string& path, FontError* error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& path() const { return path_; }
  // Distance above the baseline, and the line advance.
  float Ascent(float size) const;
  float LineHeight(float size) const;
  // Whether the face draws `cp` (or would draw the missing glyph's box in its place).
  bool HasGlyph(char32_t cp) const;
  // Horizontal advance of a code point, and the kerning between two, at `size`.
  float Advance(char32_t cp, float size) const;
  float Kerning(char32_t a, char32_t b, float size) const;
  // Width of `text` (UTF-8) on one line at `size`: advances plus kerning.
  float MeasureWidth(std::string_view text, float size) const;
  // The glyph's coverage rasterized at `pixelSize` (a backend passes fontSize x display scale).
  GlyphBitmap Rasterize(char32_t cp, float pixelSize) const;

 private:
  Font() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
};

// Text alignment inside a label's rectangle.
enum class HAlign { Left, Center, Right };
enum class VAlign { Bottom, Middle, Top };

struct PlacedGlyph {
  char32_t cp;
  float x;         // pen position, pixels from the layout's left edge
  float baseline;  // baseline height, pixels from the layout's bottom edge (y up)
  friend bool operator==(const PlacedGlyph&, const PlacedGlyph&) = default;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  int lines = 0;
  float width = 0;   // widest line
  float height = 0;  // lines x line height
};

// Lays `text` out in a box of `boxWidth` x `boxHeight` pixels (y up, origin bottom-left).
// With `wrap`, lines break at spaces to fit boxWidth (a word longer than the box stands alone);
// "\n" always breaks. Lines are aligned by `h` and the block by `v`.
TextLayout LayOutText(const Font& font, std::string_view text, float size, float boxWidth,
                      float boxHeight, HAlign h, VAlign v, bool wrap);

// The faces the game uses, found at run time in Debian's font folders (or at the paths given).
struct FontSet {
  std::unique_ptr<Font> regular;
  std::unique_ptr<Font> bold;
  const Font& Face(bool wantBold) const { return wantBold && bold ? *bold : *regular; }
};

// Loads the regular and bold faces. `regularPath` overrides the search when not empty. On
// failure returns an empty set and the reason in `error`.
FontSet LoadFonts(const std::string& regularPath, FontError* error);

}  // namespace engine
