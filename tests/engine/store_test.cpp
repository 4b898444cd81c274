/*
 * Runs the key-value store against real files in a temporary folder made for each test. The
 * fixture's Open() goes through the normal opening call and keeps its report, while the raw
 * helpers use SQLite or plain file access to build odd files and to look at the result from
 * outside. One set of tests holds the memory and SQLite stores to the same behaviour; tables of
 * bad and usable files then check what opening does with them. Failures that would harm the test
 * process, such as kills and file-size limits, happen in forked children that report through their
 * exit status.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

// A file that cannot be opened reads as an empty string, so callers that need content have to
// check for it.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream closes on return, so the bytes can be read by the
// next step.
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
  // The message is copied before SQLite frees it, and the handle is closed before the assertion,
  // which would otherwise leave this function with the file still open.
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
      // Copied at once, because the text belongs to the statement and goes away when that is
      // finalized.
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

// Lists the set-aside copies of one store without their log files, so that the size is the number
// of files moved or copied. Sorting is needed because a directory is read in no fixed order.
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

// 2026-03-04 05:06:07 UTC, seen from one hour east of Greenwich.
constexpr double kNow = 1772600767.25;
// The clock's offset of 3600 seconds turns 05:06:07 into 06:06:07, and the quarter second is
// dropped.
const char kAsideSuffix[] = ".corrupt-20260304-060607";

// Gives each test its own folder, a clock that stands still and a record of failed saves. The
// path_ member may be changed before Open() to aim at another file.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's in place, so the folder is known only after the
    // call.
    std::string pattern = (fs::temp_directory_path() / "quorila-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ / "progress.db";
  }
  // Owner rights are put back before the removal, and errors go into ec instead of being thrown
  // out of the teardown.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }

  // The report stays in opening_ until the next call overwrites it, while the store itself is
  // moved out to the caller. Calling this again while a store is alive gives a second connection
  // to the same file. The callback holds this, so a store must not outlive the fixture.
  std::unique_ptr<KeyValueStore> Open(bool refuseForeign = false) {
    SqliteStoreOptions options;
    options.clock = &clock_;
    options.refuseForeign = refuseForeign;
    options.onSaveFailed = [this](const std::string& path, const std::string& reason) {
      failures_.push_back(path + ": " + reason);
    };
    opening_ = OpenSqliteStore(path_.string(), options);
    return std::move(opening_.store);
  }

  FixedClock clock_{kNow, 3600};
  fs::path dir_;
  fs::path path_;
  StoreOpening opening_;
  // One entry for each report, as the path, a colon and a space, and the reason.
  std::vector<std::string> failures_;
};

// The memory store and the SQLite store promise the same behaviour within one session.
enum class Kind { kMemory, kSqlite };

// Runs its tests once for each kind. A new rule put here has to hold for both stores; what
// concerns files belongs in StoreTest.
class StoreContractTest : public StoreTest, public ::testing::WithParamInterface<Kind> {
 protected:
  std::unique_ptr<KeyValueStore> Make() {
    if (GetParam() == Kind::kMemory) return MakeMemoryStore();
    auto store = Open();
    EXPECT_EQ(opening_.status, StoreStatus::kOpened) << opening_.reason;
    return store;
  }
};

TEST_P(StoreContractTest, AbsentKeyGivesFallback) {
  auto store = Make();
  EXPECT_FALSE(store->HasKey("best"));
  EXPECT_EQ(store->GetInt("best"), 0);
  EXPECT_EQ(store->GetInt("best", -7), -7);
  // Writing another key must not bring this one into being.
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
  // The later value of b replaces the earlier one in place, so the list has three entries, not
  // four.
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
  // The view covers "Best" but the next character in memory is the 0. A store that read on to the
  // terminator would look up "Best0" and give 2.
  EXPECT_EQ(store->GetInt(std::string_view("Best0").substr(0, 4)), 1);
}

TEST_P(StoreContractTest, ABatchWritesEveryEntryInOrder) {
  auto store = Make();
  store->SetInt("a", 1);
  const std::string s = "p0c0l0s", t = "p0c0l0t";
  // The key a appears twice in one batch: entries apply in order, so 3 is what remains.
  const KeyValueStore::Entry batch[] = {{s, 120}, {t, 1709000000}, {"a", 2}, {"a", 3}};
  store->SetInts(batch);
  // An empty batch is allowed and changes nothing.
  store->SetInts({});
  EXPECT_EQ(store->All(), (Entries{{"a", 3}, {"p0c0l0s", 120}, {"p0c0l0t", 1709000000}}));
}

TEST_P(StoreContractTest, AConditionalBatchWritesOnlyAboveWhatIsStored) {
  struct Case {
    const char* name;
    Entries stored;
    int32_t score;
    bool written;
    Entries after;
  };
  // The first entry decides for the whole batch. With 5 stored and 5 offered, t stays at 1 as
  // well; with -3 stored, an offered 0 is higher and is written, so an absent key and a negative
  // value both give way to it.
  for (const Case& c : {
           Case{"nothing stored", {}, 5, true, {{"s", 5}, {"t", 99}}},
           Case{"below", {{"s", 4}, {"t", 1}}, 5, true, {{"s", 5}, {"t", 99}}},
           Case{"below zero", {{"s", -3}}, 0, true, {{"s", 0}, {"t", 99}}},
           Case{"equal", {{"s", 5}, {"t", 1}}, 5, false, {{"s", 5}, {"t", 1}}},
           Case{"above", {{"s", 9}}, 5, false, {{"s", 9}}},
       }) {
    SCOPED_TRACE(c.name);
    auto store = Make();
    for (const auto& [key, value] : c.stored) store->SetInt(key, value);
    const KeyValueStore::Entry best[] = {{"s", c.score}, {"t", 99}};
    EXPECT_EQ(store->SetIntsIfAbove(best), c.written);
    EXPECT_EQ(store->All(), c.after);
    // With no first entry there is nothing to compare, so nothing is reported as written.
    EXPECT_FALSE(store->SetIntsIfAbove({}));
    // Closed before the file is opened again and deleted below.
    store.reset();
    if (GetParam() == Kind::kSqlite) {
      EXPECT_EQ(Open()->All(), c.after) << "on the disk too";
      // All three files go, so that the next case starts from nothing and finds no log of the
      // previous one.
      fs::remove(path_);
      fs::remove(path_.string() + "-wal");
      fs::remove(path_.string() + "-shm");
    }
  }
}

// Two connections, as two games on one file: the one whose view is behind can still not lower
// what the other wrote, and learns it.
TEST_F(StoreTest, AConditionalBatchLooksAtTheFileNotAtTheView) {
  // Opened before the other connection writes, so its own view still has no s. Judged by that
  // view, 17 would count as new and would replace the 35.
  auto behind = Open();
  auto other = Open();
  const KeyValueStore::Entry better[] = {{"s", 35}, {"t", 1}};
  ASSERT_TRUE(other->SetIntsIfAbove(better));
  const KeyValueStore::Entry worse[] = {{"s", 17}, {"t", 2}};
  EXPECT_FALSE(behind->SetIntsIfAbove(worse));
  // The refused write also brings the view up to date: both of the other connection's values are
  // now seen.
  EXPECT_EQ(behind->All(), (Entries{{"s", 35}, {"t", 1}}));
  other.reset();
  behind.reset();
  EXPECT_EQ(Open()->All(), (Entries{{"s", 35}, {"t", 1}}));
}

INSTANTIATE_TEST_SUITE_P(StoreKinds, StoreContractTest,
                         ::testing::Values(Kind::kMemory, Kind::kSqlite), [](const auto& p) {
                           // Used as the suffix of the test's name, so a failure tells which store
                           // it was.
                           return p.param == Kind::kMemory ? "Memory" : "Sqlite";
                         });

TEST_F(StoreTest, MissingFileAndFolderAreCreatedWithoutNotice) {
  // Neither of the two folders exists yet; opening has to make both.
  path_ = dir_ / "nested" / "deeper" / "progress.db";
  auto store = Open();
  EXPECT_EQ(opening_.status, StoreStatus::kOpened) << opening_.reason;
  store->SetInt("k", 1);
  EXPECT_TRUE(fs::is_regular_file(path_));
}

TEST_F(StoreTest, ValuesSurviveReopen) {
  // Listed in the byte order All() returns, so the two can be compared directly. The key with a
  // quote and SQL in it has to come back as plain text, and the one with bytes above 127 sorts
  // last.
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
    // Back to zero after a 5: the last write counts, even when it restores an earlier value.
    store->SetInt("zero", 0);
  }
  auto store = Open();
  EXPECT_EQ(opening_.status, StoreStatus::kOpened) << opening_.reason;
  EXPECT_EQ(store->All(), written);
  EXPECT_EQ(store->GetInt("min", 0), INT32_MIN);
  EXPECT_EQ(store->GetInt("max", 0), INT32_MAX);
}

TEST_F(StoreTest, FileIsInWriteAheadLogMode) {
  // The temporary store closes at the end of this statement. The log mode is stored in the file
  // itself, so a separate connection can ask for it afterwards.
  Open()->SetInt("k", 1);
  EXPECT_EQ(RawPragma(path_, "PRAGMA journal_mode"), "wal");
}

// Opens the store in a child, writes, and dies before any destructor or exit handler runs;
// what the parent reads back is what a killed game would find on its next start.
void WriteThenDie(const fs::path& path, const Entries& writes, bool viaExit) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit or a signal only, so it never returns into the test framework
  // with a copy of the parent's state.
  if (child == 0) {
    auto store = OpenSqliteStore(path.string(), {}).store;
    for (const auto& [key, value] : writes) store->SetInt(key, value);
    if (viaExit) _exit(0);
    raise(SIGKILL);
    // Reached only if the signal was not delivered; the parent then sees a normal exit and fails
    // the check below.
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Makes sure that the child ended in the way the test meant, so an early crash does not pass for
  // the planned death.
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
  EXPECT_EQ(opening_.status, StoreStatus::kOpened) << opening_.reason;
  EXPECT_EQ(store->All(), (Entries{{"best", -12}, {"level", 4}}));
}

TEST_F(StoreTest, WriteSurvivesExitWithoutClosing) {
  // Puts a row in the file first, so the child's writes join a store that already exists.
  Open()->SetInt("earlier", 1);
  Entries many;
  for (int i = 0; i < 50; ++i) many.emplace_back("k" + std::to_string(100 + i), i * 1000 - 7);
  WriteThenDie(path_, many, true);
  auto store = Open();
  EXPECT_EQ(opening_.status, StoreStatus::kOpened) << opening_.reason;
  EXPECT_EQ(store->GetInt("earlier"), 1);
  // The fallback lies far below the written values, which go from -7 to 48993, so a lost row
  // cannot look like a right one.
  for (const auto& [key, value] : many) EXPECT_EQ(store->GetInt(key, INT32_MIN), value) << key;
}

TEST_F(StoreTest, EmptyFileIsTakenAsANewStore) {
  WriteBytes(path_, "");
  auto store = Open();
  EXPECT_EQ(opening_.status, StoreStatus::kOpened) << opening_.reason;
  store->SetInt("k", 8);
  // Read through a second connection while the first is still open, so the value must have reached
  // the file.
  EXPECT_EQ(Open()->GetInt("k"), 8);
  EXPECT_TRUE(AsideFiles(dir_, "progress.db").empty());
}

// What a path holds, to show that a refused file was left exactly as it was.
std::string Fingerprint(const fs::path& p) {
  std::error_code ec;
  // Links are tested before folders because is_directory follows a link, and a dangling one has
  // nothing behind it to read.
  if (fs::is_symlink(fs::symlink_status(p, ec))) return "link to " + fs::read_symlink(p).string();
  if (!fs::is_directory(p)) return ReadBytes(p);
  std::string names = "folder:";
  for (const auto& e : fs::directory_iterator(p)) names += " " + e.path().filename().string();
  return names;
}

// Sorted names, so that two listings of one folder can be compared directly.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Our own store with enough rows to fill several pages, closed (so its log is folded in).
void WriteFullStore(const fs::path& p) {
  // Keys of more than 160 characters make 300 rows take up close to 50 KB or more, which the
  // truncation case depends on. The store closes when this function returns.
  auto store = OpenSqliteStore(p.string(), {}).store;
  for (int i = 0; i < 300; ++i)
    store->SetInt("key number " + std::to_string(i) + std::string(150, 'x'), i);
}

// Overwrites every seventh byte from one offset up to, but not including, another, and leaves the
// length as it was. An end beyond the file, such as SIZE_MAX, means up to its last byte.
void Scribble(const fs::path& p, size_t from, size_t to) {
  std::string bytes = ReadBytes(p);
  ASSERT_GT(bytes.size(), from);
  for (size_t i = from; i < std::min(to, bytes.size()); i += 7) bytes[i] = static_cast<char>(0xA5);
  WriteBytes(p, bytes);
}

// The table layout that opening takes for its own. Files built from it by raw SQL lack the
// application id, which is what several cases below are about.
constexpr char kOurTable[] =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";

// One way of spoiling the store's path. The lambdas in the table capture nothing, which lets them
// convert to this plain function pointer.
struct BadFile {
  const char* name;
  void (*make)(const fs::path& path);
  // What a path the player named gets: refused when the file may be anything of theirs, set
  // aside only when it is a store of ours that is damaged.
  StoreStatus whenNamed;
};

// The test framework finds this by argument type and prints the name; without it a failure would
// show the struct's raw bytes.
void PrintTo(const BadFile& bad, std::ostream* os) {
  *os << bad.name;
}

class BadStoreFileTest : public StoreTest, public ::testing::WithParamInterface<BadFile> {
 protected:
  // Takes the store by value so that it can close it before opening again. The fingerprint must
  // come from before the first opening, and opening_ must still hold that opening's report.
  void ExpectKeptAsideAndAFreshStore(std::unique_ptr<KeyValueStore> store,
                                     const std::string& original) {
    EXPECT_EQ(opening_.status, StoreStatus::kSetAside) << opening_.reason;
    std::vector<fs::path> aside = AsideFiles(dir_, "progress.db");
    ASSERT_EQ(aside.size(), 1u);
    // Named by the engine's clock, in local time.
    EXPECT_EQ(aside[0], path_.string() + kAsideSuffix);
    EXPECT_EQ(opening_.aside, aside[0].string());
    // Comparing inside EXPECT_TRUE keeps kilobytes of binary content out of a failure message.
    EXPECT_TRUE(Fingerprint(aside[0]) == original) << "the file moved as it was";

    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->All().empty());
    store->SetInt("k", 5);
    store.reset();
    // The second opening has to find an ordinary store, which shows that the fresh one was really
    // written to the path.
    auto reopened = Open();
    EXPECT_EQ(opening_.status, StoreStatus::kOpened) << opening_.reason;
    EXPECT_EQ(reopened->All(), (Entries{{"k", 5}}));
  }
};

TEST_P(BadStoreFileTest, OurOwnFileIsKeptAsideAndAFreshStoreStarts) {
  GetParam().make(path_);
  std::string original = Fingerprint(path_);
  // An empty fingerprint would mean that the case failed to make its file, and the comparison
  // after the move would prove little.
  ASSERT_FALSE(original.empty());
  ExpectKeptAsideAndAFreshStore(Open(), original);
}

TEST_P(BadStoreFileTest, ANamedFileIsRefusedUnlessItIsADamagedStoreOfOurs) {
  GetParam().make(path_);
  std::string original = Fingerprint(path_);
  // Taken before opening, so that a log file made merely by looking at the refused file would show
  // up as an extra name.
  std::vector<std::string> before = Listing(dir_);
  // With this flag the same files divide: those that may belong to someone else are left alone,
  // and damaged stores of ours are still replaced.
  auto store = Open(/*refuseForeign=*/true);
  EXPECT_EQ(opening_.status, GetParam().whenNamed) << opening_.reason;
  if (GetParam().whenNamed == StoreStatus::kSetAside) {
    ExpectKeptAsideAndAFreshStore(std::move(store), original);
    return;
  }
  EXPECT_EQ(store, nullptr);
  EXPECT_FALSE(opening_.reason.empty());
  EXPECT_TRUE(Fingerprint(path_) == original) << "the file is untouched";
  EXPECT_EQ(Listing(dir_), before) << "no log files, nothing moved";
}

