// The key-value store in the browser's localStorage: the same keys and values as the desktop's
// file, each under one prefix as its own item, written through on every change. An item that
// does not hold a whole number is not read, and changes nothing else. A browser that will not keep
// them (private mode, a full quota, storage turned off) leaves the game running on what it
// holds in memory.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/store.h"

namespace quorila::web {

class LocalStore : public engine::KeyValueStore {
 public:
  // Reads every key under `prefix`. `onFailed` is called with the browser's own words for the
  // first read or write that did not reach the storage, and never again: one notice is enough.
  LocalStore(std::string prefix, std::function<void(const std::string& reason)> onFailed);

  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t fallback) const override;
  void SetInts(std::span<const Entry> entries) override;
  // Compares with what localStorage holds now, which another tab of the page may have written.
  bool SetIntsIfAbove(std::span<const Entry> entries) override;
  std::vector<std::pair<std::string, int32_t>> All() const override;

 private:
  void Failed(const std::string& reason);

  std::string prefix_;
  std::function<void(const std::string&)> onFailed_;
  bool failed_ = false;
  std::map<std::string, int32_t, std::less<>> values_;
};

}  // namespace quorila::web
