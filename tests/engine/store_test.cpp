#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Entries = std::vector<std::pair<std::string, int32_t>>;

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// Runs SQL straight on a file, to build stores the game did not write.
void RawExec(const fs::path& p, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

std::string RawPragma(const fs::path& p, const char* sql) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open(p.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

std::vector<fs::path> AsideFiles(const fs::path& dir, const std::string& storeName) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    bool logFile = name.ends_with("-wal") || name.ends_with("-shm");
    if (name.starts_with(storeName + ".corrupt-") && !logFile) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quorila-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ / "progress.db";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::unique_ptr<KeyValueStore> Open() {
    notice_ = "stale";
    return OpenSqliteStore(path_.string(), &notice_);
  }

  fs::path dir_;
  fs::path path_;
  std::string notice_;
};

// The memory store and the SQLite store promise the same behaviour within one session.
enum class Kind { kMemory, kSqlite };

class StoreContractTest : public StoreTest, public ::testing::WithParamInterface<Kind> {
 protected:
  std::unique_ptr<KeyValueStore> Make() {
    if (GetParam() == Kind::kMemory) return MakeMemoryStore();
    auto store = Open();
    EXPECT_EQ(notice_, "");
    return store;
  }
};

TEST_P(StoreContractTest, AbsentKeyGivesFallback) {
  auto store = Make();
  EXPECT_FALSE(store->HasKey("best"));
  EXPECT_EQ(store->GetInt("best"), 0);
  EXPECT_EQ(store->GetInt("best", -7), -7);
  store->SetInt("other", 3);
  EXPECT_FALSE(store->HasKey("best"));
  EXPECT_EQ(store->GetInt("best", 42), 42);
}

TEST_P(StoreContractTest, RoundTripsAndOverwrites) {
  auto store = Make();
  store->SetInt("level", 4);
  store->SetInt("level", 9);
  store->SetInt("score", 0);
  EXPECT_TRUE(store->HasKey("level"));
  EXPECT_TRUE(store->HasKey("score"));
  EXPECT_EQ(store->GetInt("level", -1), 9);
  // A stored zero is still a stored value, not the fallback.
  EXPECT_EQ(store->GetInt("score", -1), 0);
}

TEST_P(StoreContractTest, AllListsKeysInAscendingOrder) {
  auto store = Make();
  store->SetInt("b", 2);
  store->SetInt("a1", 1);
  store->SetInt("a", 0);
  store->SetInt("b", 5);
  EXPECT_EQ(store->All(), (Entries{{"a", 0}, {"a1", 1}, {"b", 5}}));
}

TEST_P(StoreContractTest, KeysThatDifferOnlyByAPrefixAreDistinct) {
  auto store = Make();
  store->SetInt("Best", 1);
  store->SetInt("Best0", 2);
  store->SetInt("best", 3);
  store->SetInt("", 4);
  EXPECT_EQ(store->GetInt("Best"), 1);
  EXPECT_EQ(store->GetInt("Best0"), 2);
  EXPECT_EQ(store->GetInt("best"), 3);
  EXPECT_EQ(store->GetInt(""), 4);
  EXPECT_EQ(store->GetInt(std::string_view("Best0").substr(0, 4)), 1);
}

INSTANTIATE_TEST_SUITE_P(StoreKinds, StoreContractTest,
                         ::testing::Values(Kind::kMemory, Kind::kSqlite), [](const auto& p) {
                           return p.param == Kind::kMemory ? "Memory" : "Sqlite";
                         });

TEST_F(StoreTest, MissingFileAndFolderAreCreatedWithoutNotice) {
  path_ = dir_ / "nested" / "deeper" / "progress.db";
  auto store = Open();
  EXPECT_EQ(notice_, "");
  store->SetInt("k", 1);
  EXPECT_TRUE(fs::is_regular_file(path_));
}

TEST_F(StoreTest, ValuesSurviveReopen) {
  const Entries written = {{"", 1},
                           {"'; DROP TABLE kv; --", 2},
                           {"max", INT32_MAX},
                           {"min", INT32_MIN},
                           {"minus one", -1},
                           {"zero", 0},
                           {"\xc3\xa9t\xc3\xa9", 77}};
  {
    auto store = Open();
    for (const auto& [key, value] : written) store->SetInt(key, value);
    store->SetInt("zero", 5);
    store->SetInt("zero", 0);
  }
  auto store = Open();
  EXPECT_EQ(notice_, "");
  EXPECT_EQ(store->All(), written);
  EXPECT_EQ(store->GetInt("min", 0), INT32_MIN);
  EXPECT_EQ(store->GetInt("max", 0), INT32_MAX);
}

TEST_F(StoreTest, FileIsInWriteAheadLogMode) {
  Open()->SetInt("k", 1);
  EXPECT_EQ(RawPragma(path_, "PRAGMA journal_mode"), "wal");
}

// Opens the store in a child, writes, and dies before any destructor or exit handler runs;
// what the parent reads back is what a killed game would find on its next start.
void WriteThenDie(const fs::path& path, const Entries& writes, bool viaExit) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string notice;
    auto store = OpenSqliteStore(path.string(), &notice);
    for (const auto& [key, value] : writes) store->SetInt(key, value);
    if (viaExit) _exit(0);
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  if (viaExit) {
    ASSERT_TRUE(WIFEXITED(status));
  } else {
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
  }
}