const BadFile kBadFiles[] = {
    {"Text", [](const fs::path& p) { WriteBytes(p, "level=3\nbest=12\n"); }, StoreStatus::kNotOurs},
    {"RandomBytes",
     [](const fs::path& p) {
       std::string bytes(8192, '\0');
       uint32_t x = 12345;
       // A small generator with wrapping unsigned arithmetic, of which the top byte is used. The
       // start value is fixed, so each run gets the same bytes.
       for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
       WriteBytes(p, bytes);
     },
     StoreStatus::kNotOurs},
    {"Folder",
     [](const fs::path& p) {
       // The file inside becomes part of the fingerprint, so losing the folder's content would be
       // noticed.
       fs::create_directory(p);
       WriteBytes(p / "inside", "x");
     },
     StoreStatus::kNotAFile},
    {"DanglingLink", [](const fs::path& p) { fs::create_symlink(p.string() + "-nowhere", p); },
     StoreStatus::kNotAFile},
    {"ForeignTable",
     [](const fs::path& p) { RawExec(p, "CREATE TABLE scores (name TEXT, points REAL);"); },
     StoreStatus::kNotOurs},
    {"ForeignTableInWalMode",
     [](const fs::path& p) {
       // Opening a database in this mode normally creates -wal and -shm files beside it, so this
       // case tests that a refusal leaves no such trace.
       RawExec(p, "PRAGMA journal_mode=WAL; CREATE TABLE scores (name TEXT, points REAL);");
     },
     StoreStatus::kNotOurs},
    {"OurTableBesideForeignOnes",
     [](const fs::path& p) {
       // Having our table is not enough: one further table makes the file count as another
       // program's.
       RawExec(p, std::string(kOurTable) + "CREATE TABLE accounts (id INTEGER);");
     },
     StoreStatus::kNotOurs},
    {"WrongColumns",
     [](const fs::path& p) { RawExec(p, "CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT);"); },
     StoreStatus::kNotOurs},
    {"AnotherProgramsApplicationId",
     [](const fs::path& p) { RawExec(p, std::string("PRAGMA application_id=1234;") + kOurTable); },
     StoreStatus::kNotOurs},
    {"UnmarkedWithItsTablesUnreadable",
     [](const fs::path& p) {
       RawExec(p, std::string(kOurTable) + "INSERT INTO kv VALUES ('level', 3);");
       // The first 100 bytes are SQLite's header and stay whole, while the rest of the first page,
       // which describes the tables, is ruined. Without an application id nothing is left to show
       // whose file it was, so it is refused.
       Scribble(p, 100, 4096);
     },
     StoreStatus::kNotOurs},
    {"OursWithItsTablesUnreadable",
     [](const fs::path& p) {
       WriteFullStore(p);
       // The same damage as in the case before, but this file was written by the store and carries
       // its application id in the intact header. That alone tells it is ours.
       Scribble(p, 100, 4096);
     },
     StoreStatus::kSetAside},
    {"DamagedPages",
     [](const fs::path& p) {
       WriteFullStore(p);
       // Keep the first page intact so the file still opens, and scribble over the table's.
       Scribble(p, 4096, SIZE_MAX);
     },
     StoreStatus::kSetAside},
    {"FreelistMiscounted",
     [](const fs::path& p) {
       // The temporary store closes at the end of the statement, before the bytes are read.
       OpenSqliteStore(p.string(), {}).store->SetInt("level", 3);
       // Every row still reads back; only the consistency check sees the header's claim of
       // five free pages that do not exist.
       std::string bytes = ReadBytes(p);
       ASSERT_GT(bytes.size(), 40u);
       // The header keeps the number of free pages in bytes 36 to 39, highest byte first, so
       // setting byte 39 makes it 5.
       bytes[39] = 5;
       WriteBytes(p, bytes);
     },
     StoreStatus::kSetAside},
    {"Truncated",
     [](const fs::path& p) {
       WriteFullStore(p);
       std::string bytes = ReadBytes(p);
       // Makes sure that the half kept below is more than 8192 bytes, so the beginning of the
       // store, header included, is still there.
       ASSERT_GT(bytes.size(), 16384u);
       WriteBytes(p, bytes.substr(0, bytes.size() / 2));
     },
     StoreStatus::kSetAside},
};

