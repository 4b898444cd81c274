#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>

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

class SqliteStore : public MirrorStore {
 public:
  SqliteStore(std::string path, Db db, Stmt upsert, Values values)
      : MirrorStore(std::move(values)),
        path_(std::move(path)),
        db_(std::move(db)),
        upsert_(std::move(upsert)) {}

  ~SqliteStore() override {
    // The statement must go before the connection, or sqlite3_close refuses to close.
    upsert_.reset();
    db_.reset();
  }

  void SetInt(std::string_view key, int32_t value) override {
    MirrorStore::SetInt(key, value);
    // An empty view may carry a null pointer, which SQLite would bind as NULL, not "".
    const char* text = key.data() != nullptr ? key.data() : "";
    sqlite3_stmt* stmt = upsert_.get();
    sqlite3_bind_text64(stmt, 1, text, key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(stmt, 2, value);
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE && !reportedFailure_) {
      // The game has no way to act on a failed save; the player still keeps the value for this
      // session through the mirror, and one line tells whoever reads the log why it was lost.
      std::fprintf(stderr, "quorila: could not save progress to %s: %s\n", path_.c_str(),
                   sqlite3_errmsg(db_.get()));
      reportedFailure_ = true;
    }
  }

 private:
  std::string path_;
  Db db_;
  Stmt upsert_;
  bool reportedFailure_ = false;
};

// What opening a file told us: usable, a file that is not a store of ours (to be moved aside),
// or a good or absent file we still cannot write (busy, read-only, no room).
enum class Outcome { kOpened, kBadFile, kUnusable };

struct Attempt {
  Outcome outcome = Outcome::kUnusable;
  std::unique_ptr<KeyValueStore> store;
  Values values;  // whatever could be read, to carry over into a memory fallback
  std::string reason;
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

Attempt FailFromSqlite(sqlite3* db, int rc, bool existing) {
  std::string reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return Fail(existing && BlamesTheFile(rc) ? Outcome::kBadFile : Outcome::kUnusable, reason);
}

Stmt Prepare(sqlite3* db, const char* sql, int* rc) {
  sqlite3_stmt* raw = nullptr;
  *rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Stmt(raw);
}

int Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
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
  if (!hasTable) {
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

// Loads every row; a row we could not have written (a non-text key, a value outside 32 bits)
// marks the file as not ours.
int LoadValues(sqlite3* db, Values* values, bool* valid) {
  int rc = 0;
  Stmt rows = Prepare(db, "SELECT key, value FROM kv", &rc);
  if (rc != SQLITE_OK) return rc;
  *valid = true;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = rows.get();
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT ||
        sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
      *valid = false;
      continue;
    }
    sqlite3_int64 value = sqlite3_column_int64(row, 1);
    if (value < INT32_MIN || value > INT32_MAX) {
      *valid = false;
      continue;
    }
    (*values)[ColumnText(row, 0)] = static_cast<int32_t>(value);
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Attempt TryOpen(const std::string& path, bool existing) {
  sqlite3* raw = nullptr;
  int flags = SQLITE_OPEN_READWRITE | (existing ? 0 : SQLITE_OPEN_CREATE);
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) return FailFromSqlite(db.get(), rc, existing);
  sqlite3* c = db.get();

  // Until the file is known to be ours, closing must not checkpoint a write-ahead log into it:
  // a file we move aside should leave exactly as we found it, log and all.
  sqlite3_db_config(c, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // A second instance of the game may hold the lock for a moment.
  sqlite3_busy_timeout(c, 2000);

  Values values;
  Schema schema = Schema::kEmpty;
  if (existing) {
    std::string check;
    rc = PragmaText(c, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return FailFromSqlite(c, rc, existing);
    if (check != "ok") return Fail(Outcome::kBadFile, "quick_check: " + check);

    rc = InspectSchema(c, &schema);
    if (rc != SQLITE_OK) return FailFromSqlite(c, rc, existing);
    if (schema == Schema::kForeign) return Fail(Outcome::kBadFile, "unexpected tables");
    if (schema == Schema::kOurs) {
      bool valid = true;
      rc = LoadValues(c, &values, &valid);
      if (rc != SQLITE_OK) return FailFromSqlite(c, rc, existing);
      if (!valid) return Fail(Outcome::kBadFile, "rows the game could not have written");
    }
  }

  auto unusable = [&](std::string reason) {
    Attempt a = Fail(Outcome::kUnusable, std::move(reason));
    a.values = std::move(values);
    return a;
  };
  if (sqlite3_db_readonly(c, "main") == 1) return unusable("the file is read-only");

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
  sqlite3_db_config(c, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  Attempt a;
  a.outcome = Outcome::kOpened;
  a.store =
      std::make_unique<SqliteStore>(path, std::move(db), std::move(upsert), std::move(values));
  return a;
}

bool Occupied(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

struct Aside {
  bool moved = false;  // the store file itself went to `name`
  bool clean = false;  // and so did its log files, so nothing stale is left at the path
  std::string name;
  std::string reason;
};

// Renames the file and its write-ahead log files to the first free "<path>.corrupt-<time>"
// name. Renaming never overwrites, because every candidate is checked with its log names too.
Aside MoveAside(const std::string& path) {
  Aside aside;
  std::string base = path + ".corrupt-" + TimeStamp();
  std::string name;
  for (int n = 0; n < 1000; ++n) {
    std::string candidate = n == 0 ? base : base + "-" + std::to_string(n);
    if (!Occupied(candidate) && !Occupied(candidate + "-wal") && !Occupied(candidate + "-shm")) {
      name = candidate;
      break;
    }
  }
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

std::unique_ptr<KeyValueStore> MemoryWith(const Values& values) {
  return std::make_unique<MirrorStore>(values);
}

}  // namespace

std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path, std::string* notice) {
  std::string scratch;
  if (notice == nullptr) notice = &scratch;
  notice->clear();
  const std::string lost = "; progress will not be saved this session";
  if (path.empty()) {
    *notice = "quorila: no store path was given" + lost;
    return MakeMemoryStore();
  }

  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  bool existing = Occupied(path);
  Attempt first = TryOpen(path, existing);
  if (first.outcome == Outcome::kOpened) return std::move(first.store);
  if (first.outcome == Outcome::kUnusable) {
    *notice = existing ? "quorila: the saved progress at " + path + " could not be opened for " +
                             "writing (" + first.reason + ")" + lost
                       : "quorila: no store could be created at " + path + " (" + first.reason +
                             ")" + lost;
    return MemoryWith(first.values);
  }

  Aside aside = MoveAside(path);
  if (!aside.moved) {
    *notice = "quorila: the saved progress at " + path + " could not be read and could not be " +
              "moved aside (" + aside.reason + "); it was left untouched" + lost;
    return MakeMemoryStore();
  }
  std::string kept =
      "quorila: the saved progress at " + path + " could not be read; it was kept as " + aside.name;
  if (!aside.clean) {
    // A log left behind would be replayed into the new file, so none is made.
    *notice = kept + ", but its log files could not be moved (" + aside.reason + ")" + lost;
    return MakeMemoryStore();
  }
  Attempt fresh = TryOpen(path, false);
  if (fresh.outcome != Outcome::kOpened) {
    *notice = kept + ", and no new store could be created (" + fresh.reason + ")" + lost;
    return MakeMemoryStore();
  }
  *notice = kept + " and a new store was started";
  return std::move(fresh.store);
}

}  // namespace engine
