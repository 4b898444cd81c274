// The script fuzzer's invariants and its minimiser, on snapshots and scripts made by hand.
#include "tools/script_fuzz.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorila::fuzz {
namespace {

// A two-colour level in play: three cells, the first one a hole, a ring of the other two held.
json InPlay() {
  // Cell 0 is the hole in every array: colour 0, a null cell and not visible. Cells 1 and 2 carry
  // colours 1 and 2, and sel holds both indices, so a case can alter the ring through cellsCols
  // alone.
  json game = {{"state", kStatePlay},   {"game_pack", 0},
               {"game_level", 0},       {"game_colorsTotal", 2},
               {"game_colors", 0},      {"game_time", 1.5},
               {"sel", {1, 2}},         {"cellsCols", {0, 1, 2}},
               {"activeMenu", nullptr}, {"cells", {nullptr, "Board/Cell"}}};
  json cells = json::array();
  for (int i = 0; i < 3; ++i) cells.push_back({{"index", i}, {"visible", i != 0}});
  return {{"frame", 100},
          {"game", game},
          {"cells", cells},
          {"store", {{"ss", 2}, {"p0c0l0s", 50}, {"p0c0l1s", 10}}}};
}

// Each case starts from two equal snapshots one frame apart and changes just what it names, so a
// finding can come only from that change.
TEST(ScriptFuzz, InvariantsCatchWhatTheyShouldAndNothingElse) {
  struct Case {
    const char* name;
    std::function<void(json& before, json& now)> change;
    const char* kind;  // "" for no finding
  };
  const Case cases[] = {
      {"a frame of play", [](json&, json&) {}, ""},
      {"a NaN becomes null", [](json&, json& n) { n["game"]["game_time"] = nullptr; }, "NaN"},
      {"an infinity",
       [](json&, json& n) { n["game"]["game_time"] = std::numeric_limits<double>::infinity(); },
       "NaN"},
      {"eight selected", [](json&, json& n) { n["game"]["sel"] = {1, 2, 1, 2, 1, 2, 1, 2}; },
       "selection"},
      {"a colour beyond the level's", [](json&, json& n) { n["game"]["cellsCols"][1] = 3; },
       "colour"},
      {"an empty playable cell", [](json&, json& n) { n["game"]["cellsCols"][2] = 0; }, "colour"},
      {"an empty cell out of play",
       [](json&, json& n) {
         // The same empty cell is a finding in play; leaving the play state lifts the rule.
         n["game"]["state"] = 10;
         n["game"]["cellsCols"][2] = 0;
       },
       ""},
      {"a best that falls", [](json&, json& n) { n["store"]["p0c0l0s"] = 20; }, "best"},
      {"a best that vanishes", [](json&, json& n) { n["store"].erase("p0c0l1s"); }, "best"},
      {"the reset",
       [](json&, json& n) {
         // Both bests drop to 0 together, from 50 and 10, which passes as a reset, while one
         // falling from 50 to 20 does not.
         n["store"]["p0c0l0s"] = 0;
         n["store"]["p0c0l1s"] = 0;
       },
       ""},
      {"the sound setting falls", [](json&, json& n) { n["store"]["ss"] = 1; }, ""},
      {"a turn that swaps the ring",
       [](json&, json& n) {
         // The ring still holds one 1 and one 2, only in swapped places.
         n["game"]["cellsCols"] = {0, 2, 1};
       },
       ""},
      {"a turn that changes the ring",
       [](json&, json& n) {
         // Both colours are within the level's range, but the ring's 1 has become a second 2, so
         // only the comparison with the frame before can catch it.
         n["game"]["cellsCols"] = {0, 2, 2};
       },
       "ring"},
      {"the same after a finished colour",
       [](json&, json& n) {
         n["game"]["cellsCols"] = {0, 2, 2};
         n["game"]["game_colors"] = 2;
       },
       ""},
      {"the same two frames apart",
       [](json&, json& n) {
         // From frame 100 to 102 a frame went unseen, so the ring's change is not held against the
         // game.
         n["game"]["cellsCols"] = {0, 2, 2};
         n["frame"] = 102;
       },
       ""},
  };
  for (const Case& c : cases) {
    json before = InPlay(), now = InPlay();
    // Set before the change runs, so that a case can put its own frame number in place of 101.
    now["frame"] = 101;
    c.change(before, now);
    std::optional<Finding> f = CheckSnapshot(before, now);
    EXPECT_EQ(f ? f->kind : "", c.kind) << c.name << (f ? ": " + f->detail : "");
  }
}

// With null for the earlier snapshot there is nothing to compare, yet the selection rule must
// still work from the current one.
TEST(ScriptFuzz, TheFirstSnapshotIsCheckedOnItsOwn) {
  json now = InPlay();
  EXPECT_FALSE(CheckSnapshot(nullptr, now));
  now["game"]["sel"] = {1, 2, 1, 2, 1, 2, 1, 2};
  EXPECT_TRUE(CheckSnapshot(nullptr, now));
}

TEST(ScriptFuzz, MinimisingKeepsOnlyTheLinesTheFailureNeeds) {
  std::vector<std::string> lines;
  for (int i = 0; i < 100; ++i)
    lines.push_back(i % 3 == 0 ? "dump -" : "frames " + std::to_string(i));
  int replays = 0;
  // Fails while "frames 7" comes before "frames 71"; another kind of failure without "frames 50".
  auto fails = [&](const std::vector<std::string>& l) -> std::optional<std::string> {
    // Counts every trial, for the bound on the search's cost below.
    ++replays;
    auto a = std::find(l.begin(), l.end(), "frames 7");
    auto b = std::find(l.begin(), l.end(), "frames 71");
    // Tested first, so dropping "frames 50" turns the crash into another kind, and the minimiser
    // must put the line back although the script still fails.
    if (std::find(l.begin(), l.end(), "frames 50") == l.end()) return "other";
    if (a != l.end() && b != l.end() && a < b) return "crash";
    return std::nullopt;
  };
  auto shortest = Minimise(lines, "crash", fails, std::chrono::seconds(30));
  EXPECT_EQ(shortest, (std::vector<std::string>{"frames 7", "frames 50", "frames 71"}));
  EXPECT_LT(replays, 400);
}

}  // namespace
}  // namespace quorila::fuzz
