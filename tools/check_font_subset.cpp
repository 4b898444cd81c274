// Checks a cut-down copy of a font, as the web bundle carries it, against the face it was cut
// from, through the engine's own reader: every letter of the given texts is in it, and every
// letter it holds draws, advances and kerns exactly as in the original.
//
//   check_font_subset <original> <subset> <text file>...
//
// Exits non-zero, naming each letter or difference, when the copy falls short.

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_bytes.h"
#include "engine/font.h"
#include "engine/utf8.h"

namespace {

std::string Named(char32_t cp) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
  return hex;
}

// The code points of a UTF-8 file, but for the control characters; false at the first byte
// that is not UTF-8, since a text the game would show as U+FFFD is a fault of its own.
bool ReadLetters(const std::string& path, std::set<char32_t>* out, std::string* why) {
  std::string s;
  if (!engine::ReadFileBytes(path, &s, size_t{64} << 20)) {
    *why = "cannot read " + path;
    return false;
  }
  constexpr std::string_view kWrittenReplacement = "\xEF\xBF\xBD";
  for (size_t i = 0; i < s.size();) {
    const size_t at = i;
    const char32_t cp = engine::utf8::NextCodePoint(s, i);
    if (cp == engine::utf8::kReplacement && s.compare(at, i - at, kWrittenReplacement) != 0) {
      *why = path + " is not UTF-8 at byte " + std::to_string(at);
      return false;
    }
    if (cp >= 0x20 && cp != 0x7F) out->insert(cp);
  }
  return true;
}

bool SameBitmap(const engine::GlyphBitmap& a, const engine::GlyphBitmap& b) {
  return a.width == b.width && a.height == b.height && a.left == b.left && a.top == b.top &&
         a.coverage == b.coverage;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: check_font_subset ORIGINAL SUBSET TEXT_FILE...\n";
    return 2;
  }
  engine::FontError error;
  auto original = engine::Font::Load(argv[1], &error);
  auto subset = engine::Font::Load(argv[2], &error);
  if (!original || !subset) {
    std::cerr << "check_font_subset: cannot read the font " << error.path << "\n";
    return 1;
  }
  const std::string name = argv[2];
  int faults = 0;
  auto fault = [&](const std::string& what) {
    if (++faults <= 20) std::cerr << name << ": " << what << "\n";
  };

  std::map<char32_t, std::string> used;  // each letter of the texts, and the first file using it
  for (int a = 3; a < argc; ++a) {
    std::set<char32_t> letters;
    std::string why;
    if (!ReadLetters(argv[a], &letters, &why)) {
      std::cerr << "check_font_subset: " << why << "\n";
      return 1;
    }
    for (char32_t cp : letters) used.emplace(cp, argv[a]);
  }
  for (const auto& [cp, file] : used)
    if (!subset->HasGlyph(cp))
      fault("lacks " + Named(cp) + ", used in " + file +
            (original->HasGlyph(cp) ? "" : " (so does the original font)"));

  // The sizes a phone draws the labels at and a large title, where a changed outline or hint
  // would move a pixel; advances and kerning at an em of the font's own units.
  constexpr float kSizes[] = {13.0f, 22.5f, 61.0f};
  constexpr float kEm = 2048.0f;
  if (original->Ascent(kEm) != subset->Ascent(kEm) ||
      original->LineHeight(kEm) != subset->LineHeight(kEm))
    fault("its line metrics differ from the original's");
  std::vector<char32_t> kept;
  for (char32_t cp = 0; cp <= 0xFFFF; ++cp)
    if (subset->HasGlyph(cp)) kept.push_back(cp);
  // U+FFFF, which no font maps, stands for the missing glyph's box.
  kept.push_back(0xFFFF);
  for (char32_t cp : kept) {
    if (cp != 0xFFFF && !original->HasGlyph(cp)) {
      fault("maps " + Named(cp) + ", which the original does not");
      continue;
    }
    if (original->Advance(cp, kEm) != subset->Advance(cp, kEm))
      fault("advances " + Named(cp) + " differently");
    for (float size : kSizes)
      if (!SameBitmap(original->Rasterize(cp, size), subset->Rasterize(cp, size)))
        fault("draws " + Named(cp) + " differently at " + std::to_string(size) + " px");
  }
  // Every pair the texts can put side by side, with Basic Latin's letters for the numbers and
  // names made at run time, and the missing glyph's box, which the game still kerns against
  // its neighbours.
  std::set<char32_t> paired{0xFFFF};
  for (const auto& entry : used) paired.insert(entry.first);
  for (char32_t cp = 0x20; cp < 0x7F; ++cp) paired.insert(cp);
  for (char32_t a : paired)
    for (char32_t b : paired)
      if (original->Kerning(a, b, kEm) != subset->Kerning(a, b, kEm))
        fault("kerns " + Named(a) + " " + Named(b) + " differently");

  if (faults > 0) {
    std::cerr << name << ": " << faults << " difference(s) from " << argv[1] << "\n";
    return 1;
  }
  std::cout << name << ": " << kept.size() - 1 << " letters, " << used.size()
            << " of them in the texts, drawn as in the original\n";
  return 0;
}
