// Pictures are drawn by our own code, never loaded from image files. Each is registered with a
// painter, and painted only when first needed: a headless run that takes no screenshot never
// pays for artwork. A window or a page can also have them painted after the frame that first shows
// them, so that no frame waits for a painting.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Straight (not premultiplied) RGBA, 8 bits a channel, row 0 at the top.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4
};

class Pictures {
 public:
  using Painter = std::function<Bitmap()>;
  void Register(std::string name, Painter painter);
  // The painted picture (painted on first call, then kept); null for an unknown name.
  const Bitmap* Get(std::string_view name) const;
  bool Has(std::string_view name) const;
  // Counts the pictures registered and painted: a draw list, which leaves out pictures not
  // painted yet, may change when it does.
  uint64_t changes() const { return changes_; }
  // The registered names (not the parts below).
  std::vector<std::string> Names() const;

  // From now on a draw list leaves out a picture not painted yet and asks for it instead
  // (Deferred); PaintWanted paints what was asked for, once the frame is shown.
  void DeferPainting() { defer_ = true; }
  // True when painting is deferred and this picture is not painted yet: it is asked for.
  bool Deferred(std::string_view name) const;
  // Paints every picture asked for; true when there were any.
  bool PaintWanted() const;
  // The rectangle (x, y, width, height in its pixels, row 0 at the top) of a registered picture
  // as a picture of its own, cut from it when first drawn, so that a backend draws pieces of a
  // picture as whole pictures; the empty name for an unknown picture.
  std::string Part(std::string_view name, int x, int y, int width, int height) const;

 private:
  struct Entry {
    Painter painter;
    mutable std::unique_ptr<Bitmap> bitmap;
  };
  const Entry* Find(std::string_view name) const;
  std::map<std::string, Entry, std::less<>> entries_;
  bool defer_ = false;
  mutable uint64_t changes_ = 0;
  mutable std::vector<std::string> wanted_;
  // Parts are asked for while drawing, which does not change what was registered.
  mutable std::map<std::string, Entry, std::less<>> parts_;
};

}  // namespace engine
