// Scripts that once crashed the game or left it in a state it could not go on from, run through
// the binary. The runner refuses a click on a button it cannot press (status 2, one line); the
// game itself must never crash, and whatever it shows must be a state it can play on from.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "run_binary.h"

namespace quorila::testing {
namespace {

using nlohmann::json;

constexpr int kWidth = 1080, kHeight = 1920;

// A first run: pack 1, eight colours, level 1, past both how-to screens.
const std::string kToPlay =
    "frames 300\nlevel 1 8 1\nframes 1\nclick Menu/mHowTo/Continue\nframes 1\n"
    "click Menu/mHowTo2/Continue\nframes 3\n";
// From there: paused, to the main menu, and pack 2's level 1 of eight colours chosen.
const std::string kToPack2HowTo2 =
    "back\nframes 1\nclick Menu/mPause/Menu\nframes 1\nlevel 2 8 1\nframes 1\n"
    "click Menu/mHowTo/Continue\nframes 1\n";

RunResult RunScript(const std::string& script) {
  return RunQuorila({"--headless", "--screen",
                     std::to_string(kWidth) + "x" + std::to_string(kHeight), "--seed", "3"},
                    script, "broken-states");
}

std::string Point(double x, double y) {
  std::ostringstream out;
  out << x << " " << y;
  return out.str();
}

// A world point of the board as the runner's screen pixels.
std::string ScreenOf(const json& snap, double x, double y) {
  const json& cam = snap["camera"];
  const double k = 2 * cam["orthographicSize"].get<double>() / kHeight;
  return Point((x - cam["position"][0].get<double>()) / k + kWidth / 2.0,
               (y - cam["position"][1].get<double>()) / k + kHeight / 2.0);
}

// One sixth clockwise about cell 17 of pack 1's board, released.
std::string Turn(const json& snap) {
  const json& p = snap["cells"][17]["position"];
  const double x = p[0], y = p[1];
  return "touch began " + ScreenOf(snap, x, y) + "\nframes 1\ntouch moved " +
         ScreenOf(snap, x, y + 1.5) + "\nframes 1\ntouch moved " +
         ScreenOf(snap, x + 1.5 * 0.866, y + 0.75) + "\nframes 20\ntouch ended " +
         ScreenOf(snap, x + 1.5 * 0.866, y + 0.75) + "\nframes 30\n";
}

std::string PauseButtonCentre(const json& snap) {
  const json& r = ObjectAt(snap, "State/Pause")->at("rect");
  return Point(r[0].get<double>() + r[2].get<double>() / 2,
               r[1].get<double>() + r[3].get<double>() / 2);
}

// A state the game can go on from: no level is played or set up under a screen, and a level
// in play holds a colour of its own on every playable cell.
void ExpectPlayableState(const json& snap) {
  const json& g = snap["game"];
  const int state = g["state"];
  if (state == 0 || state == 1 || state == 2) {
    EXPECT_EQ(g["activeMenu"], "") << "state " << state << " under a screen";
  }
  if (state != 2) return;
  const int w = g["w"], colors = g["game_colorsTotal"];
  const auto cols = g["cellsCols"].get<std::vector<int>>();
  for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
    if (i < w && i % 2 == 0) continue;
    EXPECT_GE(cols[static_cast<size_t>(i)], 1) << "cell " << i;
    EXPECT_LE(cols[static_cast<size_t>(i)], colors) << "cell " << i;
  }
}

// The game never crashed; the runner either ran the script to its end or refused a click or a
// level with one line; a snapshot taken shows a state to go on from.
void ExpectNoBrokenState(const RunResult& r) {
  ASSERT_TRUE(r.status == 0 || r.status == 2) << "status " << r.status << "\n" << r.err;
  if (r.status == 2) {
    EXPECT_TRUE(r.err.find(": click: ") != std::string::npos ||
                r.err.find(": level: ") != std::string::npos)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  std::istringstream snapshots(r.out);
  for (json snap; (snapshots >> std::ws).peek() != EOF;) {
    snapshots >> snap;
    ExpectPlayableState(snap);
  }
}

class BrokenStates : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto dir = TempDir("broken-states-prep");
    RunResult r = RunScript(kToPlay + "dump " + (dir / "pack1.json").string() + "\n" +
                            kToPack2HowTo2 + "click Menu/mHowTo2/Continue\nframes 3\ndump " +
                            (dir / "pack2.json").string() + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    pack1_ = new json(json::parse(ReadFile(dir / "pack1.json")));
    pack2_ = new json(json::parse(ReadFile(dir / "pack2.json")));
    std::filesystem::remove_all(dir);
  }
  static void TearDownTestSuite() {
    delete pack1_;
    delete pack2_;
  }
  static const json& Pack1() { return *pack1_; }
  static const json& Pack2() { return *pack2_; }

 private:
  static inline json* pack1_ = nullptr;
  static inline json* pack2_ = nullptr;
};

TEST_F(BrokenStates, ThePauseButtonOnTheMainMenuThenRestart) {
  RunResult r = RunScript(
      "frames 300\nclick State/Pause\nframes 1\nclick Menu/mPause/Restart\nframes 1\n"
      "dump -\n");
  ExpectNoBrokenState(r);
  EXPECT_EQ(r.status, 2) << "no pause screen to press Restart on";
}

TEST_F(BrokenStates, ALevelChosenWhileTheBoardIsInPlayIsRefusedAndTheBoardPlaysOn) {
  RunResult r = RunScript(kToPlay + "dump -\nlevel 1 2 1\nframes 1\n" + Turn(Pack1()));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "quorila: script line 9: level: a level is being played; pause it first\n");
  ExpectNoBrokenState(r);
  EXPECT_EQ(r.Json()["game"]["game_colorsTotal"], 8);
}

