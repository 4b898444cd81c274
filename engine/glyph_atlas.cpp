/*
 * Caches rasterized glyphs by font address, size and code point, and packs their coverage into
 * pages. Find answers from the cache or rasterizes and asks Place for room; Place tries the pages
 * through PlaceOnShelf, which fills shelves left to right and may have Resize add rows. EndFrame
 * ages the sizes and, when it drops one, has Repack move every surviving glyph. A page and
 * position read from Find therefore hold only until the next EndFrame.
 */
#include "engine/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// A page starts this tall and doubles when its shelves run out.
constexpr int kFirstHeight = 64;

// The smallest power of two not below v: 64 stays 64, 65 gives 128, and zero or less gives 1.
int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

}  // namespace

const GlyphAtlas::Page* GlyphAtlas::page(size_t slot) const {
  return slot < pages_.size() && pages_[slot].used ? &pages_[slot].page : nullptr;
}

size_t GlyphAtlas::pageCount() const {
  return static_cast<size_t>(
      std::count_if(pages_.begin(), pages_.end(), [](const Slot& s) { return s.used; }));
}

size_t GlyphAtlas::bytes() const {
  size_t n = 0;
  for (const Slot& s : pages_) n += s.page.coverage.size();
  return n;
}

void GlyphAtlas::Resize(Slot& slot, int height) {
  Page& p = slot.page;
  // Rows are whole, so the old coverage stays where it was and the new rows are blank.
  p.coverage.resize(static_cast<size_t>(p.width) * height, 0);
  p.height = height;
  p.generation = nextGeneration_++;
}

// On success x and y are the box's top-left corner in the page. On failure the page and its
// shelves are left as they were.
bool GlyphAtlas::PlaceOnShelf(Slot& slot, int w, int h, int& x, int& y, bool grow) {
  Page& p = slot.page;
  if (w > p.width) return false;
  // For h = 12, shelves of 12 to 18 rows qualify (12 + 4 + 2), and the first one with enough width
  // left wins.
  for (Shelf& shelf : slot.shelves) {
    // A shelf much taller than the glyph would waste its height.
    if (shelf.height >= h && shelf.height <= h + h / 3 + 2 && shelf.x + w <= p.width) {
      x = shelf.x;
      y = shelf.y;
      shelf.x += w;
      return true;
    }
  }
  if (slot.nextY + h > p.height) {
    if (!grow) return false;
    // A box taller than kPageSize raises its own limit: h = 600 allows 1024 rows, so even an
    // oversized glyph finds a page.
    int limit = std::max(kPageSize, NextPowerOfTwo(h));
    int height = p.height;
    while (height < slot.nextY + h && height < limit) height *= 2;
    if (slot.nextY + h > height) return false;
    Resize(slot, height);
  }
  slot.shelves.push_back({slot.nextY, h, w});
  x = 0;
  y = slot.nextY;
  slot.nextY += h;
  return true;
}

int GlyphAtlas::Place(int w, int h, int& x, int& y) {
  // Room in a page as it is first, then in one grown taller, then a new page.
  for (bool grow : {false, true})
    for (size_t i = 0; i < pages_.size(); ++i)
      if (pages_[i].used && PlaceOnShelf(pages_[i], w, h, x, y, grow)) return static_cast<int>(i);
  size_t i = 0;
  while (i < pages_.size() && pages_[i].used) ++i;
  if (i == pages_.size()) pages_.emplace_back();
  Slot& slot = pages_[i];
  slot = Slot{};
  slot.used = true;
  // The width must be set before Resize, which sizes the coverage from it.
  slot.page.width = std::max(kPageSize, NextPowerOfTwo(w));
  // A 20-row box starts a 64-row page, a 100-row box a 128-row one.
  Resize(slot, std::min(std::max(kFirstHeight, NextPowerOfTwo(h)),
                        std::max(kPageSize, NextPowerOfTwo(h))));
  if (!PlaceOnShelf(slot, w, h, x, y, true)) return -1;
  return static_cast<int>(i);
}

