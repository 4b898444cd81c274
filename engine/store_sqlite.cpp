#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "engine/store_mirror.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Values = MirrorStore::Values;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
using SaveFailed = std::function<void(const std::string&, const std::string&)>;

int Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// A text key for SQLite: an empty view may carry a null pointer, which SQLite would bind as NULL,
// not "".
void BindKey(sqlite3_stmt* stmt, std::string_view key) {
  const char* text = key.data() != nullptr ? key.data() : "";
  sqlite3_bind_text64(stmt, 1, text, key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

class SqliteStore : public MirrorStore {
 public:
  SqliteStore(std::string path, Db db, Stmt upsert, Stmt select, Values values,
              SaveFailed onSaveFailed)
      : MirrorStore(std::move(values)),
        path_(std::move(path)),
        db_(std::move(db)),
        upsert_(std::move(upsert)),
        select_(std::move(select)),
        onSaveFailed_(std::move(onSaveFailed)) {}

  ~SqliteStore() override {
    // The statements must go before the connection, or sqlite3_close refuses to close.
    upsert_.reset();
    select_.reset();
    db_.reset();
  }

  void SetInts(std::span<const Entry> entries) override {
    // The player keeps the values for this session through the mirror even when the disk
    // refuses them.
    MirrorStore::SetInts(entries);
    std::string reason;
    if (!(Begin() && WriteRows(entries) && Commit())) Failed(&reason);
    if (!reason.empty() && onSaveFailed_) onSaveFailed_(path_, reason);
  }

  bool SetIntsIfAbove(std::span<const Entry> entries) override {
    if (entries.empty()) return false;
    // Read and written under one write lock, so no other game can come between the two.
    std::vector<std::optional<int32_t>> stored;
    bool ok = Begin();
    for (size_t i = 0; ok && i < entries.size(); ++i) ok = Stored(entries[i].key, &stored);
    bool above;
    if (ok) {
      above = !stored[0] || *stored[0] < entries[0].value;
      if (!above) {
        Exec(db_.get(), "ROLLBACK");
        for (size_t i = 0; i < entries.size(); ++i) {
          if (!stored[i]) continue;
          const Entry now[] = {{entries[i].key, *stored[i]}};
          MirrorStore::SetInts(now);
        }
        return false;
      }
      ok = WriteRows(entries) && Commit();
    } else {
      // The file could not be asked: this session's own view decides, as for a single game.
      above = !HasKey(entries[0].key) || GetInt(entries[0].key, 0) < entries[0].value;
    }
    if (above) MirrorStore::SetInts(entries);
    if (!ok) {
      std::string reason;
      Failed(&reason);
      if (onSaveFailed_) onSaveFailed_(path_, reason);
    }
    return above;
  }

 private:
  bool Begin() { return Exec(db_.get(), "BEGIN IMMEDIATE") == SQLITE_OK; }

  bool WriteRows(std::span<const Entry> entries) {
    sqlite3_stmt* stmt = upsert_.get();
    for (const Entry& e : entries) {
      BindKey(stmt, e.key);
      sqlite3_bind_int(stmt, 2, e.value);
      int rc = sqlite3_step(stmt);
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
      if (rc != SQLITE_DONE) return false;
    }
    return true;
  }

  bool Commit() { return Exec(db_.get(), "COMMIT") == SQLITE_OK; }

  // Appends the value stored under `key`; a row the game could not have written counts as none.
  bool Stored(std::string_view key, std::vector<std::optional<int32_t>>* out) {
    sqlite3_stmt* stmt = select_.get();
    BindKey(stmt, key);
    int rc = sqlite3_step(stmt);
    std::optional<int32_t> value;
    if (rc == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(stmt, 0);
      if (v >= INT32_MIN && v <= INT32_MAX) value = static_cast<int32_t>(v);
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    out->push_back(value);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
  }

  // SQLite's words for what went wrong, and the transaction closed: a failed COMMIT (a busy
  // reader, a full disk) leaves it open, and the next write could not begin its own.
  void Failed(std::string* reason) {
    sqlite3* db = db_.get();
    *reason = sqlite3_errmsg(db);
    if (sqlite3_get_autocommit(db) == 0) Exec(db, "ROLLBACK");
  }

  std::string path_;
  Db db_;
  Stmt upsert_;
  Stmt select_;
  SaveFailed onSaveFailed_;
};

// What opening a file told us: usable; a file of ours that is damaged (to be moved aside); a
// file we cannot call ours; or a good or absent file we still cannot write (busy, read-only, no
// room).
enum class Outcome { kOpened, kDamaged, kForeign, kUnusable };

// What the file is before SQLite looks at it.
enum class Kind {
  kMissing,
  kNotAFile,  // a directory, a device, a dangling link
  kNotSqlite,
  kForeign,  // a SQLite database that another program has marked as its own
  kNew,      // no bytes at all: a file made for us, or by a killed first start
  kOurs,     // marked with our application id
  kUnmarked  // a SQLite database without an application id: ours if its tables are
};

// Written into every store's header, so that a store of ours is known as ours even when its
// pages are damaged. Stores made before the mark are recognised by their table and marked.
constexpr uint32_t kApplicationId = 0x51524c41;  // "QRLA"

struct Attempt {
  Outcome outcome = Outcome::kUnusable;
  std::unique_ptr<KeyValueStore> store;
  Values values;  // whatever could be read, to carry over into a memory fallback
  std::string reason;
  int dropped = 0;    // bad rows taken out of the file
  std::string aside;  // the copy of the file as it was with them
};

// Only errors that speak about the file's content (or that it cannot be opened at all) make it
// "not our store"; a lock held by another instance or a full disk must not push a good file aside.
bool BlamesTheFile(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return true;
    default:
      return false;
  }
}

Attempt Fail(Outcome outcome, std::string reason) {
  Attempt a;
  a.outcome = outcome;
  a.reason = std::move(reason);
  return a;
}

// A file that is known to be ours is damaged when SQLite blames it; an unmarked one that SQLite
// cannot read may be anything, so it is not ours.
Attempt FailFromSqlite(sqlite3* db, int rc, Kind kind) {
  std::string reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (kind == Kind::kMissing || !BlamesTheFile(rc)) return Fail(Outcome::kUnusable, reason);
  return Fail(kind == Kind::kUnmarked ? Outcome::kForeign : Outcome::kDamaged, reason);
}

Stmt Prepare(sqlite3* db, const char* sql, int* rc) {
  sqlite3_stmt* raw = nullptr;
  *rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Stmt(raw);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  int size = sqlite3_column_bytes(stmt, column);
  return text != nullptr ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// Reads the first column of a one-row pragma into `out`; returns the SQLite result code.
int PragmaText(sqlite3* db, const char* sql, std::string* out) {
  int rc = 0;
  Stmt stmt = Prepare(db, sql, &rc);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt.get());
  if (rc == SQLITE_ROW) {
    *out = ColumnText(stmt.get(), 0);
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

enum class Schema { kEmpty, kOurs, kForeign };

// Returns the SQLite result code; `schema` says whether the file holds our table, nothing, or
// something else.
int InspectSchema(sqlite3* db, Schema* schema) {
  int rc = 0;
  Stmt objects = Prepare(
      db, "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", &rc);
  if (rc != SQLITE_OK) return rc;
  bool hasTable = false;
  bool hasOthers = false;
  while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
    (ColumnText(objects.get(), 0) == "kv" ? hasTable : hasOthers) = true;
  }
  if (rc != SQLITE_DONE) return rc;
  // Our table beside others is still another program's file.
  if (!hasTable || hasOthers) {
    *schema = hasOthers ? Schema::kForeign : Schema::kEmpty;
    return SQLITE_OK;
  }

  Stmt columns = Prepare(db, "PRAGMA table_info(kv)", &rc);
  if (rc != SQLITE_OK) return rc;
  struct Column {
    std::string name, type;
    int pk;
  };
  std::vector<Column> found;
  while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
    found.push_back({ColumnText(columns.get(), 1), ColumnText(columns.get(), 2),
                     sqlite3_column_int(columns.get(), 5)});
  }
  if (rc != SQLITE_DONE) return rc;
  bool ours = found.size() == 2 && found[0].name == "key" && found[0].type == "TEXT" &&
              found[0].pk == 1 && found[1].name == "value" && found[1].type == "INTEGER" &&
              found[1].pk == 0;
  *schema = ours ? Schema::kOurs : Schema::kForeign;
  return SQLITE_OK;
}

// The rows the game could not have written: a key that is not text, a value that is not a whole
// number of 32 bits. Another program or a damaged page put them there; the rest still reads.
constexpr char kBadRow[] =
    "typeof(key) <> 'text' OR typeof(value) <> 'integer' OR "
    "value NOT BETWEEN -2147483648 AND 2147483647";

// Loads every good row and counts the bad ones.
int LoadValues(sqlite3* db, Values* values, int* bad) {
  int rc = 0;
  Stmt rows = Prepare(db, (std::string("SELECT key, value, ") + kBadRow + " FROM kv").c_str(), &rc);
  if (rc != SQLITE_OK) return rc;
  *bad = 0;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = rows.get();
    if (sqlite3_column_int(row, 2) != 0) {
      ++*bad;
      continue;
    }
    (*values)[ColumnText(row, 0)] = static_cast<int32_t>(sqlite3_column_int64(row, 1));
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

uint32_t BigEndian32(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// Reads the file's header only: a damaged store must still be told from a foreign file, and
// nothing here may write.
Kind Classify(const fs::path& path) {
  std::error_code ec;
  if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return Kind::kMissing;
  if (!fs::is_regular_file(fs::status(path, ec))) return Kind::kNotAFile;
  std::ifstream in(path, std::ios::binary);
  // A file we may not read is left to SQLite, whose answer names the reason.
  if (!in) return Kind::kUnmarked;
  unsigned char header[100] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  std::streamsize got = in.gcount();
  if (got == 0) return Kind::kNew;
  static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
  if (got < 16 || std::memcmp(header, kMagic, 16) != 0) return Kind::kNotSqlite;
  uint32_t id = got >= 72 ? BigEndian32(header + 68) : 0;
  if (id == kApplicationId) return Kind::kOurs;
  return id == 0 ? Kind::kUnmarked : Kind::kForeign;
}

// "file:" URI of a path: everything but the unreserved characters percent-encoded, so that a
// '?' or '#' in a folder name stays part of the path.
std::string FileUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char ch : path) {
    if (std::isalnum(ch) || std::strchr("/-._~", ch) != nullptr) {
      uri += static_cast<char>(ch);
    } else {
      uri += '%';
      uri += kHex[ch >> 4];
      uri += kHex[ch & 15];
    }
  }
  return uri;
}

// The tables of the database at `path`, opened without locking it or making its log files.
std::string WhyNotOursAsIs(const std::string& path) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2((FileUri(path) + "?immutable=1").c_str(), &raw,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) return db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
  Schema schema = Schema::kEmpty;
  rc = InspectSchema(db.get(), &schema);
  if (rc != SQLITE_OK) return sqlite3_errmsg(db.get());
  return schema == Schema::kForeign ? "unexpected tables" : "";
}

// Reads the tables of an unmarked database so that a file we then refuse is left exactly as it
// was, with nothing new beside it. Empty when it may be ours; otherwise why not.
std::string WhyNotOurs(const std::string& path) {
  std::error_code ec;
  const fs::path log = path + "-wal";
  if (fs::file_size(log, ec) == 0 || ec) return WhyNotOursAsIs(path);
  // Tables still in a write-ahead log are invisible to an immutable reader, and any other reader
  // rewrites the log's index; so a copy of the file and its log is read instead.
  fs::path copy = fs::temp_directory_path(ec) / ("quorila-inspect-" + std::to_string(::getpid()));
  fs::remove_all(copy, ec);
  if (!fs::create_directory(copy, ec)) return "cannot inspect it: " + ec.message();
  // The copy is someone's data: for their eyes only, and gone again at once.
  fs::permissions(copy, fs::perms::owner_all, fs::perm_options::replace, ec);
  std::string why;
  if (fs::copy_file(path, copy / "db", ec) && fs::copy_file(log, copy / "db-wal", ec)) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2((copy / "db").c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Db db(raw);
    Schema schema = Schema::kEmpty;
    if (rc == SQLITE_OK) rc = InspectSchema(db.get(), &schema);
    if (rc != SQLITE_OK)
      why = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
    else if (schema == Schema::kForeign)
      why = "unexpected tables";
  } else {
    why = "cannot inspect it: " + ec.message();
  }
  fs::remove_all(copy, ec);
  return why;
}

// Made here rather than by SQLite, which would follow the umask (often world-readable); the log
// files SQLite makes next to it take the file's own mode. `made` says whether this call made it.
std::string CreateOwnerOnly(const std::string& path, bool* made = nullptr) {
  if (made) *made = false;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST ? "" : std::strerror(errno);
  ::close(fd);
  if (made) *made = true;
  return "";
}

bool Occupied(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

std::string TimeStamp(const Clock& clock) {
  double utc = clock.UtcNow();
  int64_t seconds = std::isfinite(utc) ? static_cast<int64_t>(utc) : 0;
  return FormatDateTime(seconds + clock.LocalOffsetSeconds(), "yyyyMMdd-HHmmss");
}

struct Aside {
  bool moved = false;  // the store file itself went to `name`
  bool clean = false;  // and so did its log files, so nothing stale is left at the path
  std::string name;
  std::string reason;
};

// The first "<path>.corrupt-<time>" name that is free with its log names too, so that nothing
// put there ever overwrites; empty when there is none.
std::string FreeAsideName(const std::string& path, const Clock& clock) {
  std::string base = path + ".corrupt-" + TimeStamp(clock);
  for (int n = 0; n < 1000; ++n) {
    std::string candidate = n == 0 ? base : base + "-" + std::to_string(n);
    if (!Occupied(candidate) && !Occupied(candidate + "-wal") && !Occupied(candidate + "-shm"))
      return candidate;
  }
  return "";
}

// A copy of the whole file at a free aside name, then the bad rows out of it: the player's
// other results stay in use, and nothing of the file is lost. Empty, or why it could not be.
std::string DropBadRows(sqlite3* db, const std::string& path, const Clock& clock, int bad,
                        Attempt* a) {
  std::string name = FreeAsideName(path, clock);
  if (name.empty()) return "no free name for a copy next to it";
  // Made here, so the copy is as private as the store; VACUUM INTO fills an empty file.
  if (std::string why = CreateOwnerOnly(name); !why.empty()) return why;
  int rc = 0;
  Stmt copy = Prepare(db, "VACUUM INTO ?1", &rc);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(copy.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(copy.get()) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
  }
  copy.reset();
  if (rc == SQLITE_OK &&
      Exec(db, (std::string("DELETE FROM kv WHERE ") + kBadRow).c_str()) == SQLITE_OK) {
    a->dropped = bad;
    a->aside = name;
    return "";
  }
  std::string why = sqlite3_errmsg(db);
  // The file is as it was, so the copy is nobody's.
  std::error_code ec;
  fs::remove(name, ec);
  return "cannot take out the rows it could not read: " + why;
}

Attempt TryOpen(const std::string& path, Kind kind, const Clock& clock,
                const SaveFailed& onSaveFailed) {
  if (kind == Kind::kUnmarked) {
    std::string why = WhyNotOurs(path);
    if (!why.empty()) return Fail(Outcome::kForeign, why);
  }
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) return FailFromSqlite(db.get(), rc, kind);
  sqlite3* c = db.get();

  // Until the file is known to be ours, closing must not checkpoint a write-ahead log into it:
  // a file we move aside or refuse should stay exactly as we found it, log and all.
  sqlite3_db_config(c, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // A second instance of the game may hold the lock for a moment.
  sqlite3_busy_timeout(c, 2000);

  Values values;
  int bad = 0;
  Schema schema = Schema::kEmpty;
  if (kind != Kind::kMissing) {
    // The tables first: whether an unmarked file is ours at all decides what a failed check
    // means.
    rc = InspectSchema(c, &schema);
    if (rc != SQLITE_OK) return FailFromSqlite(c, rc, kind);
    if (schema == Schema::kForeign) {
      return Fail(kind == Kind::kUnmarked ? Outcome::kForeign : Outcome::kDamaged,
                  "unexpected tables");
    }
    Kind ours = Kind::kOurs;
    std::string check;
    rc = PragmaText(c, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return FailFromSqlite(c, rc, ours);
    if (check != "ok") return Fail(Outcome::kDamaged, "quick_check: " + check);
    if (schema == Schema::kOurs) {
      rc = LoadValues(c, &values, &bad);
      if (rc != SQLITE_OK) return FailFromSqlite(c, rc, ours);
    }
  }

  auto unusable = [&](std::string reason) {
    Attempt a = Fail(Outcome::kUnusable, std::move(reason));
    a.values = std::move(values);
    return a;
  };
  if (sqlite3_db_readonly(c, "main") == 1) return unusable("the file is read-only");

  // Marked before the switch to the log, so that a new file carries the mark in its own header
  // from its first write on.
  if (kind != Kind::kOurs) {
    std::string mark = "PRAGMA application_id=" + std::to_string(kApplicationId);
    if (Exec(c, mark.c_str()) != SQLITE_OK) return unusable(sqlite3_errmsg(c));
  }
  std::string mode;
  rc = PragmaText(c, "PRAGMA journal_mode=WAL", &mode);
  // A file system without shared memory refuses WAL and keeps the rollback journal; with
  // synchronous=FULL every write is still durable, only slower, so that is no reason to give up.
  if (rc != SQLITE_OK) return unusable(sqlite3_errmsg(c));
  if (Exec(c, "PRAGMA synchronous=FULL") != SQLITE_OK) return unusable(sqlite3_errmsg(c));
  if (schema != Schema::kOurs &&
      Exec(c, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)") !=
          SQLITE_OK) {
    return unusable(sqlite3_errmsg(c));
  }
  Stmt upsert = Prepare(c,
                        "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                        "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                        &rc);
  if (rc != SQLITE_OK) return unusable(sqlite3_errmsg(c));
  Attempt a;
  if (bad > 0) {
    if (std::string why = DropBadRows(c, path, clock, bad, &a); !why.empty()) return unusable(why);
  }
  Stmt select = Prepare(c, "SELECT value FROM kv WHERE key = ?1", &rc);
  if (rc != SQLITE_OK) return unusable(sqlite3_errmsg(c));
  sqlite3_db_config(c, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  a.outcome = Outcome::kOpened;
  a.store = std::make_unique<SqliteStore>(path, std::move(db), std::move(upsert), std::move(select),
                                          std::move(values), onSaveFailed);
  return a;
}

// Renames the file and its write-ahead log files to a free aside name.
Aside MoveAside(const std::string& path, const Clock& clock) {
  Aside aside;
  std::string name = FreeAsideName(path, clock);
  if (name.empty()) {
    aside.reason = "no free name next to it";
    return aside;
  }
  std::error_code ec;
  fs::rename(path, name, ec);
  if (ec) {
    aside.reason = ec.message();
    return aside;
  }
  aside.moved = true;
  aside.name = name;
  aside.clean = true;
  for (const char* suffix : {"-wal", "-shm"}) {
    if (!Occupied(path + suffix)) continue;
    fs::rename(path + suffix, name + suffix, ec);
    if (ec) {
      aside.clean = false;
      aside.reason = ec.message();
    }
  }
  return aside;
}

// The names that opening a store file makes beside it.
constexpr const char* kCompanions[] = {"", "-wal", "-shm", "-journal"};

// Which of the file and its companions are there now.
std::vector<bool> Present(const std::string& path) {
  std::vector<bool> present;
  for (const char* suffix : kCompanions) present.push_back(Occupied(path + suffix));
  return present;
}

// Removes what a failed first opening made (a full disk leaves an empty file and logs), so that
// "no store could be created" is true of the folder too; what was there before stays.
void RemoveWhatWasMade(const std::string& path, const std::vector<bool>& before) {
  std::error_code ec;
  for (size_t i = 0; i < std::size(kCompanions); ++i)
    if (!before[i]) fs::remove(path + kCompanions[i], ec);
}

std::unique_ptr<KeyValueStore> MemoryWith(const Values& values) {
  return std::make_unique<MirrorStore>(values);
}

}  // namespace

StoreOpening OpenSqliteStore(const std::string& path, const SqliteStoreOptions& options) {
  StoreOpening result;
  result.path = path;
  auto inMemory = [&](StoreStatus status, std::string reason, Values values = {}) {
    result.status = status;
    result.reason = std::move(reason);
    result.store = MemoryWith(values);
    return std::move(result);
  };
  auto refused = [&](StoreStatus status, std::string reason) {
    result.status = status;
    result.reason = std::move(reason);
    return std::move(result);
  };
  if (path.empty()) return inMemory(StoreStatus::kNoPath, "");

  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  std::unique_ptr<Clock> systemClock;
  if (options.clock == nullptr) systemClock = MakeSystemClock();
  const Clock& clock = options.clock != nullptr ? *options.clock : *systemClock;

  Kind kind = Classify(path);
  std::vector<bool> before = Present(path);
  bool made = false;
  Attempt first;
  if (kind == Kind::kNotAFile) {
    first = Fail(Outcome::kForeign, "not a regular file");
  } else if (kind == Kind::kNotSqlite) {
    first = Fail(Outcome::kForeign, "not a SQLite database");
  } else if (kind == Kind::kForeign) {
    first = Fail(Outcome::kForeign, "another program's application id");
  } else {
    if (kind == Kind::kMissing) {
      std::string why = CreateOwnerOnly(path, &made);
      if (!why.empty()) return inMemory(StoreStatus::kCannotCreate, why);
    }
    first = TryOpen(path, kind, clock, options.onSaveFailed);
  }
  if (first.outcome == Outcome::kOpened) {
    result.store = std::move(first.store);
    if (first.dropped > 0) {
      result.status = StoreStatus::kRowsDropped;
      result.aside = first.aside;
      result.dropped = first.dropped;
    }
    return result;
  }
  if (first.outcome == Outcome::kUnusable) {
    if (made) RemoveWhatWasMade(path, before);
    return inMemory(kind == Kind::kMissing ? StoreStatus::kCannotCreate : StoreStatus::kCannotWrite,
                    first.reason, first.values);
  }
  if (first.outcome == Outcome::kForeign && options.refuseForeign) {
    return refused(kind == Kind::kNotAFile ? StoreStatus::kNotAFile : StoreStatus::kNotOurs,
                   first.reason);
  }

  Aside aside = MoveAside(path, clock);
  if (!aside.moved) return inMemory(StoreStatus::kCannotSetAside, aside.reason);
  result.aside = aside.name;
  // A log left behind would be replayed into the new file, so none is made.
  if (!aside.clean) return inMemory(StoreStatus::kLogsLeft, aside.reason);
  before = Present(path);
  std::string why = CreateOwnerOnly(path, &made);
  Attempt fresh = why.empty() ? TryOpen(path, Kind::kNew, clock, options.onSaveFailed)
                              : Fail(Outcome::kUnusable, why);
  if (fresh.outcome != Outcome::kOpened) {
    if (made) RemoveWhatWasMade(path, before);
    return inMemory(StoreStatus::kSetAsideNoNew, fresh.reason);
  }
  result.status = StoreStatus::kSetAside;
  result.store = std::move(fresh.store);
  return result;
}

}  // namespace engine
