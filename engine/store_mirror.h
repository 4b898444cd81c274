// The in-memory map that both stores read from: the whole store for a memory store, the mirror
// of the file for a SQLite store (reads never touch the disk).
#pragma once

#include <map>
#include <string>

#include "engine/store.h"

namespace engine {

class MirrorStore : public KeyValueStore {
 public:
  // std::less<> lets lookups take a string_view without building a string per read.
  using Values = std::map<std::string, int32_t, std::less<>>;

  MirrorStore() = default;
  explicit MirrorStore(Values values) : values_(std::move(values)) {}

  bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }

  int32_t GetInt(std::string_view key, int32_t fallback) const override {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
  }

  void SetInts(std::span<const Entry> entries) override {
    for (const Entry& e : entries) {
      auto it = values_.find(e.key);
      if (it == values_.end())
        values_.emplace(std::string(e.key), e.value);
      else
        it->second = e.value;
    }
  }

  std::vector<std::pair<std::string, int32_t>> All() const override {
    return {values_.begin(), values_.end()};
  }

 private:
  Values values_;
};

}  // namespace engine