// The names become part of the test names, so entries in the table must use letters and digits
// only and must not repeat.
INSTANTIATE_TEST_SUITE_P(StoreBadFiles, BadStoreFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& p) { return std::string(p.param.name); });

// A file that opening must accept as it is, with the entries it should show straight after.
struct UsableFile {
  const char* name;
  void (*make)(const fs::path& path);
  Entries kept;
};

void PrintTo(const UsableFile& usable, std::ostream* os) {
  *os << usable.name;
}

class UsableStoreFileTest : public StoreTest, public ::testing::WithParamInterface<UsableFile> {};

// The strict flag is used here because it is the harder condition: what is accepted for a named
// path must be recognised as ours or as empty.
TEST_P(UsableStoreFileTest, ANamedFileThatIsOursOrEmptyIsUsed) {
  GetParam().make(path_);
  auto store = Open(/*refuseForeign=*/true);
  ASSERT_EQ(opening_.status, StoreStatus::kOpened) << opening_.reason;
  EXPECT_EQ(store->All(), GetParam().kept);
  store->SetInt("new", 1);
  // Closes the store before the file is inspected from outside and opened anew.
  store.reset();
  EXPECT_TRUE(AsideFiles(dir_, "progress.db").empty());
  // Marked as ours from now on, so that damage later cannot make it look like someone else's.
  EXPECT_EQ(RawPragma(path_, "PRAGMA application_id"), "1364347969");
  EXPECT_EQ(Open(true)->GetInt("new"), 1);
}

