// Pictures are drawn by our own code, never loaded from image files. Each is registered with a
// painter, and painted only when first needed: a headless run that takes no screenshot never
// pays for artwork. A window paints them ahead on a thread of their own, so that its first
// frames do not wait for them.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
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
  Pictures() = default;
  ~Pictures();
  Pictures(const Pictures&) = delete;
  Pictures& operator=(const Pictures&) = delete;

  // Registering is done before any painting ahead starts.
  void Register(std::string name, Painter painter);
  bool Has(std::string_view name) const;
  // The painted picture (painted on first call, then kept); null for an unknown name. A picture
  // being painted ahead is waited for.
  const Bitmap* Get(std::string_view name) const;
  std::vector<std::string> Names() const;

  // Paints every picture not painted yet, in the order registered, on a thread of its own.
  // Painters make their own canvases, so they run there as they would here.
  void PaintAhead() const;
  // Whether the picture waits for painting ahead: Get would wait for it. Never true without
  // PaintAhead.
  bool Pending(std::string_view name) const;

 private:
  struct Entry {
    Painter painter;
    mutable std::once_flag painted;
    mutable std::unique_ptr<Bitmap> bitmap;
    mutable std::atomic<bool> pending{false};
  };
  const Entry* Find(std::string_view name) const;

  std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries_;
  std::vector<const Entry*> order_;
  mutable std::thread ahead_;
};

}  // namespace engine
