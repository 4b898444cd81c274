// The headless runner as people and tools outside the repository use it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <thread>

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
  EXPECT_EQ(g["scrMenu"], json::array({0, 420, 1080, 1920}));
  // 1080 / 2340 lies in the band up to 0.48.
  json rows = json::array();
  for (const auto& p : g["packs"]) rows.push_back(p[1]);
  EXPECT_EQ(rows, json::array({9, 12, 15, 18, 22, 25, 28, 31, 34}));
  EXPECT_EQ(g["packs"][8][0], 21);
  ASSERT_GE(s["plugin"].size(), 2u);
  EXPECT_EQ(s["plugin"][0], (json{{"method", "loadSound"},
                                  {"args", json::array({"Resources/Sounds/Rotate.wav"})}}));
  EXPECT_EQ(s["plugin"][1]["args"][0], "Resources/Sounds/Match.wav");
  EXPECT_EQ(g["soundsIds"], json::array({1, 2}));
  EXPECT_EQ(s["store"], (json{{"ss", 2}}));
  EXPECT_TRUE(s["activity"].empty());
  EXPECT_EQ(ObjectAt(s, "Menu/mMain")->at("activeInHierarchy"), true);
  EXPECT_EQ(ObjectAt(s, "Intro")->at("activeSelf"), false);
}

TEST(Headless, BackOnTheMainMenuSendsTheGameToTheBackground) {
  RunResult r = RunQuorila({"--headless"}, "frames 300\nback\nframes 1\ndump -\n");
  ASSERT_EQ(r.status, 0) << r.err;
  json s = r.Json();
  EXPECT_EQ(s["activity"], json::array({{{"method", "moveTaskToBack"}, {"args", {true}}}}));
  EXPECT_EQ(s["game"]["activeMenu"], "mMain") << "the game is not ended";
}

TEST(Headless, ADumpBeforeAnyFrameFindsTheIntroWithNoMenu) {
  RunResult r = RunQuorila({"--headless"}, "dump -\n");
  ASSERT_EQ(r.status, 0) << r.err;
  json s = r.Json();
  EXPECT_EQ(s["game"]["state"], 9);
  EXPECT_TRUE(s["game"]["activeMenu"].is_null());
  EXPECT_EQ(s["frame"], 0);
}

TEST(Headless, APersonsMistakesGetOneLineAndStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string script, message;
  };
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
  };
  for (const Case& c : cases) {
    RunResult r = RunQuorila(c.args, c.script);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST(Headless, AStoreWrittenByOneRunIsReadByTheNext) {
  auto dir = TempDir("store");
  std::string store = (dir / "progress.db").string();
  const std::string toSettings =
      "frames 300\nclick Menu/mMain/Settings\nframes 1\nclick Menu/mSettings/SoundVal\nframes 1\n"
      "click Menu/mSettings/SymbolsVal\nframes 1\n";
  RunResult first = RunQuorila({"--headless", "--store", store}, toSettings + "dump -\n");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.Json()["store"]["ss"], 3);
  EXPECT_EQ(first.Json()["store"]["sy"], 1);
  RunResult second = RunQuorila({"--headless", "--store", store}, "frames 1\ndump -\n");
  ASSERT_EQ(second.status, 0) << second.err;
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
  int writer = open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  std::string script =
      "frames 300\nclick Menu/mMain/Settings\nframes 1\n"
      "click Menu/mSettings/SoundVal\nframes 1\ndump " +
      marker + "\n";
  ASSERT_EQ(write(writer, script.data(), script.size()), static_cast<ssize_t>(script.size()));
  for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(std::filesystem::exists(marker));
  kill(pid, SIGKILL);
  EXPECT_EQ(Wait(pid), -SIGKILL);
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
  for (size_t i = 4096; i < garbage.size(); ++i) garbage[i] = static_cast<char>(0xA5);
  WriteFile(store, garbage);
  RunResult r = RunQuorila({"--headless", "--store", store.string()}, "frames 300\ndump -\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(r.Json()["game"]["activeMenu"], "mMain");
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

}  // namespace
}  // namespace quorila::testing
