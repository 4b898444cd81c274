// Wins a whole level through the headless runner's touch input alone. The runner is
// deterministic for a seed, so every turn replays the script so far plus one more turn, chosen
// by a small search over the board the last snapshot showed.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "run_binary.h"

namespace quorila::testing {
namespace {

using nlohmann::json;

constexpr int kWidth = 1080, kHeight = 1920;

// The board as the snapshot gives it, with our own reading of the game's rules.
struct Board {
  int w = 0, h = 0;
  std::vector<int> cols;

  bool Playable(int ci) const { return ci >= w || ci % 2 == 1; }

  std::vector<int> Neighbours(int ci) const {
    int r = ci / w, k = ci % w;
    std::vector<int> out;
    auto add = [&](int rr, int kk) {
      if (rr >= 0 && rr < h && kk >= 0 && kk < w) out.push_back(rr * w + kk);
    };
    add(r, k - 1);
    add(r, k + 1);
    add(r - 1, k);
    add(r + 1, k);
    int diag = k % 2 == 1 ? r + 1 : r - 1;  // odd columns stand half a cell higher
    add(diag, k - 1);
    add(diag, k + 1);
    return out;
  }

  // Clockwise from the upper right.
  std::vector<int> Ring(int ci) const {
    int r = ci / w, k = ci % w;
    int up = k % 2 == 1 ? r + 1 : r;  // the row of the side neighbours above
    return {(up)*w + k + 1,       (up - 1) * w + k + 1, (r - 1) * w + k,
            (up - 1) * w + k - 1, up * w + k - 1,       (r + 1) * w + k};
  }

  std::vector<int> Centres() const {
    std::vector<int> out;
    for (int r = 1; r < h - 1; ++r)
      for (int k = 1; k < w - 1; ++k)
        if (r > 1 || k % 2 == 1) out.push_back(r * w + k);
    return out;
  }

  Board Turned(int centre, int sixths) const {
    Board b = *this;
    std::vector<int> ring = Ring(centre);
    for (size_t i = 0; i < 6; ++i)
      b.cols[static_cast<size_t>(ring[(i + static_cast<size_t>(sixths)) % 6])] =
          cols[static_cast<size_t>(ring[i])];
    return b;
  }

  // Groups per colour (index = colour).
  std::vector<int> Groups() const {
    std::vector<int> groups(9, 0);
    std::vector<bool> seen(cols.size(), false);
    for (size_t start = 0; start < cols.size(); ++start) {
      int c = cols[start];
      if (c <= 0 || seen[start]) continue;
      ++groups[static_cast<size_t>(c)];
      std::vector<int> stack{static_cast<int>(start)};
      seen[start] = true;
      while (!stack.empty()) {
        int ci = stack.back();
        stack.pop_back();
        for (int n : Neighbours(ci))
          if (!seen[static_cast<size_t>(n)] && cols[static_cast<size_t>(n)] == c) {
            seen[static_cast<size_t>(n)] = true;
            stack.push_back(n);
          }
      }
    }
    return groups;
  }

  bool Finishes() const {
    std::vector<int> g = Groups();
    int present = 0, single = 0;
    for (int n : g) {
      present += n > 0;
      single += n == 1;
    }
    return present >= 2 && single >= 1;
  }

  // How far the board is from finishing anything: the surplus groups of all colours.
  int Spread() const {
    int s = 0;
    for (int n : Groups()) s += n > 1 ? n - 1 : 0;
    return s;
  }
};

struct Move {
  int centre = -1, sixths = 0;
};

// A turn that finishes a colour now, else one that lets the next turn do it, else the one that
// leaves the fewest groups (the lowest cell and turn among equals).
Move Choose(const Board& b) {
  std::optional<Move> best, soon;
  int bestSpread = 1 << 30;
  for (int c : b.Centres())
    for (int k = 1; k <= 5; ++k) {
      Board t = b.Turned(c, k);
      if (t.Finishes()) return {c, k};
      if (!soon) {
        for (int c2 : t.Centres())
          for (int k2 = 1; k2 <= 5 && !soon; ++k2)
            if (t.Turned(c2, k2).Finishes()) soon = Move{c, k};
      }
      int s = t.Spread();
      if (s < bestSpread) {
        bestSpread = s;
        best = Move{c, k};
      }
    }
  return soon ? *soon : *best;
}

class WinLevel : public ::testing::Test {
 protected:
  json Run(const std::string& script) {
    auto dir = TempDir("win-level");
    WriteFile(dir / "script.txt", script + "dump -\n");
    RunResult r = RunQuorila(
        {"--headless", "--screen", std::to_string(kWidth) + "x" + std::to_string(kHeight), "--seed",
         "3", "--script", (dir / "script.txt").string()},
        "", "win-level-run");
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.Json();
  }

