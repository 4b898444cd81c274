// Undo, hints, a new best and the vibration setting, from outside: the headless runner driven by
// scripts, read back through its snapshot. A turn is made as a finger makes it, on the cell and
// by the sixths the last snapshot's hint names.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "run_binary.h"

namespace quorila::testing {
namespace {

using nlohmann::json;

constexpr int kWidth = 540, kHeight = 960;
const std::string kFirstLevel =
    "frames 300\nlevel 2 5 1\nframes 1\nclick Menu/mHowTo/Continue\nframes 1\n"
    "click Menu/mHowTo2/Continue\nframes 3\n";

class PlayControls : public ::testing::Test {
 protected:
  RunResult Run(const std::string& script, std::vector<std::string> flags = {}) {
    std::vector<std::string> args{"--headless", "--screen",
                                  std::to_string(kWidth) + "x" + std::to_string(kHeight), "--seed",
                                  "3"};
    args.insert(args.end(), flags.begin(), flags.end());
    return RunQuorila(args, script, "play-controls");
  }
  json Dump(const std::string& script, std::vector<std::string> flags = {}) {
    RunResult r = Run(script + "dump -\n", std::move(flags));
    EXPECT_EQ(r.status, 0) << r.err;
    return r.status == 0 ? r.Json() : json();
  }

