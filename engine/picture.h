// Pictures are drawn by our own code, never loaded from image files. Each is registered with a
// size and a painter, and painted only when first needed: a headless run that takes no
// screenshot never pays for artwork.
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
  std::vector<std::string> Names() const;

 private:
  struct Entry {
    Painter painter;
    mutable std::unique_ptr<Bitmap> bitmap;
  };
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
