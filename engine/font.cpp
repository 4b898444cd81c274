#include "engine/font.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <unordered_map>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "engine/file_bytes.h"
#include "engine/utf8.h"

namespace engine {

namespace {

using utf8::NextCodePoint;

// A face is a quarter of a megabyte, read before the first frame; no font comes near this.
constexpr size_t kLargestFont = size_t{64} << 20;

bool ReadFile(const std::string& path, std::vector<unsigned char>* out) {
  return ReadFileBytes(path, out, kLargestFont) && !out->empty();
}

uint32_t ReadU32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// stb_truetype trusts the table directory blindly; a truncated or foreign file would make it
// read past the buffer, so the directory is checked against the file size first.
bool TableDirectoryFits(const std::vector<unsigned char>& data, int offset) {
  const size_t size = data.size();
  if (offset < 0 || static_cast<size_t>(offset) + 12 > size) return false;
  const unsigned char* dir = data.data() + offset;
  const size_t numTables = (size_t{dir[4]} << 8) | dir[5];
  if (numTables == 0 || static_cast<size_t>(offset) + 12 + 16 * numTables > size) return false;
  for (size_t t = 0; t < numTables; ++t) {
    const unsigned char* rec = dir + 12 + 16 * t;
    if (uint64_t{ReadU32(rec + 8)} + ReadU32(rec + 12) > size) return false;
  }
  return true;
}

}  // namespace

struct Font::Impl {
  struct Glyph {
    int index = 0;
    int advance = 0;  // font units
  };
  // Printable ASCII, where nearly every label's text lives: kerning for these pairs is kept once
  // read, because the GPOS lookup is far slower than an array index. Each pair is read when
  // first asked for: reading all nine thousand when the face loads cost more than the rest of
  // loading it, before the first frame, while the game's texts use a few hundred.
  static constexpr char32_t kKernFirst = 0x20, kKernLast = 0x7E;
  static constexpr int kKernSpan = kKernLast - kKernFirst + 1;
  static constexpr int kKernUnread = std::numeric_limits<int>::min();
  static constexpr char32_t kDirect = 0x100;

  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float unitScale = 0;  // pixels per font unit at 1 pixel per em
  int ascent = 0, descent = 0, lineGap = 0;
  // Read at the first glyph asked for, not when the face loads: the game's first frame shows no
  // text, and the start need not wait for the table.
  mutable std::once_flag directRead;
  mutable std::array<Glyph, kDirect> direct{};
  // Two threads reading one pair at once store the same value.
  mutable std::array<std::atomic<int>, kKernSpan * kKernSpan> asciiKern;
  bool hasKerning = false;

  mutable std::mutex mutex;
  mutable std::unordered_map<char32_t, Glyph> others;

  Glyph Read(char32_t cp) const {
    Glyph g;
    g.index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    int lsb;
    stbtt_GetGlyphHMetrics(&info, g.index, &g.advance, &lsb);
    return g;
  }

  const std::array<Glyph, kDirect>& Direct() const {
    std::call_once(directRead, [this] {
      for (char32_t cp = 0; cp < kDirect; ++cp) direct[cp] = Read(cp);
    });
    return direct;
  }

  Glyph Lookup(char32_t cp) const {
    if (cp < kDirect) return Direct()[cp];
    std::lock_guard lock(mutex);
    auto it = others.find(cp);
    if (it == others.end()) it = others.emplace(cp, Read(cp)).first;
    return it->second;
  }

  int KernUnits(char32_t a, char32_t b) const {
    if (!hasKerning) return 0;
    if (a < kKernFirst || a > kKernLast || b < kKernFirst || b > kKernLast)
      return stbtt_GetGlyphKernAdvance(&info, Lookup(a).index, Lookup(b).index);
    std::atomic<int>& kept = asciiKern[(a - kKernFirst) * kKernSpan + (b - kKernFirst)];
    int units = kept.load(std::memory_order_relaxed);
    if (units == kKernUnread) {
      units = stbtt_GetGlyphKernAdvance(&info, Direct()[a].index, Direct()[b].index);
      kept.store(units, std::memory_order_relaxed);
    }
    return units;
  }

  void ReadMetrics() {
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    int typoAscent, typoDescent, typoGap;
    const bool hheaOdd = ascent <= 0 || descent > 0 || lineGap < 0;
    if (hheaOdd && stbtt_GetFontVMetricsOS2(&info, &typoAscent, &typoDescent, &typoGap) &&
        typoAscent > 0 && typoDescent <= 0) {
      ascent = typoAscent;
      descent = typoDescent;
      lineGap = std::max(typoGap, 0);
    }
    descent = -descent;
    lineGap = std::max(lineGap, 0);
  }