const UsableFile kUsableFiles[] = {
    {"Missing", [](const fs::path&) {}, {}},
    {"ZeroLength", [](const fs::path& p) { WriteBytes(p, ""); }, {}},
    {"DatabaseWithoutTables", [](const fs::path& p) { RawExec(p, "PRAGMA user_version=0;"); }, {}},
    {"OursFromBeforeTheMark",
     [](const fs::path& p) {
       // Has the right table but no application id. Since the table can be read, that is enough to
       // accept the file, unlike the scribbled one among the bad files.
       RawExec(p, std::string(kOurTable) + "INSERT INTO kv VALUES ('ss', 4);");
     },
     {{"ss", 4}}},
    {"Ours",
     [](const fs::path& p) { OpenSqliteStore(p.string(), {}).store->SetInt("ss", 3); },
     {{"ss", 3}}},
};

INSTANTIATE_TEST_SUITE_P(StoreUsableFiles, UsableStoreFileTest, ::testing::ValuesIn(kUsableFiles),
                         [](const auto& p) { return std::string(p.param.name); });

// The count comes back as text, so it is compared with strings; an unreadable file gives an empty
// one.
std::string RawCount(const fs::path& p) {
  return RawPragma(p, "SELECT count(*) FROM kv");
}

// Our own store with rows the game could not have written beside good ones: the bad rows go,
// the good ones stay in use, and a copy of the whole file keeps everything that was there.
TEST_F(StoreTest, BadRowsAreTakenOutAndTheRestKept) {
  // The rows are a piece of SQL put into the INSERT below, and dropped says how many of them the
  // store must take out.
  struct Case {
    const char* name;
    const char* rows;
    int dropped;
  };
  for (const Case& c : {
           // 4294967296 is 2 to the power 32 and would turn into 0 if it were cut to 32 bits. In
           // the next case -2147483649 is one below the smallest value, while the good row with
           // -2147483648 has to stay.
           Case{"a value outside 32 bits", "('big', 4294967296)", 1},
           Case{"below 32 bits", "('small', -2147483649)", 1},
           Case{"text, a fraction and bytes",
                "('level', 'three'), ('half', 0.5), ('bytes', x'00ff')", 3},
           Case{"a key of bytes", "(x'70306330', 3)", 1},
       }) {
    // The outcome must not depend on the flag, because a file with our table alone is ours in both
    // cases.
    for (bool named : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (named ? ", named" : ""));
      // An empty folder for each round; with the clock standing still, an earlier copy would take
      // the name and spoil the count of one.
      fs::remove_all(dir_);
      fs::create_directory(dir_);
      // Three good rows come first, so what remains can be compared with the same list in each
      // case.
      RawExec(path_, std::string(kOurTable) + "INSERT INTO kv VALUES ('ss', 4), ('p0c0l0s', " +
                         "57), ('min', -2147483648), " + c.rows + ";");
      // With nothing masked out, the copy's permissions below are those the store asked for. The
      // old mask is put back right after opening.
      mode_t old = umask(0);
      auto store = Open(named);
      umask(old);
      ASSERT_EQ(opening_.status, StoreStatus::kRowsDropped) << opening_.reason;
      EXPECT_EQ(opening_.dropped, c.dropped);
      const Entries good = {{"min", INT32_MIN}, {"p0c0l0s", 57}, {"ss", 4}};
      EXPECT_EQ(store->All(), good);
      store->SetInt("ss", 5);
      store.reset();

      std::vector<fs::path> aside = AsideFiles(dir_, "progress.db");
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(opening_.aside, aside[0].string());
      // For the case with three bad rows the copy holds 6, while the store in use is down to 3.
      EXPECT_EQ(RawCount(aside[0]), std::to_string(3 + c.dropped)) << "every row is in the copy";
      EXPECT_EQ(fs::status(aside[0]).permissions() & fs::perms::all,
                fs::perms::owner_read | fs::perms::owner_write);
      EXPECT_EQ(RawCount(path_), "3");

      auto reopened = Open(named);
      EXPECT_EQ(opening_.status, StoreStatus::kOpened) << "nothing left to take out";
      EXPECT_EQ(reopened->All(), (Entries{{"min", INT32_MIN}, {"p0c0l0s", 57}, {"ss", 5}}));
      // Still a single copy: opening a store without bad rows must not make another.
      EXPECT_EQ(AsideFiles(dir_, "progress.db").size(), 1u);
    }
  }
}