TEST_F(BrokenStates, ThePauseButtonBehindAMenuAfterChoosingAnotherLevelThenResumeAndATurn) {
  RunResult r =
      RunScript(kToPlay +
                "back\nframes 1\nclick Menu/mPause/Menu\nframes 1\nlevel 1 2 1\nframes 1\n"
                "click State/Pause\nframes 1\nclick Menu/mPause/Resume\nframes 1\n" +
                Turn(Pack1()) + "dump -\n");
  ExpectNoBrokenState(r);
  EXPECT_EQ(r.status, 2) << "no pause screen to press Resume on";
}

TEST_F(BrokenStates, RestartAndMenuInOneFrameThenATurn) {
  RunResult r =
      RunScript(kToPlay +
                "back\nframes 1\nclick Menu/mPause/Restart\nclick Menu/mPause/Menu\nframes 2\n"
                "dump -\n" +
                Turn(Pack1()) + "dump -\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNoBrokenState(r);
  // The first tap restarts the level; the second lands on the board that follows, as a second
  // finger's would, so the level is played and not left under the menus.
  std::istringstream snapshots(r.out);
  json snap;
  snapshots >> snap;
  EXPECT_EQ(snap["game"]["state"], 2);
  EXPECT_EQ(snap["game"]["activeMenu"], "");
  EXPECT_EQ(snap["game"]["game_colorsTotal"], 8);
}

TEST_F(BrokenStates, AQueuedClickAndATouchLandingThePauseDuringLevelSetUpThenResume) {
  RunResult r = RunScript(kToPlay + kToPack2HowTo2 + "click Menu/mHowTo2/Continue\ntouch began " +
                          PauseButtonCentre(Pack1()) + "\nframes 1\ntouch ended " +
                          PauseButtonCentre(Pack2()) + "\nframes 1\ndump -\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNoBrokenState(r);
  const json snap = r.Json();
  const json& g = snap["game"];
  EXPECT_EQ(g["state"], 2) << "the level was set up and is played";
  EXPECT_EQ(g["game_pack"], 2);
}

}  // namespace
}  // namespace quorila::testing