  static std::string Screen(const json& snap, double x, double y) {
    const json& cam = snap["camera"];
    double k = 2 * cam["orthographicSize"].get<double>() / kHeight;
    std::ostringstream out;
    out << (x - cam["position"][0].get<double>()) / k + kWidth / 2.0 << " "
        << (y - cam["position"][1].get<double>()) / k + kHeight / 2.0;
    return out.str();
  }
  // Press the centre, leave its circle straight up, drag to the sixth, let go.
  static std::string Turn(const json& snap, const json& hint) {
    const json& p = snap["cells"][hint["cell"].get<size_t>()]["pos"];
    double x = p[0], y = p[1];
    double a = 60.0 * hint["sector"].get<int>() * std::numbers::pi / 180;
    std::string to = Screen(snap, x + 1.5 * std::sin(a), y + 1.5 * std::cos(a));
    return "touch began " + Screen(snap, x, y) + "\nframes 1\ntouch moved " +
           Screen(snap, x, y + 1.5) + "\nframes 1\ntouch moved " + to + "\nframes 20\n" +
           "touch ended " + to + "\nframes 20\n";
  }
};

TEST_F(PlayControls, UndoTakesBackAFinishingTurnAndTheSameTurnRecoloursTheSame) {
  RunResult fresh = Run(kFirstLevel + "click State/Undo\n");
  EXPECT_EQ(fresh.status, 2);
  EXPECT_NE(fresh.err.find("'Canvas/State/Undo' cannot be pressed"), std::string::npos)
      << fresh.err;

  // Hints until one finishes a colour; each is made as shown.
  std::string script = kFirstLevel;
  json before, hint;
  for (int i = 0; i < 40; ++i) {
    script += "click State/Hint\nframes 2\n";
    before = Dump(script);
    ASSERT_FALSE(before.is_null());
    hint = before["game"]["hint"];
    ASSERT_FALSE(hint.is_null());
    if (hint["finishes"].get<bool>()) break;
    script += Turn(before, hint);
  }
  ASSERT_TRUE(hint["finishes"].get<bool>()) << "no hint finished a colour in 40 turns";
  const std::string turn = Turn(before, hint);
  const json after = Dump(script + turn);
  ASSERT_GT(after["game"]["game_colors"], before["game"]["game_colors"]);
  ASSERT_EQ(after["game"]["state"], 2) << "the turn won the level";
  EXPECT_EQ(after["game"]["undoTurns"], before["game"]["undoTurns"].get<int>() + 1);

  const json undone = Dump(script + turn + "key u\nframes 2\n");
  for (const char* key : {"cellsCols", "cols", "game_colors", "game_scores", "game_scoresTotal"})
    EXPECT_EQ(undone["game"][key], before["game"][key]) << key;
  EXPECT_EQ(undone["game"]["undoTurns"], before["game"]["undoTurns"]);
  EXPECT_EQ(undone["game"]["game_stepsTotal"], after["game"]["game_stepsTotal"]);
  EXPECT_GT(undone["game"]["game_timeTotal"], after["game"]["game_timeTotal"]);

  const json again = Dump(script + turn + "key u\nframes 2\n" + turn);
  EXPECT_EQ(again["game"]["cellsCols"], after["game"]["cellsCols"]);
  EXPECT_EQ(again["game"]["game_colors"], after["game"]["game_colors"]);
  EXPECT_EQ(again["game"]["game_stepsTotal"], after["game"]["game_stepsTotal"].get<int>() + 1);
}

TEST_F(PlayControls, AFirstWinAndANewBestSaySoAndAnEqualResultDoesNot) {
  auto dir = TempDir("play-controls-best");
  const std::string store = (dir / "progress.db").string();
  // Two colours: the first finishing hint wins. A first game passes the how-to screens; once a
  // level is won, choosing one starts it at once, in as many frames of play.
  const std::string firstGame =
      "frames 300\nlevel 1 2 1\nframes 1\nclick Menu/mHowTo/Continue\nframes 1\n"
      "click Menu/mHowTo2/Continue\nframes 3\n";
  const std::string laterGame = "frames 300\nlevel 1 2 1\nframes 3\n";
  std::string play;
  json snap;
  for (int i = 0; i < 40; ++i) {
    play += "click State/Hint\nframes 2\n";
    snap = Dump(firstGame + play);
    ASSERT_FALSE(snap.is_null());
    play += Turn(snap, snap["game"]["hint"]);
    snap = Dump(firstGame + play);
    if (snap["game"]["activeMenu"] == "mLevelComplete") break;
  }
  ASSERT_EQ(snap["game"]["activeMenu"], "mLevelComplete");

  auto text = [](const json& s, const char* path) -> std::string {
    const json* o = ObjectAt(s, path);
    return o && (*o)["activeSelf"].get<bool>() ? (*o)["text"].get<std::string>() : "";
  };
  const json first = Dump(firstGame + play, {"--store", store});
  EXPECT_EQ(text(first, "Menu/mLevelComplete/Best"), "New best!");
  EXPECT_EQ(text(first, "Menu/mLevelComplete/BestBefore"), "First win of this level");
  // The same game again (same seed, same turns) scores the same: not a new best.
  const json equal = Dump(laterGame + play, {"--store", store});
  const std::string points = std::to_string(first["game"]["game_scoresTotal"].get<int>());
  EXPECT_EQ(equal["game"]["game_scoresTotal"], first["game"]["game_scoresTotal"]);
  EXPECT_EQ(text(equal, "Menu/mLevelComplete/Best"), "Best: " + points);
  EXPECT_EQ(text(equal, "Menu/mLevelComplete/BestBefore"), "");
  std::filesystem::remove_all(dir);
}

TEST_F(PlayControls, VibrationIsOfferedWhereADeviceVibratesAndStoredUnderItsOwnKey) {
  const std::string settings = "frames 300\nclick Menu/mMain/Settings\nframes 1\n";
  RunResult none = Run(settings + "click Menu/mSettings/VibrationVal\n");
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("is hidden"), std::string::npos) << none.err;

  const json on = Dump(settings, {"--vibrates"});
  const json off = Dump(settings + "click Menu/mSettings/VibrationVal\nframes 1\n", {"--vibrates"});
  EXPECT_FALSE(on["store"].contains("vb"));
  EXPECT_EQ(off["store"]["vb"], 0);
  // The design's keys are as they were: the sound setting, written at start-up, and nothing else.
  json rest = off["store"];
  rest.erase("vb");
  EXPECT_EQ(rest, on["store"]);
  EXPECT_EQ(on["store"], json({{"ss", 2}}));
}

}  // namespace
}  // namespace quorila::testing