TEST_F(StoreTest, WriteSurvivesKillRightAfterSetInt) {
  WriteThenDie(path_, {{"level", 3}, {"best", -12}, {"level", 4}}, false);
  auto store = Open();
  EXPECT_EQ(notice_, "");
  EXPECT_EQ(store->All(), (Entries{{"best", -12}, {"level", 4}}));
}

TEST_F(StoreTest, WriteSurvivesExitWithoutClosing) {
  Open()->SetInt("earlier", 1);
  Entries many;
  for (int i = 0; i < 50; ++i) many.emplace_back("k" + std::to_string(100 + i), i * 1000 - 7);
  WriteThenDie(path_, many, true);
  auto store = Open();
  EXPECT_EQ(notice_, "");
  EXPECT_EQ(store->GetInt("earlier"), 1);
  for (const auto& [key, value] : many) EXPECT_EQ(store->GetInt(key, INT32_MIN), value) << key;
}

TEST_F(StoreTest, EmptyFileIsTakenAsANewStore) {
  WriteBytes(path_, "");
  auto store = Open();
  EXPECT_EQ(notice_, "");
  store->SetInt("k", 8);
  EXPECT_EQ(Open()->GetInt("k"), 8);
  EXPECT_TRUE(AsideFiles(dir_, "progress.db").empty());
}

struct BadFile {
  const char* name;
  void (*make)(const fs::path& path);
};

void PrintTo(const BadFile& bad, std::ostream* os) {
  *os << bad.name;
}

class BadStoreFileTest : public StoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadStoreFileTest, IsKeptAsideAndAFreshStoreStarts) {
  GetParam().make(path_);
  std::string original = ReadBytes(path_);
  ASSERT_FALSE(original.empty());

  auto store = Open();
  std::vector<fs::path> aside = AsideFiles(dir_, "progress.db");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), original);
  EXPECT_EQ(notice_, "quorila: the saved progress at " + path_.string() +
                         " could not be read; it was kept as " + aside[0].string() +
                         " and a new store was started");
  EXPECT_EQ(notice_.find('\n'), std::string::npos);

  EXPECT_TRUE(store->All().empty());
  store->SetInt("k", 5);
  store.reset();
  auto reopened = Open();
  EXPECT_EQ(notice_, "");
  EXPECT_EQ(reopened->All(), (Entries{{"k", 5}}));
}