const GlyphAtlas::Glyph& GlyphAtlas::Find(const Font& font, float pixelSize, char32_t cp) {
  // Size 13.3 gives 106.4, so key 106, and is rasterized at 13.25. Rasterizing from the key keeps
  // a shared glyph the same whichever size asked first.
  long key = std::lround(pixelSize * 8);
  Set& set = sets_[{&font, key}];
  set.lastUsed = frame_;
  if (auto it = set.glyphs.find(cp); it != set.glyphs.end()) return it->second;

  GlyphBitmap bitmap = font.Rasterize(cp, static_cast<float>(key) / 8);
  ++rasterized_;
  Glyph glyph;
  glyph.left = bitmap.left;
  glyph.top = bitmap.top;
  if (bitmap.width > 0 && bitmap.height > 0) {
    int x = 0, y = 0;
    // The bitmap goes in the box's top-left corner, so the spare columns to its right and rows
    // below it stay blank.
    int slot = Place(bitmap.width + kPadding, bitmap.height + kPadding, x, y);
    if (slot >= 0) {
      Slot& s = pages_[static_cast<size_t>(slot)];
      for (int row = 0; row < bitmap.height; ++row)
        std::memcpy(&s.page.coverage[static_cast<size_t>(y + row) * s.page.width + x],
                    &bitmap.coverage[static_cast<size_t>(row) * bitmap.width],
                    static_cast<size_t>(bitmap.width));
      // A glyph that fitted without a Resize has still changed the coverage, so the page needs a
      // new generation here.
      s.page.generation = nextGeneration_++;
      ++s.glyphs;
      glyph.page = slot;
      glyph.x = x;
      glyph.y = y;
      glyph.width = bitmap.width;
      glyph.height = bitmap.height;
    }
  }
  // Glyphs with no page are stored too, so a space is rasterized once per size and not on every
  // call.
  return set.glyphs.emplace(cp, glyph).first->second;
}

void GlyphAtlas::EndFrame() {
  ++frame_;
  bool dropped = false;
  for (auto it = sets_.begin(); it != sets_.end();) {
    // A size last found in frame 0 survives 600 calls and is dropped by the 601st.
    if (frame_ - it->second.lastUsed <= kIdleFrames) {
      ++it;
      continue;
    }
    for (const auto& [cp, glyph] : it->second.glyphs)
      if (glyph.page >= 0) --pages_[static_cast<size_t>(glyph.page)].glyphs;
    it = sets_.erase(it);
    dropped = true;
  }
  if (dropped) Repack();
}

void GlyphAtlas::Repack() {
  // The glyphs still in use are packed afresh, tallest first, so the holes the dropped ones
  // left are given back too.
  std::vector<Glyph*> live;
  for (auto& [key, set] : sets_)
    for (auto& [cp, glyph] : set.glyphs)
      if (glyph.page >= 0) live.push_back(&glyph);
  std::stable_sort(live.begin(), live.end(),
                   [](const Glyph* a, const Glyph* b) { return a->height > b->height; });
  // The old pages stay alive here as the source of the copies while Place builds new ones from
  // nothing.
  std::vector<Slot> old = std::move(pages_);
  pages_.clear();
  for (Glyph* g : live) {
    const Page& from = old[static_cast<size_t>(g->page)].page;
    int x = 0, y = 0;
    int slot = Place(g->width + kPadding, g->height + kPadding, x, y);
    if (slot < 0) {
      g->page = -1;
      continue;
    }
    Slot& to = pages_[static_cast<size_t>(slot)];
    for (int row = 0; row < g->height; ++row)
      std::memcpy(&to.page.coverage[static_cast<size_t>(y + row) * to.page.width + x],
                  &from.coverage[static_cast<size_t>(g->y + row) * from.width + g->x],
                  static_cast<size_t>(g->width));
    ++to.glyphs;
    // The position is overwritten only after the copy, which reads the old one.
    g->page = slot;
    g->x = x;
    g->y = y;
  }
  // Every page is new to a backend, including one that lands in an old page's slot.
  for (Slot& s : pages_) s.page.generation = nextGeneration_++;
}

// The results of Find are ignored: the calls fill the atlas and mark the sizes as used. The scale
// must match the one drawn with, or a backend would look up other sizes.
void PrepareGlyphs(GlyphAtlas& atlas, const DrawList& list, float scale) {
  for (const DrawCommand& command : list.commands) {
    const auto* text = std::get_if<DrawText>(&command);
    if (!text || !text->font) continue;
    for (const PlacedGlyph& g : text->glyphs) atlas.Find(*text->font, text->size * scale, g.cp);
  }
}

GlyphPlace PlaceGlyph(const GlyphAtlas::Glyph& glyph, const DrawText& text,
                      const PlacedGlyph& placed, const Letterbox& box) {
  Vec2 pen = box.ToOutput({text.origin.x + placed.x, text.origin.y + placed.baseline});
  GlyphPlace at;
  // With pen.y at 100.4, top 12 and height 15, the glyph spans rows 88 to 103. Top is subtracted
  // because it grows up while output y grows down.
  at.x0 = std::round(pen.x) + static_cast<float>(glyph.left);
  at.y0 = std::round(pen.y) - static_cast<float>(glyph.top);
  at.x1 = at.x0 + static_cast<float>(glyph.width);
  at.y1 = at.y0 + static_cast<float>(glyph.height);
  return at;
}

}  // namespace engine
