// The key-value store: string keys, signed 32-bit values. Every write is durable when it
// returns, so the game never has to flush and a killed process loses nothing it was told.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  virtual bool HasKey(std::string_view key) const = 0;
  // The stored value, or `fallback` when the key is absent.
  virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  // Every key and value, keys in ascending order (for snapshots and tests).
  virtual std::vector<std::pair<std::string, int32_t>> All() const = 0;
};

// Keeps everything in memory; for tests and for a headless run without --store.
std::unique_ptr<KeyValueStore> MakeMemoryStore();

// Opens (or creates) a SQLite store at `path`. A file that cannot be read as our store is
// moved aside, never deleted or overwritten, and a fresh store is created in its place; the
// one-line `notice` then says where the old file went. When even a fresh file cannot be made
// (an unwritable folder), the store falls back to memory and `notice` says so. Never null.
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path, std::string* notice);

}  // namespace engine
