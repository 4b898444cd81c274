// The key-value store: string keys, signed 32-bit values. Every write is durable when it
// returns, so the game never has to flush and a killed process loses nothing it was told.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/clock.h"

namespace engine {

class KeyValueStore {
 public:
  struct Entry {
    std::string_view key;
    int32_t value;
  };

  virtual ~KeyValueStore() = default;
  virtual bool HasKey(std::string_view key) const = 0;
  // The stored value, or `fallback` when the key is absent.
  virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;
  void SetInt(std::string_view key, int32_t value) {
    const Entry one[] = {{key, value}};
    SetInts(one);
  }
  // Writes every entry, in order, as one change: a killed process leaves all of them or none.
  virtual void SetInts(std::span<const Entry> entries) = 0;
  // Writes every entry as one change, but only when the first entry's value is above what the
  // store holds under its key at that moment (an absent key is below every value), so that
  // another game on the same store, which this one's reads may not have seen, is never lowered.
  // Returns whether it wrote; either way this store's view of the entries' keys is the stored
  // one afterwards. On a store that only this process can reach, the view is the store.
  virtual bool SetIntsIfAbove(std::span<const Entry> entries) {
    if (entries.empty()) return false;
    if (HasKey(entries[0].key) && GetInt(entries[0].key, 0) >= entries[0].value) return false;
    SetInts(entries);
    return true;
  }
  // Every key and value, keys in ascending order (for snapshots and tests).
  virtual std::vector<std::pair<std::string, int32_t>> All() const = 0;
};

// Keeps everything in memory; for tests and for a headless run without --store.
std::unique_ptr<KeyValueStore> MakeMemoryStore();

// What a file on disk turned out to be, and what was done with it. The caller words it.
enum class StoreStatus {
  kOpened,         // in use (created when it was missing or empty)
  kNoPath,         // no path was given: the store is in memory
  kNotAFile,       // a directory or a device: refused and untouched (no store)
  kNotOurs,        // not a store of ours (not SQLite, or another program's tables): refused
                   // and untouched (no store)
  kCannotWrite,    // ours, but cannot be written now (read-only, locked, no room): untouched,
                   // the store is in memory with what could be read
  kCannotCreate,   // missing, and no file can be made there: the store is in memory
  kSetAside,       // could not be used, was moved to `aside`, and a fresh store is in use
  kRowsDropped,    // in use without `dropped` rows it could not read, which a copy of the
                   // whole file at `aside` keeps
  kSetAsideNoNew,  // moved to `aside`, but no fresh store could be made: in memory
  kLogsLeft,       // moved to `aside`, but its log files could not follow: in memory
  kCannotSetAside  // could not be used and could not be moved: untouched, in memory
};

struct StoreOpening {
  std::unique_ptr<KeyValueStore> store;  // null exactly when refused
  StoreStatus status = StoreStatus::kOpened;
  std::string path;
  std::string aside;   // where the old file went, or a copy of it
  int dropped = 0;     // rows that could not be read and were taken out (kRowsDropped)
  std::string reason;  // SQLite's or the file system's own words; may be empty
};

struct SqliteStoreOptions {
  // Names the files moved aside ("<path>.corrupt-<local time>").
  const Clock* clock = nullptr;
  // A file that is not a store of ours is refused (a path the player named, which may well be
  // something else of theirs) rather than moved aside (our own per-user file).
  bool refuseForeign = false;
  // Called for every write that did not reach the disk, with the file and SQLite's words. The
  // value still holds for this session; the game goes on.
  std::function<void(const std::string& path, const std::string& reason)> onSaveFailed;
};

// Opens (or creates, readable by its owner only) a SQLite store at `path`. A file of ours that is
// damaged is moved aside, never deleted or overwritten, and a fresh store is created in its place.
// When even a fresh file cannot be made, the store falls back to memory.
StoreOpening OpenSqliteStore(const std::string& path, const SqliteStoreOptions& options);

}  // namespace engine
