#include "engine/picture.h"

#include <algorithm>

namespace engine {

namespace {

void Paint(const Pictures::Painter& painter, std::unique_ptr<Bitmap>& bitmap) {
  bitmap = std::make_unique<Bitmap>(painter());
}

}  // namespace

Pictures::~Pictures() {
  if (ahead_.joinable()) ahead_.join();
}

void Pictures::Register(std::string name, Painter painter) {
  auto entry = std::make_unique<Entry>();
  entry->painter = std::move(painter);
  auto& slot = entries_[std::move(name)];
  if (slot) order_.erase(std::remove(order_.begin(), order_.end(), slot.get()), order_.end());
  order_.push_back(entry.get());
  slot = std::move(entry);
}

bool Pictures::Has(std::string_view name) const {
  return Find(name) != nullptr;
}

const Pictures::Entry* Pictures::Find(std::string_view name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : it->second.get();
}

const Bitmap* Pictures::Get(std::string_view name) const {
  const Entry* e = Find(name);
  if (!e) return nullptr;
  std::call_once(e->painted, Paint, std::cref(e->painter), std::ref(e->bitmap));
  return e->bitmap.get();
}

std::vector<std::string> Pictures::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : entries_) names.push_back(name);
  return names;
}

void Pictures::PaintAhead() const {
  if (ahead_.joinable()) return;
  for (const Entry* e : order_)
    if (!e->bitmap) e->pending = true;
  ahead_ = std::thread([order = order_] {
    for (const Entry* e : order) {
      std::call_once(e->painted, Paint, std::cref(e->painter), std::ref(e->bitmap));
      e->pending = false;
    }
  });
}

bool Pictures::Pending(std::string_view name) const {
  const Entry* e = Find(name);
  return e && e->pending.load();
}

}  // namespace engine