  static std::string Screen(const json& snap, double x, double y) {
    const json& cam = snap["camera"];
    double k = 2 * cam["orthographicSize"].get<double>() / kHeight;
    double sx = (x - cam["position"][0].get<double>()) / k + kWidth / 2.0;
    double sy = (y - cam["position"][1].get<double>()) / k + kHeight / 2.0;
    std::ostringstream out;
    out << sx << " " << sy;
    return out.str();
  }

  // Press the centre, leave its circle straight up, drag to the sixth, let go.
  static std::string Turn(const json& snap, Move m) {
    const json& p = snap["cells"][static_cast<size_t>(m.centre)]["position"];
    double x = p[0], y = p[1];
    double a = 60.0 * m.sixths * std::numbers::pi / 180;
    std::string to = Screen(snap, x + 1.5 * std::sin(a), y + 1.5 * std::cos(a));
    return "touch began " + Screen(snap, x, y) + "\nframes 1\n" + "touch moved " +
           Screen(snap, x, y + 1.5) + "\nframes 1\n" + "touch moved " + to + "\nframes 20\n" +
           "touch ended " + to + "\nframes 30\n";
  }

  // The keys that take the cursor from cell `from` to cell `to`: along the row first (every
  // cell of rows 2 and up turns, sideways keeping the row), then up or down the column.
  static std::vector<std::string> CursorKeys(const Board& b, int from, int to) {
    std::vector<std::string> keys;
    int c = from % b.w, r = from / b.w;
    const int tc = to % b.w, tr = to / b.w;
    if (r == 1 && c != tc) {
      keys.push_back("up");
      ++r;
    }
    for (; c < tc; ++c) keys.push_back("right");
    for (; c > tc; --c) keys.push_back("left");
    for (; r < tr; ++r) keys.push_back("up");
    for (; r > tr; --r) keys.push_back("down");
    return keys;
  }

  static std::string Keys(const std::vector<std::string>& keys) {
    std::string s;
    for (const std::string& k : keys) s += "key " + k + "\nframes 1\n";
    return s;
  }

  // The same turn by keys, letting go in the same frame as Turn does: E for each sixth
  // clockwise, or Q for each one back when that is shorter.
  static std::string KeyTurn(Move m) {
    std::vector<std::string> keys(static_cast<size_t>(m.sixths <= 3 ? m.sixths : 6 - m.sixths),
                                  m.sixths <= 3 ? "e" : "q");
    const int settle = 22 - static_cast<int>(keys.size());
    return Keys(keys) + "frames " + std::to_string(settle) + "\nkey return\nframes 30\n";
  }

  static Board BoardOf(const json& snap) {
    const json& g = snap["game"];
    return {g["w"].get<int>(), g["h"].get<int>(), g["cellsCols"].get<std::vector<int>>()};
  }

