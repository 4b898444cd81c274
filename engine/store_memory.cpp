#include <map>

#include "engine/store.h"

namespace engine {
namespace {

class MemoryStore : public KeyValueStore {
 public:
  bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }

  int32_t GetInt(std::string_view key, int32_t fallback) const override {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
  }

  void SetInt(std::string_view key, int32_t value) override {
    auto it = values_.find(key);
    if (it == values_.end()) {
      values_.emplace(std::string(key), value);
    } else {
      it->second = value;
    }
  }

  std::vector<std::pair<std::string, int32_t>> All() const override {
    return {values_.begin(), values_.end()};
  }

 private:
  // std::less<> lets lookups take a string_view without building a string per read.
  std::map<std::string, int32_t, std::less<>> values_;
};

}  // namespace

std::unique_ptr<KeyValueStore> MakeMemoryStore() {
  return std::make_unique<MemoryStore>();
}

}  // namespace engine
