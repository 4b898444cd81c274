// The headless runner as people and tools outside the repository use it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <sstream>
#include <thread>
#include <utility>

#include "run_binary.h"

namespace quorila::testing {
namespace {

using nlohmann::json;

TEST(Headless, FirstRunReachesTheMainMenu) {
  RunResult r =
      RunQuorila({"--headless", "--screen", "1080x2340", "--seed", "3"}, "frames 300\ndump -\n");
  ASSERT_EQ(r.status, 0) << r.err;
  json s = r.Json();
  const json& g = s["game"];
  EXPECT_EQ(g["state"], 10);
  EXPECT_EQ(g["activeMenu"], "mMain");
  // The menu area keeps a 1080 by 1920 shape on this taller screen: 420 + 1920 = 2340, so 420
  // pixels of the height stay outside it.
  EXPECT_EQ(g["scrMenu"], json::array({0, 420, 1080, 1920}));
  // 1080 / 2340 lies in the band up to 0.48.
  json rows = json::array();
  // Gathers the second number of each pack, so one comparison checks their count, order and
  // values, and a failure prints the whole list.
  for (const auto& p : g["packs"]) rows.push_back(p[1]);
  EXPECT_EQ(rows, json::array({9, 12, 15, 18, 22, 25, 28, 31, 34}));
  EXPECT_EQ(g["packs"][8][0], 21);
  // An assertion rather than an expectation, because the lines below index the first two recorded
  // calls.
  ASSERT_GE(s["plugin"].size(), 2u);
  EXPECT_EQ(s["plugin"][0], (json{{"method", "loadSound"},
                                  {"args", json::array({"Resources/Sounds/Rotate.wav"})}}));
  EXPECT_EQ(s["plugin"][1]["args"][0], "Resources/Sounds/Match.wav");
  EXPECT_EQ(g["soundsIds"], json::array({1, 2}));
  // Compares the whole store, so a first run that saved any further key fails here too.
  EXPECT_EQ(s["store"], (json{{"ss", 2}}));
  EXPECT_TRUE(s["activity"].empty());
  EXPECT_EQ(ObjectAt(s, "Menu/mMain")->at("activeInHierarchy"), true);
  EXPECT_EQ(ObjectAt(s, "Intro")->at("activeSelf"), false);
}

TEST(Headless, BackOnTheMainMenuSendsTheGameToTheBackground) {
  RunResult r = RunQuorila({"--headless"}, "frames 300\nback\nframes 1\ndump -\n");
  ASSERT_EQ(r.status, 0) << r.err;
  json s = r.Json();
  // Matching the whole array demands exactly one recorded call, with true as its single argument.
  EXPECT_EQ(s["activity"], json::array({{{"method", "moveTaskToBack"}, {"args", {true}}}}));
  EXPECT_EQ(s["game"]["activeMenu"], "mMain") << "the game is not ended";
}

TEST(Headless, ADumpBeforeAnyFrameFindsTheIntroWithNoMenu) {
  RunResult r = RunQuorila({"--headless"}, "dump -\n");
  ASSERT_EQ(r.status, 0) << r.err;
  json s = r.Json();
  EXPECT_EQ(s["game"]["state"], 9);
  // Null here is distinct from the empty string that a level in play reports, so the two must not
  // be treated as one.
  EXPECT_TRUE(s["game"]["activeMenu"].is_null());
  EXPECT_EQ(s["frame"], 0);
}

// A first run's two-colour level, in play after both how-to screens.
const std::string kInPlay =
    "frames 300\nlevel 1 2 1\nframes 1\nclick Menu/mHowTo/Continue\nframes 1\n"
    "click Menu/mHowTo2/Continue\nframes 60\n";

// The snapshots a script's `dump -` lines printed, in order.
std::vector<json> Dumps(const std::string& out) {
  // Splits the output without a streaming parser: lines pile up in text until one is exactly "}",
  // which closes a snapshot. This relies on the dump being indented, so that braces of nested
  // objects never stand alone at the start of a line. Output after the last such line is dropped,
  // so callers check the number of snapshots before indexing.
  std::vector<json> all;
  std::istringstream in(out);
  std::string line, text;
  while (std::getline(in, line)) {
    text += line + "\n";
    // std::exchange hands the finished text to the parser and leaves an empty string for the next
    // snapshot.
    if (line == "}") all.push_back(json::parse(std::exchange(text, "")));
  }
  return all;
}

TEST(Headless, APersonsMistakesGetOneLineAndStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string script, message;
  };
  // Each message is a fragment looked for in the error, not the full line. Several inputs sit just
  // past a limit: 64 * 1024 + 1 bytes is one over the longest line, and 1000001 is one over the
  // most frames. The line of 1 << 20 nines has no newline, so the length limit must hold even when
  // the line never ends.
  const Case cases[] = {
      {{"--headless", "--screen", "big"}, "", "--screen"},
      {{"--headless", "--frobnicate"}, "", "unknown flag"},
      {{"--headless", "--seed"}, "", "needs a value"},
      {{"--headless"}, "frames 1\n\nwiggle 3\n", "script line 3"},
      {{"--headless"}, "frames x\n", "script line 1"},
      {{"--headless"}, "touch sideways 1 2\n", "touch phase"},
      {{"--headless"}, "key f1\n", "key must be left"},
      {{"--headless"}, "frames 300\nclick Menu/mPause/Resume\n", "hidden"},
      {{"--headless"}, "click Menu/mMain/Nothing\n", "no object"},
      {{"--headless", "--font", "/nonexistent/font.ttf"}, "frames 1\n", "font"},
      {{"--headless", "--script", "/nonexistent/script"}, "", "cannot read script"},
      {{"--headless", "--script", "/"}, "", "it is a folder"},
      {{"--headless"}, std::string(64 * 1024 + 1, 'a') + "\n", "longer than 64 KiB"},
      {{"--headless"}, "frames " + std::string(1 << 20, '9'), "longer than 64 KiB"},
      {{"--headless"}, "frames 1000001\n", "frames wants 0 to 1000000"},
      {{"--headless"}, "frames 300\nclick Menu/mMain/Play/\n", "not a path"},
      {{"--headless"}, "frames 300\nclick /Menu/mMain/Play\n", "not a path"},
      {{"--headless"}, "frames 300\nclick State/Pause\n", "'Canvas/State/Pause' has no area"},
      {{"--headless"},
       kInPlay + "click State/Pause\nframes 1\nclick State/Pause\n",
       "'Canvas/State/Pause' is covered at its centre by 'Canvas/Menu/mPause/Backdrop'"},
      {{"--headless"},
       "frames 300\nscreenshot /nonexistent/shot.png\n",
       "script line 2: screenshot: cannot write '/nonexistent/shot.png'"},
  };
  for (const Case& c : cases) {
    RunResult r = RunQuorila(c.args, c.script);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Counting newlines proves that the complaint is one finished line, with no usage text or
    // second error after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST(Headless, ErrorsQuoteInputEscapedAndCut) {
  // An escape sequence that would set the terminal's title, then a long tail.
  RunResult r = RunQuorila({"--headless"}, "\x1b]0;owned\x07" + std::string(60'000, 'x') + "\n");
  EXPECT_EQ(r.status, 2);
  // The raw escape byte must not reach the terminal; the next check looks for its four printable
  // characters, a backslash followed by x1b, in its place.
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "escaped";
  EXPECT_NE(r.err.find("unknown command '\\x1b]0;owned\\x07xxx"), std::string::npos) << r.err;
  // The input is over 60,000 characters, so a bound of 200 leaves room for the message around the
  // quoted part but not for an uncut tail.
  EXPECT_LT(r.err.size(), 200u) << "at most 80 characters of the input";
  EXPECT_NE(r.err.find("'..."), std::string::npos) << "marked as cut";
  RunResult flag = RunQuorila({"--headless", "--seed", "\x1b[2J"}, "");
  EXPECT_EQ(flag.status, 2);
  // A short value is quoted whole, without the trailing dots that mark a cut, so the full line can
  // be compared.
  EXPECT_EQ(flag.err, "quorila: --seed wants a whole number, not '\\x1b[2J'\n");
}

TEST(Headless, AReadThatFailsIsAnError) {
  auto dir = TempDir("readfail");
  // Standard input is a folder: opening it works, reading it does not.
  pid_t pid = Spawn(QuorilaArgs({"--headless"}), {.input = "/", .output = dir / "run"});
  ASSERT_GT(pid, 0);
  EXPECT_EQ(Wait(pid), 2);
  // Spawn was given "run" as its output path, and the error stream is read from the file beside it
  // with .err added.
  std::string err = ReadFile(dir / "run.err");
  EXPECT_NE(err.find("cannot read the script"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  std::filesystem::remove_all(dir);
}

TEST(Headless, AByteOrderMarkAtTheStartIsSkipped) {
  // The literal is split after the mark because a hex escape takes in every hex digit that
  // follows: joined up, the f of "frames" would become part of \xBF. The first line also ends in
  // \r\n, so a carriage return before the newline must be accepted as well.
  RunResult r = RunQuorila({"--headless"},
                           "\xEF\xBB\xBF"
                           "frames 2\r\ndump -\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Json()["frame"], 2);
}

TEST(Headless, TheFlagAndTheCommandTakeTheSameFrameTimes) {
  // Accepted times run from 0 to 10 inclusive, in plain or exponent form. The refused ones include
  // spellings that the C library's strtod would take, such as a leading plus, hex floats, inf and
  // nan, as well as trailing text and a decimal comma.
  const std::pair<std::string, bool> cases[] = {
      {"0.5", true}, {"1e-2", true},    {"10", true},   {"0", true},    {".25", true},
      {"+1", false}, {"0x1p-4", false}, {"inf", false}, {"nan", false}, {"10.5", false},
      {"-1", false}, {"1s", false},     {"1,5", false},
  };
  for (const auto& [text, good] : cases) {
    // An empty script ends with status 0, so the status here depends on the flag's value alone.
    RunResult flag = RunQuorila({"--headless", "--dt", text}, "");
    RunResult command = RunQuorila({"--headless"}, "dt " + text + "\n");
    EXPECT_EQ(flag.status, good ? 0 : 2) << text << ": " << flag.err;
    EXPECT_EQ(command.status, good ? 0 : 2) << text << ": " << command.err;
  }
}

TEST(Headless, AClickIsATapAtTheButtonsCentreThatTakesItsOwnFrame) {
  // Two clicks before one frame: the first lands in it, the second waits for the next, by when
  // the pause menu covers the pause button, so that tap presses only the backdrop.
  RunResult r = RunQuorila({"--headless"}, kInPlay +
                                               "click State/Pause\nclick State/Pause\nframes 1\n"
                                               "dump -\nframes 1\ndump -\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> dumps = Dumps(r.out);
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0]["game"]["activeMenu"], "mPause");
  // Had the second tap reached the pause button or a button of the menu, activeMenu could have
  // changed; it stays on mPause because the backdrop took the tap.
  EXPECT_EQ(dumps[1]["game"]["activeMenu"], "mPause");
  EXPECT_EQ(ObjectAt(dumps[1], "Menu/mPause")->at("activeInHierarchy"), true);
  // A touch fed before a click takes the first frame; the tap lands in the second.
  RunResult t = RunQuorila({"--headless"},
                           "frames 300\ntouch began 1 1\nclick Menu/mMain/Settings\n"
                           "frames 1\ndump -\nframes 1\ndump -\n");
  ASSERT_EQ(t.status, 0) << t.err;
  dumps = Dumps(t.out);
  ASSERT_EQ(dumps.size(), 2u);
  // The first snapshot still shows mMain because the touch used up that frame; the click queued
  // behind it opens the settings one frame later.
  EXPECT_EQ(dumps[0]["game"]["activeMenu"], "mMain");
  EXPECT_EQ(dumps[1]["game"]["activeMenu"], "mSettings");
}

TEST(Headless, AStoreWrittenByOneRunIsReadByTheNext) {
  auto dir = TempDir("store");
  std::string store = (dir / "progress.db").string();
  const std::string toSettings =
      "frames 300\nclick Menu/mMain/Settings\nframes 1\nclick Menu/mSettings/SoundVal\nframes 1\n"
      "click Menu/mSettings/SymbolsVal\nframes 1\n";
  RunResult first = RunQuorila({"--headless", "--store", store}, toSettings + "dump -\n");
  ASSERT_EQ(first.status, 0) << first.err;
  // One click moves the sound setting on from the first run's 2 to 3, so the value cannot be
  // mistaken for the default.
  EXPECT_EQ(first.Json()["store"]["ss"], 3);
  EXPECT_EQ(first.Json()["store"]["sy"], 1);
  RunResult second = RunQuorila({"--headless", "--store", store}, "frames 1\ndump -\n");
  ASSERT_EQ(second.status, 0) << second.err;
  // The second run clicks nothing, so these values can have come only from the store file.
  EXPECT_EQ(second.Json()["game"]["game_sound"], 3);
  EXPECT_EQ(second.Json()["game"]["game_symbols"], 1);
  std::filesystem::remove_all(dir);
}

TEST(Headless, AWriteSurvivesTheProcessBeingKilledRightAfterIt) {
  auto dir = TempDir("kill");
  std::string store = (dir / "progress.db").string();
  std::string marker = (dir / "written.json").string();
  // The script writes the setting, says so, then waits for input that never comes... so the
  // process is still running when it is killed. A FIFO keeps standard input open.
  std::filesystem::path fifo = dir / "in";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  pid_t pid = Spawn(QuorilaArgs({"--headless", "--store", store, "--script", fifo.string()}));
  ASSERT_GT(pid, 0);
  // Opening a FIFO for writing blocks until a reader has it open, so this line also waits for the
  // runner to reach its script.
  int writer = open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  std::string script =
      "frames 300\nclick Menu/mMain/Settings\nframes 1\n"
      "click Menu/mSettings/SoundVal\nframes 1\ndump " +
      marker + "\n";
  ASSERT_EQ(write(writer, script.data(), script.size()), static_cast<ssize_t>(script.size()));
  // Polls for up to 200 × 50 ms, or 10 seconds. The dump follows the click and its frame in the
  // script, so once the marker exists the setting has been changed.
  for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(std::filesystem::exists(marker));
  kill(pid, SIGKILL);
  // Wait gives a death by signal as the negated signal number, which shows that the runner was
  // still alive when killed and had no chance to save on exit.
  EXPECT_EQ(Wait(pid), -SIGKILL);
  // The writing end stays open until after the kill; closing it sooner would give the runner end
  // of input and let it finish normally.
  close(writer);
  RunResult after = RunQuorila({"--headless", "--store", store}, "dump -\n");
  ASSERT_EQ(after.status, 0) << after.err;
  EXPECT_EQ(after.Json()["store"]["ss"], 3);
  std::filesystem::remove_all(dir);
}

TEST(Headless, ACorruptStoreIsKeptAsideAndTheGameGoesOn) {
  auto dir = TempDir("corrupt");
  auto store = dir / "progress.db";
  // A store of ours whose table pages are damaged (a foreign file is refused instead).
  ASSERT_EQ(RunQuorila({"--headless", "--store", store.string()}, "").status, 0);
  std::string garbage = ReadFile(store);
  ASSERT_GT(garbage.size(), 4096u);
  // Damage starts at byte 4096, so SQLite's header at the front of the file survives and the store
  // can still be recognised as the game's own.
  for (size_t i = 4096; i < garbage.size(); ++i) garbage[i] = static_cast<char>(0xA5);
  WriteFile(store, garbage);
  RunResult r = RunQuorila({"--headless", "--store", store.string()}, "frames 300\ndump -\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Status 0 with one line on the error stream: the loss is reported, but it does not stop the
  // run.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(r.Json()["game"]["activeMenu"], "mMain");
  // Counts the copies set aside, passing over the -wal and -shm files that SQLite may place next
  // to a database. Each copy must hold the damaged bytes unchanged and be named in the message,
  // and there must be exactly one.
  int kept = 0;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (std::string name = e.path().filename().string();
        name.find("corrupt") != std::string::npos && !name.ends_with("-wal") &&
        !name.ends_with("-shm")) {
      ++kept;
      EXPECT_TRUE(ReadFile(e.path()) == garbage) << "kept as it was";
      EXPECT_NE(r.err.find(e.path().filename().string()), std::string::npos) << r.err;
    }
  EXPECT_EQ(kept, 1);
  std::filesystem::remove_all(dir);
}

TEST(Headless, OneBadRowInTheStoreHidesNoOtherResult) {
  auto dir = TempDir("bad-row");
  auto store = dir / "progress.db";
  ASSERT_EQ(RunQuorila({"--headless", "--store", store.string()}, "").status, 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
  // Writes straight into the table to plant two good rows, one whose value is the text 'many'
  // instead of a number, and a changed sound setting. The run above has already created the table,
  // which this statement needs.
  EXPECT_EQ(sqlite3_exec(db,
                         "INSERT INTO kv VALUES ('p0c1l0s', 57), ('p0c1l0t', 1709000000), "
                         "('p0c0l0s', 'many'); UPDATE kv SET value = 4 WHERE key = 'ss';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Closed before the runner starts, so that this connection holds no lock on the file.
  sqlite3_close(db);
  RunResult r = RunQuorila({"--headless", "--store", store.string()}, "frames 300\ndump -\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string aside;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().starts_with("progress.db.corrupt-")) aside = e.path();
  // The full message is compared, so the count must be 1 and the path must be that of the copy
  // found in the folder.
  EXPECT_EQ(r.err, "quorila: 1 row of the saved progress at " + store.string() +
                       " could not be read and was taken out; the file as it was is kept as " +
                       aside + "\n");
  nlohmann::json snap = r.Json();
  EXPECT_EQ(snap["store"]["p0c1l0s"], 57);
  EXPECT_FALSE(snap["store"].contains("p0c0l0s"));
  EXPECT_EQ(snap["game"]["game_sound"], 4);
  // The digits of a key are the indexes: p0c1l0 lands in saved_levels[0][1][0], with its s value
  // 57 first and its t value 1709000000 second.
  EXPECT_EQ(snap["game"]["saved_levels"][0][1][0], (std::vector<int>{57, 1709000000}));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quorila::testing