// A disk with no room for even a new file's first page: nothing is left where the store was
// to be, as the message says.
TEST_F(StoreTest, AStoreThatCannotBeCreatedLeavesNothingBehind) {
  for (bool badFileFirst : {false, true}) {
    SCOPED_TRACE(badFileFirst ? "in the place of a bad file" : "new");
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    if (badFileFirst) WriteBytes(path_, "not a database");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Going over the file-size limit raises this signal, which ends the process by default.
      // Ignored, it lets the write fail with an error instead.
      signal(SIGXFSZ, SIG_IGN);
      // With a limit of zero no file can take a single byte. Renaming needs no new file content,
      // so a bad file can still be moved aside. The limit is set in the child, which leaves the
      // parent able to write.
      rlimit limit{0, 0};
      setrlimit(RLIMIT_FSIZE, &limit);
      auto store = Open();
      if (store == nullptr) _exit(100);
      // The session must go on in memory even though nothing can be saved.
      store->SetInt("k", 1);
      if (store->GetInt("k") != 1) _exit(101);
      // The child's fixture is a copy, so the parent cannot see its opening_; the status travels
      // as the exit code, apart from the 100 and 101 used for other failures.
      _exit(static_cast<int>(opening_.status));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(badFileFirst ? StoreStatus::kSetAsideNoNew
                                                                 : StoreStatus::kCannotCreate));
    std::vector<std::string> expected;
    // The bad file under its new name is the only thing that may remain; without one the folder
    // has to be empty.
    if (badFileFirst) expected.push_back(fs::path(path_.string() + kAsideSuffix).filename());
    EXPECT_EQ(Listing(dir_), expected);
  }
}