  void FillTables() {
    hasKerning = info.kern != 0 || info.gpos != 0;
    for (std::atomic<int>& units : asciiKern) units.store(kKernUnread, std::memory_order_relaxed);
  }
};

std::unique_ptr<Font> Font::Load(const std::string& path, FontError* error) {
  auto impl = std::make_unique<Impl>();
  if (!ReadFile(path, &impl->data)) {
    if (error) *error = {FontError::Reason::CannotRead, path, {}};
    return nullptr;
  }
  const auto& data = impl->data;
  // GetFontOffsetForIndex looks at up to 16 bytes of a collection header.
  int offset = data.size() >= 16 ? stbtt_GetFontOffsetForIndex(data.data(), 0) : -1;
  const bool parsed =
      TableDirectoryFits(data, offset) && stbtt_InitFont(&impl->info, data.data(), offset);
  // A zero units-per-em would turn every metric into infinity.
  impl->unitScale = parsed ? stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f) : 0;
  if (!(impl->unitScale > 0) || !std::isfinite(impl->unitScale)) {
    if (error) *error = {FontError::Reason::NotAFont, path, {}};
    return nullptr;
  }
  impl->ReadMetrics();
  impl->FillTables();
  std::unique_ptr<Font> font(new Font());
  font->impl_ = std::move(impl);
  font->path_ = path;
  return font;
}

Font::~Font() = default;

float Font::Ascent(float size) const {
  return static_cast<float>(impl_->ascent) * impl_->unitScale * size;
}

float Font::LineHeight(float size) const {
  return static_cast<float>(impl_->ascent + impl_->descent + impl_->lineGap) * impl_->unitScale *
         size;
}

bool Font::HasGlyph(char32_t cp) const {
  return impl_->Lookup(cp).index != 0;
}

float Font::Advance(char32_t cp, float size) const {
  return static_cast<float>(impl_->Lookup(cp).advance) * impl_->unitScale * size;
}

float Font::Kerning(char32_t a, char32_t b, float size) const {
  return static_cast<float>(impl_->KernUnits(a, b)) * impl_->unitScale * size;
}

// Summed in font units and scaled once, so a width is exactly proportional to the size. A text
// with line breaks measures as its widest line.
float Font::MeasureWidth(std::string_view text, float size) const {
  int widest = 0, units = 0;
  char32_t prev = 0;
  bool first = true;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = NextCodePoint(text, i);
    if (cp == U'\n') {
      widest = std::max(widest, units);
      units = 0;
      first = true;
      continue;
    }
    if (!first) units += impl_->KernUnits(prev, cp);
    units += impl_->Lookup(cp).advance;
    prev = cp;
    first = false;
  }
  return static_cast<float>(std::max(widest, units)) * impl_->unitScale * size;
}

GlyphBitmap Font::Rasterize(char32_t cp, float pixelSize) const {
  GlyphBitmap bitmap;
  if (!(pixelSize > 0)) return bitmap;
  const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelSize);
  const int glyph = impl_->Lookup(cp).index;
  int x0, y0, x1, y1;
  stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
  if (x1 <= x0 || y1 <= y0) return bitmap;
  bitmap.width = x1 - x0;
  bitmap.height = y1 - y0;
  bitmap.left = x0;
  bitmap.top = -y0;  // stb's boxes are y-down from the baseline
  bitmap.coverage.assign(static_cast<size_t>(bitmap.width) * bitmap.height, 0);
  stbtt_MakeGlyphBitmap(&impl_->info, bitmap.coverage.data(), bitmap.width, bitmap.height,
                        bitmap.width, scale, scale, glyph);
  return bitmap;
}

