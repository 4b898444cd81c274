#include "engine/picture.h"

namespace engine {

void Pictures::Register(std::string name, Painter painter) {
  entries_[std::move(name)] = Entry{std::move(painter), nullptr};
}

const Bitmap* Pictures::Get(std::string_view name) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) return nullptr;
  if (!it->second.bitmap) it->second.bitmap = std::make_unique<Bitmap>(it->second.painter());
  return it->second.bitmap.get();
}

std::vector<std::string> Pictures::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : entries_) names.push_back(name);
  return names;
}

}  // namespace engine