TEST_F(StoreTest, RepeatedBadFilesNeverOverwriteAnEarlierOne) {
  std::vector<std::string> originals = {"first bad file", "second bad file", "third bad file"};
  for (const std::string& bytes : originals) {
    WriteBytes(path_, bytes);
    // The returned store is dropped at once, so it is closed before the next round writes another
    // bad file over it.
    Open();
    EXPECT_EQ(opening_.status, StoreStatus::kSetAside);
  }
  std::vector<fs::path> aside = AsideFiles(dir_, "progress.db");
  ASSERT_EQ(aside.size(), originals.size());
  // The clock stands still, so the later ones take numbered names.
  EXPECT_EQ(aside[1], path_.string() + kAsideSuffix + "-1");
  // Contents are compared as sorted lists, which tells whether each original survived whatever
  // name it was given.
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
  // The log moves to the matching name, which keeps it beside the file it belonged to.
  EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), "old log");
  store->SetInt("k", 1);
  EXPECT_EQ(store->GetInt("k"), 1);
}

TEST_F(StoreTest, UnwritableFolderFallsBackToMemory) {
  // A regular file where the folder should be: no process, root included, can create below it.
  WriteBytes(dir_ / "blocker", "x");
  path_ = dir_ / "blocker" / "progress.db";
  // The strict flag turns away files that are not ours, but a path that cannot be created still
  // gives a working store in memory.
  auto store = Open(/*refuseForeign=*/true);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(opening_.status, StoreStatus::kCannotCreate);
  EXPECT_EQ(opening_.path, path_.string());
  EXPECT_FALSE(opening_.reason.empty());
  store->SetInt("k", -3);
  EXPECT_EQ(store->GetInt("k"), -3);
  // The file standing in the way must not be replaced by a folder.
  EXPECT_EQ(ReadBytes(dir_ / "blocker"), "x");
}