  static std::string TextAt(const json& snap, const std::string& path) {
    const json* o = ObjectAt(snap, path);
    return o ? o->at("text").get<std::string>() : "";
  }
};

// Pack 1, three colours, level 3: clusters of one or two cells, a few turns to win.
TEST_F(WinLevel, ALevelIsWonByTouchAlone) {
  std::string script = "frames 300\nlevel 1 3 3\nframes 1\n";
  json snap = Run(script);
  if (snap["game"]["activeMenu"] == "mHowTo") {
    script += "click Menu/mHowTo/Continue\nframes 1\nclick Menu/mHowTo2/Continue\nframes 3\n";
    snap = Run(script);
  }
  ASSERT_EQ(snap["game"]["state"], 2);
  ASSERT_EQ(snap["game"]["game_colorsTotal"], 3);

  int turns = 0;
  while (snap["game"]["state"] == 2) {
    ASSERT_LT(turns, 60) << "no win in sight";
    Board before = BoardOf(snap);
    ASSERT_FALSE(before.Finishes()) << "the board holds no finished colour between turns";
    Move m = Choose(before);
    Board expected = before.Turned(m.centre, m.sixths);
    script += Turn(snap, m);
    snap = Run(script);
    ++turns;
    const json& g = snap["game"];
    EXPECT_EQ(g["game_stepsTotal"], turns);
    EXPECT_EQ(TextAt(snap, "State/Steps"),
              "Steps: " + std::to_string(g["game_steps"].get<int>()) + "/" + std::to_string(turns));
    const Board after = BoardOf(snap);
    for (size_t i = 0; i < after.cols.size(); ++i)
      ASSERT_EQ(snap["cells"][i]["color"], after.cols[i]) << "shown as it is, cell " << i;
    if (!expected.Finishes()) {
      // Nothing finished: the board is exactly our turned copy.
      ASSERT_EQ(after.cols, expected.cols) << "turn " << turns;
      EXPECT_EQ(g["state"], 2);
    }
  }

  RecordProperty("turns", turns);
  const json& g = snap["game"];
  EXPECT_EQ(g["activeMenu"], "mLevelComplete");
  EXPECT_EQ(ObjectAt(snap, "Menu/mLevelComplete")->at("activeSelf"), true);
  EXPECT_EQ(g["game_colors"], 3);
  EXPECT_EQ(TextAt(snap, "State/Colors"), "Colors: 3/3");
  const int total = g["game_scoresTotal"];
  EXPECT_GT(total, 0);
  EXPECT_EQ(TextAt(snap, "Menu/mLevelComplete/Scores/Val"), std::to_string(total));
  EXPECT_EQ(TextAt(snap, "Menu/mLevelComplete/Steps/Val"), std::to_string(turns));
  EXPECT_EQ(TextAt(snap, "Menu/mLevelComplete/Time/Val"), TextAt(snap, "State/Time"));
  ASSERT_TRUE(snap["store"].contains("p0c1l2s"));
  ASSERT_TRUE(snap["store"].contains("p0c1l2t"));
  EXPECT_EQ(snap["store"]["p0c1l2s"], total);
  EXPECT_GT(snap["store"]["p0c1l2t"].get<int>(), 1700000000) << "a time stamp of now";
  EXPECT_EQ(g["saved_levels"][0][1][2][0], total);
  // Every playable cell shows the one colour left.
  const Board end = BoardOf(snap);
  for (size_t i = 0; i < end.cols.size(); ++i) {
    if (end.Playable(static_cast<int>(i))) {
      EXPECT_EQ(end.cols[i], end.cols[1]) << i;
    }
  }
}

// The same level chosen and won by keys alone, from the main menu on; then the same turns by
// touch, each in the same frames, score exactly the same.
TEST_F(WinLevel, ALevelIsWonByKeysAloneAndScoresAsByTouch) {
  // The first key shows the focus on "Play"; then into pack 1, down to the three colours' row
  // and right to its level 3.
  std::string script = "frames 300\n" + Keys({"down", "return"}) + "frames 1\n" + Keys({"return"}) +
                       "frames 1\n" + Keys({"down", "right", "right"});
  json snap = Run(script);
  ASSERT_EQ(snap["game"]["activeMenu"], "mPlayLevels");
  ASSERT_EQ(snap["game"]["keyFocus"], "Canvas/Menu/mPlayLevels/LevelsItems/Level3_3");
  script += Keys({"return"}) + "frames 1\n";
  if (Run(script)["game"]["activeMenu"] == "mHowTo")
    script += Keys({"return"}) + "frames 1\n" + Keys({"return"}) + "frames 1\n";
  script += "frames 3\n";
  snap = Run(script);
  ASSERT_EQ(snap["game"]["state"], 2);
  ASSERT_EQ(snap["game"]["game_colorsTotal"], 3);
  ASSERT_EQ(snap["game"]["game_level"], 3);
  const std::string start = script;
  std::string byTouch = start;

  int turns = 0;
  while (snap["game"]["state"] == 2) {
    ASSERT_LT(turns, 60) << "no win in sight";
    const Board before = BoardOf(snap);
    const Move m = Choose(before);
    const std::vector<std::string> moves =
        CursorKeys(before, snap["game"]["keyCursor"].get<int>(), m.centre);
    script += Keys(moves);
    ASSERT_EQ(Run(script)["game"]["keyCursor"], m.centre) << "turn " << turns + 1;
    script += KeyTurn(m);
    // The touch run waits while the cursor moves, so that both clocks agree.
    byTouch += "frames " + std::to_string(moves.size()) + "\n" + Turn(snap, m);
    const Board expected = before.Turned(m.centre, m.sixths);
    snap = Run(script);
    ++turns;
    EXPECT_EQ(snap["game"]["game_stepsTotal"], turns);
    if (!expected.Finishes()) {
      ASSERT_EQ(BoardOf(snap).cols, expected.cols) << "turn " << turns;
    }
  }
  RecordProperty("turns", turns);
  EXPECT_EQ(snap["game"]["activeMenu"], "mLevelComplete");
  EXPECT_EQ(snap["game"]["game_colors"], 3);
  ASSERT_TRUE(snap["store"].contains("p0c1l2s"));

  const json touch = Run(byTouch);
  for (const char* field :
       {"game_scoresTotal", "game_stepsTotal", "game_timeTotal", "cellsCols", "activeMenu"})
    EXPECT_EQ(touch["game"][field], snap["game"][field]) << field;
  // The same best in the same place; its time stamp is the wall clock's, a second apart or so.
  EXPECT_EQ(touch["store"]["p0c1l2s"], snap["store"]["p0c1l2s"]);
  EXPECT_EQ(touch["game"]["saved_levels"][0][1][2][0], snap["game"]["saved_levels"][0][1][2][0]);
  EXPECT_NEAR(touch["store"]["p0c1l2t"].get<double>(), snap["store"]["p0c1l2t"].get<double>(), 60);
}

// One sixth clockwise, then the application goes to the background and the back key resumes.
TEST_F(WinLevel, ATurnThenAPauseAndAResume) {
  std::string script = "frames 300\nlevel 2 8 1\nframes 1\n";
  if (Run(script)["game"]["activeMenu"] == "mHowTo")
    script += "click Menu/mHowTo/Continue\nframes 1\nclick Menu/mHowTo2/Continue\nframes 3\n";
  json start = Run(script);
  ASSERT_EQ(start["game"]["state"], 2);
  Board before = BoardOf(start);
  // A centre whose turn finishes nothing, so that only the ring moves.
  Move m;
  for (int c : before.Centres())
    if (m.centre < 0 && !before.Turned(c, 1).Finishes()) m = {c, 1};
  ASSERT_GE(m.centre, 0);

  auto dir = TempDir("win-level-pause");
  script += Turn(start, m) + "dump " + (dir / "turned.json").string() + "\n" +
            "pause\nframes 5\ndump " + (dir / "paused.json").string() + "\n" + "back\nframes 1\n";
  json resumed = Run(script);
  json turned = json::parse(ReadFile(dir / "turned.json"));
  json paused = json::parse(ReadFile(dir / "paused.json"));
  std::filesystem::remove_all(dir);

  const std::vector<int> ring = before.Ring(m.centre);
  std::vector<int> moved;
  for (size_t i = 0; i < 6; ++i)
    moved.push_back(before.cols[static_cast<size_t>(ring[(i + 5) % 6])]);
  std::vector<int> got;
  for (int ci : ring) got.push_back(turned["game"]["cellsCols"][static_cast<size_t>(ci)]);
  EXPECT_EQ(got, moved) << "every ring colour one slot clockwise";
  EXPECT_EQ(turned["game"]["game_steps"], 1);
  EXPECT_EQ(TextAt(turned, "State/Steps"), "Steps: 1/1");

  EXPECT_EQ(paused["game"]["activeMenu"], "mPause");
  // The clock stood still from the pause to the resume.
  EXPECT_EQ(paused["game"]["game_timeTotal"], turned["game"]["game_timeTotal"]);
  EXPECT_EQ(resumed["game"]["game_timeTotal"], turned["game"]["game_timeTotal"]);
  for (const json& c : paused["cells"])
    EXPECT_EQ(c["color"], turned["game"]["cellsCols"][c["index"].get<size_t>()] > 0 ? 8 : 0)
        << c["index"];
  EXPECT_EQ(resumed["game"]["activeMenu"], "");
  EXPECT_EQ(resumed["game"]["state"], 2);
  for (const json& c : resumed["cells"])
    EXPECT_EQ(c["color"], turned["game"]["cellsCols"][c["index"].get<size_t>()]) << c["index"];
}

}  // namespace
}  // namespace quorila::testing
