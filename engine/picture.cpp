/*
 * Keeps named painters and the bitmaps they make, running a painter the first time Get needs its
 * picture and returning the kept bitmap afterwards. Names made by Part live in a second map, and
 * their painters call Get on the source, so drawing a part paints its source too. While a frame is
 * drawn, Deferred gathers the names not painted yet, and PaintWanted later runs Get on them. The
 * const methods write through mutable members without a lock.
 */
#include "engine/picture.h"

#include <algorithm>

namespace engine {

void Pictures::Register(std::string name, Painter painter) {
  // Registering a name again replaces its entry and frees the old bitmap, so a pointer that Get
  // gave out for it ends here.
  entries_[std::move(name)] = Entry{std::move(painter), nullptr};
  ++changes_;
}

const Pictures::Entry* Pictures::Find(std::string_view name) const {
  if (auto it = entries_.find(name); it != entries_.end()) return &it->second;
  if (auto it = parts_.find(name); it != parts_.end()) return &it->second;
  return nullptr;
}

const Bitmap* Pictures::Get(std::string_view name) const {
  const Entry* e = Find(name);
  if (!e) return nullptr;
  if (!e->bitmap) {
    // A part's painter calls Get again for its source; map nodes do not move, so e stays valid
    // meanwhile.
    e->bitmap = std::make_unique<Bitmap>(e->painter());
    ++changes_;
  }
  return e->bitmap.get();
}

bool Pictures::Has(std::string_view name) const {
  return Find(name) != nullptr;
}

std::string Pictures::Part(std::string_view name, int x, int y, int width, int height) const {
  // Looks among registered names only, so a part cannot be cut from another part.
  if (entries_.find(name) == entries_.end()) return "";
  // The rectangle is spelled into the name, so asking twice finds the same part: "logo" with 0,
  // 16, 32, 8 becomes "logo#0,16,32,8".
  std::string part = std::string(name) + "#" + std::to_string(x) + "," + std::to_string(y) + "," +
                     std::to_string(width) + "," + std::to_string(height);
  if (parts_.count(part)) return part;
  std::string source(name);
  parts_[part] =
      Entry{[this, source, x, y, width, height] {
              Bitmap out;
              const Bitmap* from = Get(source);
              if (!from) return out;
              // Clipped to the picture, so a part never reads outside it.
              int x0 = std::clamp(x, 0, from->width), y0 = std::clamp(y, 0, from->height);
              // In a picture 64 wide, x 60 and width 10 give x0 60 and x1 64, so 4 columns. With
              // x0 as the lower bound, a negative width comes out as 0.
              int x1 = std::clamp(x + width, x0, from->width);
              int y1 = std::clamp(y + height, y0, from->height);
              out.width = x1 - x0;
              out.height = y1 - y0;
              out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
              // An empty part has no first element to take the address of, so it must leave before
              // the copy.
              if (out.rgba.empty()) return out;
              for (int row = 0; row < out.height; ++row)
                std::copy_n(&from->rgba[(static_cast<size_t>(y0 + row) * from->width + x0) * 4],
                            static_cast<size_t>(out.width) * 4,
                            &out.rgba[static_cast<size_t>(row) * out.width * 4]);
              return out;
            },
            nullptr};
  return part;
}

std::vector<std::string> Pictures::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : entries_) names.push_back(name);
  return names;
}

bool Pictures::Deferred(std::string_view name) const {
  if (!defer_) return false;
  const Entry* e = Find(name);
  if (!e || e->bitmap) return false;
  // A picture shown several times in a frame is asked for once.
  if (std::find(wanted_.begin(), wanted_.end(), name) == wanted_.end()) wanted_.emplace_back(name);
  return true;
}

bool Pictures::PaintWanted() const {
  if (wanted_.empty()) return false;
  for (const std::string& name : wanted_) Get(name);
  wanted_.clear();
  return true;
}

}  // namespace engine