TEST_F(StoreTest, StoreAndLogFilesAreReadableByTheOwnerOnly) {
  // Whatever the umask lets through, the progress is nobody else's.
  mode_t old = umask(0);
  // Both stores are held open until the end of the test, because SQLite removes the -wal and -shm
  // files when the last connection closes.
  auto fresh = Open();
  fresh->SetInt("k", 1);
  WriteBytes(dir_ / "other.db", "not ours");
  path_ = dir_ / "other.db";
  auto replaced = Open();  // the fresh store that takes a bad file's place
  replaced->SetInt("k", 2);
  // Restored before the assertion, which could otherwise leave the process with a mask of zero.
  umask(old);
  ASSERT_EQ(opening_.status, StoreStatus::kSetAside);
  for (const char* name : {"progress.db", "progress.db-wal", "progress.db-shm", "other.db",
                           "other.db-wal", "other.db-shm"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(dir_ / name));
    EXPECT_EQ(fs::status(dir_ / name).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }
}

TEST_F(StoreTest, EveryFailedSaveIsReportedAndTheValueStaysForTheSession) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A file-size limit makes the disk refuse the log's growth, as a full disk would.
    signal(SIGXFSZ, SIG_IGN);
    // Opened before the limit is set, so that creating the file succeeds and only the later saves
    // fail.
    auto store = Open();
    if (store == nullptr || opening_.status != StoreStatus::kOpened) _exit(100);
    rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    // One key of 200 KB is more than three times the 64 KB limit, so no single write can fit into
    // the log.
    const std::string big(200 * 1024, 'b');
    for (int i = 0; i < 3; ++i) store->SetInt(big + std::to_string(i), i);
    const std::string s = big + "s", t = big + "t";
    const KeyValueStore::Entry pair[] = {{s, 1}, {t, 2}};
    // Two entries in one batch count as one write and must give one report.
    store->SetInts(pair);
    // The values are still served although none could be saved; the fallback of -1 would show a
    // loss.
    if (store->GetInt(big + "2", -1) != 2 || store->GetInt(t, -1) != 2) _exit(101);
    for (const std::string& f : failures_) {
      // A report must begin with the path and have something after the colon and space; a length
      // of the path plus 2 means an empty reason.
      if (!f.starts_with(path_.string() + ": ") || f.size() == path_.string().size() + 2)
        _exit(102);
    }
    // The number of reports goes back as the exit code: three single writes and one batch make 4.
    _exit(static_cast<int>(failures_.size()));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 4) << "one report for each of the four writes";
  // What did reach the disk is intact.
  EXPECT_EQ(RawPragma(path_, "PRAGMA integrity_check"), "ok");
}