TextLayout LayOutText(const Font& font, std::string_view text, float size, float boxWidth,
                      float boxHeight, HAlign h, VAlign v, bool wrap) {
  // Every line is measured by MeasureWidth itself, so a box sized from a label's measured width
  // holds it on one line; the tolerance absorbs rounding in the box's own arithmetic.
  const float fit = boxWidth + 1e-3f;
  struct Line {
    std::string_view text;
    float width;
  };
  std::vector<Line> lines;

  // Spaces and line breaks are single bytes that never occur inside a multi-byte sequence, so
  // lines are cut on the UTF-8 bytes directly.
  for (size_t paragraph = 0;;) {
    size_t stop = std::min(text.find('\n', paragraph), text.size());
    std::string_view para = text.substr(paragraph, stop - paragraph);
    if (!wrap) {
      lines.push_back({para, font.MeasureWidth(para, size)});
    } else {
      // Greedy: a word joins the line if the line, the spaces and the word together still fit;
      // the spaces where a line breaks belong to neither line.
      size_t lineBegin = 0, lineEnd = 0;
      float lineWidth = 0;
      bool hasWord = false;
      for (size_t i = 0;;) {
        size_t wordBegin = para.find_first_not_of(' ', i);
        if (wordBegin == std::string_view::npos) break;
        size_t wordEnd = std::min(para.find(' ', wordBegin), para.size());
        float width = font.MeasureWidth(para.substr(lineBegin, wordEnd - lineBegin), size);
        if (hasWord && width > fit) {
          lines.push_back({para.substr(lineBegin, lineEnd - lineBegin), lineWidth});
          lineBegin = wordBegin;
          width = font.MeasureWidth(para.substr(wordBegin, wordEnd - wordBegin), size);
        }
        lineEnd = wordEnd;
        lineWidth = width;
        hasWord = true;
        i = wordEnd;
      }
      lines.push_back({para.substr(lineBegin, lineEnd - lineBegin), lineWidth});
    }
    if (stop == text.size()) break;
    paragraph = stop + 1;
  }

  TextLayout layout;
  layout.lines = static_cast<int>(lines.size());
  const float lineHeight = font.LineHeight(size);
  layout.height = static_cast<float>(layout.lines) * lineHeight;
  float blockTop = layout.height;
  if (v == VAlign::Top) blockTop = boxHeight;
  if (v == VAlign::Middle) blockTop = boxHeight / 2 + layout.height / 2;
  const float firstBaseline = blockTop - font.Ascent(size);

  for (size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    layout.width = std::max(layout.width, line.width);
    float x = 0;
    if (h == HAlign::Center) x = (boxWidth - line.width) / 2;
    if (h == HAlign::Right) x = boxWidth - line.width;
    const float baseline = firstBaseline - static_cast<float>(n) * lineHeight;
    char32_t prev = 0;
    for (size_t i = 0; i < line.text.size();) {
      const bool first = i == 0;
      char32_t cp = NextCodePoint(line.text, i);
      if (!first) x += font.Kerning(prev, cp, size);
      if (cp != U' ') layout.glyphs.push_back({cp, x, baseline});
      x += font.Advance(cp, size);
      prev = cp;
    }
  }
  return layout;
}

namespace {

// A bold face next to an explicitly given regular one, by the usual family naming.
std::unique_ptr<Font> FindBoldSibling(const std::string& regularPath) {
  const size_t nameStart = regularPath.find_last_of('/') + 1;  // npos + 1 == 0
  const size_t at = regularPath.find("Regular", nameStart);
  if (at == std::string::npos) return nullptr;
  for (const char* weight : {"SemiBold", "Bold"}) {
    std::string candidate = regularPath;
    candidate.replace(at, 7, weight);
    if (auto bold = Font::Load(candidate, nullptr)) return bold;
  }
  return nullptr;
}

struct Family {
  const char* name;
  const char* regular;
  std::array<const char*, 2> bold;
};

constexpr Family kFamilies[] = {
    {"Inter",
     "/usr/share/fonts/opentype/inter/Inter-Regular.otf",
     {"/usr/share/fonts/opentype/inter/Inter-SemiBold.otf",
      "/usr/share/fonts/opentype/inter/Inter-Bold.otf"}},
    {"Roboto",
     "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf",
     {"/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf", nullptr}},
    {"DejaVu Sans",
     "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
     {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", nullptr}},
};

}  // namespace

FontSet LoadFonts(const std::string& regularPath, FontError* error) {
  FontSet set;
  if (!regularPath.empty()) {
    set.regular = Font::Load(regularPath, error);
    if (set.regular) set.bold = FindBoldSibling(regularPath);
    return set;
  }
  for (const Family& family : kFamilies) {
    set.regular = Font::Load(family.regular, nullptr);
    if (!set.regular) continue;
    for (const char* bold : family.bold) {
      if (bold && (set.bold = Font::Load(bold, nullptr))) break;
    }
    return set;
  }
  if (error) {
    *error = {FontError::Reason::NoneFound, "", {}};
    for (const Family& family : kFamilies) error->searched.emplace_back(family.name);
  }
  return set;
}

}  // namespace engine
