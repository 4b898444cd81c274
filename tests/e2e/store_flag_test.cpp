// What the game does with the file --store names: its own store is used, a damaged one of ours
// is set aside, and anything else is refused with one line and left as it was, before any
// window opens.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "run_binary.h"

namespace quorila::testing {
namespace {

namespace fs = std::filesystem;

void Sql(const fs::path& p, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Every name below `dir` with the bytes of the regular files, so that nothing written, made or
// removed there goes unseen.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    std::string name = e.path().lexically_relative(dir).string();
    if (e.is_regular_file()) name += ": " + ReadFile(e.path());
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A database in write-ahead-log mode whose tables are still only in its log, as another
// program leaves it when it is killed: the file, its -wal and its -shm.
void LeftWithItsLog(const fs::path& p) {
  fs::path scratch = p.parent_path() / "scratch";
  fs::create_directory(scratch);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((scratch / "db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                         "CREATE TABLE contacts (name TEXT); INSERT INTO contacts VALUES ('Ann');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  for (const char* end : {"", "-wal", "-shm"})
    fs::copy_file(scratch / (std::string("db") + end), p.string() + end);
  sqlite3_close(db);
  fs::remove_all(scratch);
}

struct Foreign {
  const char* name;
  void (*make)(const fs::path& path);
  const char* reason;
};

void PrintTo(const Foreign& f, std::ostream* os) {
  *os << f.name;
}

const Foreign kForeign[] = {
    {"Folder",
     [](const fs::path& p) {
       fs::create_directory(p);
       WriteFile(p / "notes.txt", "mine");
     },
     "not a regular file"},
    {"TextFile", [](const fs::path& p) { WriteFile(p, "shopping: eggs, milk\n"); },
     "not a SQLite database"},
    {"AnotherProgramsDatabase",
     [](const fs::path& p) { Sql(p, "CREATE TABLE contacts (name TEXT, phone TEXT);"); },
     "unexpected tables"},
    {"AnotherProgramsDatabaseWithItsLog", LeftWithItsLog, "unexpected tables"},
    {"AnotherProgramsMarkedDatabase",
     [](const fs::path& p) {
       Sql(p,
           "PRAGMA application_id=7; CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, "
           "value INTEGER NOT NULL);");
     },
     "another program's application id"},
};

class ForeignStoreTest : public ::testing::TestWithParam<Foreign> {};

TEST_P(ForeignStoreTest, IsRefusedWithOneLineAndLeftUntouched) {
  // The headless runner and the window refuse it alike; the window before it opens, so this
  // needs no display.
  for (bool headless : {true, false}) {
    SCOPED_TRACE(headless ? "headless" : "window");
    fs::path dir = TempDir(std::string("foreign-") + GetParam().name);
    fs::path data = dir / "data";
    fs::create_directory(data);
    fs::path store = data / "progress.db";
    GetParam().make(store);
    std::vector<std::string> before = Listing(data);

    std::vector<std::string> args{"--store", store.string()};
    if (headless) args.insert(args.begin(), "--headless");
    RunResult r = RunQuorila(args, "frames 300\ndump -\n", "foreign-run");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "quorila: --store " + store.string() + " is not a Quorila store (" +
                         GetParam().reason + "); it was left untouched\n");
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(Listing(data) == before) << "the folder and its files are as they were";
    fs::remove_all(dir);
  }
}

INSTANTIATE_TEST_SUITE_P(StoreFlag, ForeignStoreTest, ::testing::ValuesIn(kForeign),
                         [](const auto& p) { return std::string(p.param.name); });

// Runs the headless runner with a cap on the size of any file it writes, which the disk's
// refusal of the store's log looks like to the game.
int RunWithFileSizeLimit(const std::vector<std::string>& args, const std::string& script,
                         const fs::path& dir, rlim_t limit) {
  WriteFile(dir / "stdin.txt", script);
  pid_t pid = fork();
  if (pid == 0) {
    // Ignored signals stay ignored across exec: a write past the cap then fails with EFBIG.
    signal(SIGXFSZ, SIG_IGN);
    int in = open((dir / "stdin.txt").c_str(), O_RDONLY);
    int err = open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int out = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    rlimit cap{limit, limit};
    setrlimit(RLIMIT_FSIZE, &cap);
    std::vector<std::string> all{QUORILA_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return Wait(pid);
}

TEST(StoreFlag, EveryFailedSaveIsReportedInOneLineAndTheGameGoesOn) {
  fs::path dir = TempDir("failed-saves");
  fs::path store = dir / "progress.db";
  ASSERT_EQ(RunQuorila({"--headless", "--store", store.string()}, "").status, 0);
  // Each press of the sound button saves once; the log's room runs out after a few.
  std::string script = "frames 300\nclick Menu/mMain/Settings\nframes 1\n";
  for (int i = 0; i < 20; ++i) script += "click Menu/mSettings/SoundVal\nframes 1\n";
  int status =
      RunWithFileSizeLimit({"--headless", "--store", store.string()}, script, dir, 40 * 1024);
  EXPECT_EQ(status, 0);
  std::string err = ReadFile(dir / "stderr.txt");
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = err.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(err.substr(at, end - at));
  EXPECT_GE(lines.size(), 5u) << err;
  EXPECT_LT(lines.size(), 20u) << "the first saves had room: " << err;
  const std::string prefix = "quorila: could not save progress to " + store.string() + ": ";
  for (const std::string& line : lines) {
    EXPECT_TRUE(line.starts_with(prefix)) << line;
    EXPECT_GT(line.size(), prefix.size()) << "with SQLite's reason";
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quorila::testing