// A win's save killed at random moments: whatever the moment, the next start finds the best
// and its time together or neither, in a sound file.
TEST_F(StoreTest, ABestAndItsTimeSurviveARandomKillTogether) {
  // Every tenth trial starts afresh, so of the 100 trials 90 wait for the child to be ready before
  // the kill.
  constexpr int kTrials = 100;
  constexpr int32_t kTime = 1709000000;
  // The state must not start at zero, since shifts and exclusive-ors would keep it there for good.
  uint32_t x = 2463534242u;  // a fixed xorshift, so a failing run can be replayed
  auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  };
  int killedWhileSaving = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE(trial);
    // Most trials go on with the file the last one left, so that the kill falls among saves;
    // every tenth starts afresh, so that some fall while the file is being made.
    const bool fresh = trial % 10 == 0;
    if (fresh) {
      for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path_.string() + suffix);
    }
    // The child sends one byte through this pipe once its store is open, which tells the parent
    // that saving is about to begin.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      auto store = OpenSqliteStore(path_.string(), {}).store;
      // A save adds two rows, so half the row count is the index of the next pair. The numbering
      // thus goes on without gaps from one trial to the next.
      auto first = static_cast<int32_t>(store->All().size() / 2);
      if (write(ready[1], "r", 1) != 1) _exit(1);
      // Has no end of its own; the parent's kill stops it.
      for (int32_t i = first;; ++i) {
        const std::string key = "p0c" + std::to_string(i) + "l0";
        const std::string s = key + "s", t = key + "t";
        // Both values follow from the index, so the parent can check each pair without being told
        // what was written.
        const KeyValueStore::Entry best[] = {{s, i + 1}, {t, kTime + i}};
        // A win saves through the comparing write; every other batch through the plain one.
        if (i % 2 == 0)
          store->SetIntsIfAbove(best);
        else
          store->SetInts(best);
      }
    }
    // The parent has to give up its own write end, or the read below would wait for ever if the
    // child died before sending its byte.
    close(ready[1]);
    char byte = 0;
    // A fresh trial does not wait, so that its kill can also fall while the store is being
    // created.
    if (!fresh) {
      ASSERT_EQ(read(ready[0], &byte, 1), 1);
      ++killedWhileSaving;
    }
    close(ready[0]);
    // The wait is in microseconds: below 60 ms when the file has yet to be made, below 8 ms when
    // saves are already running.
    usleep(next() % (fresh ? 60000 : 8000));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that ended by itself, for instance after a failed write to the pipe, is not a valid
    // trial.
    ASSERT_TRUE(WIFSIGNALED(status));

    // A very early kill may come before the file exists; asking then would make SQLite create one.
    if (fs::exists(path_)) {
      EXPECT_EQ(RawPragma(path_, "PRAGMA integrity_check"), "ok");
    }
    auto store = Open();
    // Being cut off, even halfway through creation, must not make the file count as bad or
    // foreign.
    ASSERT_EQ(opening_.status, StoreStatus::kOpened) << opening_.reason;
    Entries all = store->All();
    // An odd number of rows would mean that one half of a pair was saved without the other.
    ASSERT_EQ(all.size() % 2, 0u);
    // Checks the pairs of the earlier trials as well, so a kill must not harm what was saved
    // before it.
    for (int32_t i = 0; i < static_cast<int32_t>(all.size() / 2); ++i) {
      const std::string key = "p0c" + std::to_string(i) + "l0";
      ASSERT_EQ(store->GetInt(key + "s", -1), i + 1) << key;
      ASSERT_EQ(store->GetInt(key + "t", -1), kTime + i) << key;
    }
  }
  EXPECT_GE(killedWhileSaving, 50);
}

}  // namespace
}  // namespace engine
