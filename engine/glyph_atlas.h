// Glyphs of every face and size packed into a few small coverage pages, for any backend to
// upload and draw from. A page starts short and grows as glyphs arrive, so a screen with a few
// dozen glyphs holds a few dozen glyphs' worth of memory; a size that no frame has drawn for a
// while is given back, and a page left with no glyphs goes with it. The window and a screenshot
// share one atlas, so a glyph is rasterized once for both.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/drawlist.h"
#include "engine/font.h"
#include "engine/letterbox.h"

namespace engine {

class GlyphAtlas {
 public:
  struct Glyph {
    int page = -1;  // -1: nothing to draw (a space)
    int x = 0, y = 0, width = 0, height = 0;
    int left = 0, top = 0;  // as in GlyphBitmap
  };
  struct Page {
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;  // width * height, row 0 at the top
    // Changes whenever the coverage or the size does, and is never reused by another page, so
    // a backend knows when its copy is out of date.
    uint64_t generation = 0;
  };

  // Every glyph keeps a blank border this wide: filtering never reaches a neighbour, and a
  // backend may sample one texel past the glyph's edge.
  static constexpr int kPadding = 2;
  // Pages are this wide (wider for a glyph that is not) and grow in height up to this.
  static constexpr int kPageSize = 512;
  // A size that no frame has drawn for this many frames is given back (a window being resized
  // leaves a trail of sizes behind).
  static constexpr long kIdleFrames = 600;

  // The glyph at this pixel size, rasterized and packed on first use. Sizes an eighth of a
  // pixel apart share their glyphs; nobody sees the difference.
  const Glyph& Find(const Font& font, float pixelSize, char32_t cp);

  // Ends a frame drawn from the atlas: sizes idle for kIdleFrames are dropped, and what is left
  // is packed again into as few and as short pages as it needs. Glyphs found before may move.
  void EndFrame();

  // Page slots; a freed slot is null until a new page takes it.
  size_t pageSlots() const { return pages_.size(); }
  const Page* page(size_t slot) const;
  size_t pageCount() const;
  // Face and size pairs held, glyphs rasterized over the atlas's life, coverage bytes held.
  size_t sizes() const { return sets_.size(); }
  size_t rasterized() const { return rasterized_; }
  size_t bytes() const;

 private:
  struct Shelf {
    int y, height, x;
  };
  struct Slot {
    Page page;
    std::vector<Shelf> shelves;
    int nextY = 0;
    int glyphs = 0;  // live glyphs; at 0 the page is freed
    bool used = false;
  };
  struct Set {
    std::unordered_map<char32_t, Glyph> glyphs;
    long lastUsed = 0;
  };

  // Finds room for a w x h box (padding included) and returns its page slot, or -1.
  int Place(int w, int h, int& x, int& y);
  bool PlaceOnShelf(Slot& slot, int w, int h, int& x, int& y, bool grow);
  void Resize(Slot& slot, int height);
  void Repack();

  std::map<std::pair<const Font*, long>, Set> sets_;
  std::vector<Slot> pages_;
  uint64_t nextGeneration_ = 1;
  long frame_ = 0;
  size_t rasterized_ = 0;
};

// Makes every glyph of the list's texts at `scale` output pixels per game pixel, so that a
// backend then finds them all and draws the frame from complete pages.
void PrepareGlyphs(GlyphAtlas& atlas, const DrawList& list, float scale);

// Where a glyph of `text` lands in output pixels (origin top-left, y down): the pen on a whole
// pixel, so that each glyph is drawn texel for pixel.
struct GlyphPlace {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
GlyphPlace PlaceGlyph(const GlyphAtlas::Glyph& glyph, const DrawText& text,
                      const PlacedGlyph& placed, const Letterbox& box);

}  // namespace engine