const BadFile kBadFiles[] = {
    {"Text", [](const fs::path& p) { WriteBytes(p, "level=3\nbest=12\n"); }},
    {"RandomBytes",
     [](const fs::path& p) {
       std::string bytes(8192, '\0');
       uint32_t x = 12345;
       for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
       WriteBytes(p, bytes);
     }},
    {"ForeignTable",
     [](const fs::path& p) { RawExec(p, "CREATE TABLE scores (name TEXT, points REAL);"); }},
    {"WrongColumns",
     [](const fs::path& p) { RawExec(p, "CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT);"); }},
    {"ValueOutsideInt32",
     [](const fs::path& p) {
       RawExec(p,
               "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
               "INSERT INTO kv VALUES ('big', 4294967296);");
     }},
    {"TextValue",
     [](const fs::path& p) {
       RawExec(p,
               "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
               "INSERT INTO kv VALUES ('level', 'three');");
     }},
    {"DamagedPages",
     [](const fs::path& p) {
       {
         std::string notice;
         auto store = OpenSqliteStore(p.string(), &notice);
         for (int i = 0; i < 300; ++i) {
           store->SetInt("key number " + std::to_string(i) + std::string(150, 'x'), i);
         }
       }
       // Keep the header intact so the file still opens, and scribble over the table's pages.
       std::string bytes = ReadBytes(p);
       ASSERT_GT(bytes.size(), 16384u);
       for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
       WriteBytes(p, bytes);
     }},
    {"FreelistMiscounted",
     [](const fs::path& p) {
       OpenSqliteStore(p.string(), nullptr)->SetInt("level", 3);
       // Every row still reads back; only the consistency check sees the header's claim of
       // five free pages that do not exist.
       std::string bytes = ReadBytes(p);
       ASSERT_GT(bytes.size(), 40u);
       bytes[39] = 5;
       WriteBytes(p, bytes);
     }},
    {"Truncated",
     [](const fs::path& p) {
       {
         std::string notice;
         auto store = OpenSqliteStore(p.string(), &notice);
         for (int i = 0; i < 300; ++i) store->SetInt(std::to_string(i) + std::string(150, 'y'), i);
       }
       std::string bytes = ReadBytes(p);
       ASSERT_GT(bytes.size(), 16384u);
       WriteBytes(p, bytes.substr(0, bytes.size() / 2));
     }},
};

INSTANTIATE_TEST_SUITE_P(StoreBadFiles, BadStoreFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(StoreTest, RepeatedBadFilesNeverOverwriteAnEarlierOne) {
  std::vector<std::string> originals = {"first bad file", "second bad file", "third bad file"};
  for (const std::string& bytes : originals) {
    WriteBytes(path_, bytes);
    Open();
    EXPECT_NE(notice_, "");
  }
  std::vector<fs::path> aside = AsideFiles(dir_, "progress.db");
  ASSERT_EQ(aside.size(), originals.size());
  std::vector<std::string> kept;
  for (const fs::path& p : aside) kept.push_back(ReadBytes(p));
  std::sort(kept.begin(), kept.end());
  std::sort(originals.begin(), originals.end());
  EXPECT_EQ(kept, originals);
}

TEST_F(StoreTest, BadFileTakesItsLogFilesAlong) {
  // A log left at the path would be replayed into the fresh store.
  WriteBytes(path_, "not a database");
  WriteBytes(fs::path(path_.string() + "-wal"), "old log");
  auto store = Open();
  std::vector<fs::path> aside = AsideFiles(dir_, "progress.db");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), "old log");
  store->SetInt("k", 1);
  EXPECT_EQ(store->GetInt("k"), 1);
}

TEST_F(StoreTest, UnwritableFolderFallsBackToMemory) {
  // A regular file where the folder should be: no process, root included, can create below it.
  WriteBytes(dir_ / "blocker", "x");
  path_ = dir_ / "blocker" / "progress.db";
  auto store = Open();
  ASSERT_NE(store, nullptr);
  EXPECT_NE(notice_, "");
  EXPECT_NE(notice_, "stale");
  EXPECT_NE(notice_.find(path_.string()), std::string::npos) << notice_;
  EXPECT_EQ(notice_.find('\n'), std::string::npos);
  store->SetInt("k", -3);
  EXPECT_EQ(store->GetInt("k"), -3);
  EXPECT_EQ(ReadBytes(dir_ / "blocker"), "x");
}

TEST_F(StoreTest, NullNoticeIsAllowed) {
  WriteBytes(path_, "garbage");
  auto store = OpenSqliteStore(path_.string(), nullptr);
  ASSERT_NE(store, nullptr);
  store->SetInt("k", 1);
  EXPECT_EQ(AsideFiles(dir_, "progress.db").size(), 1u);
}

}  // namespace
}  // namespace engine
