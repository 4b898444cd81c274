// Boards for the board tests: hand-drawn colour boards on a bare controller (group finding and
// rings need no scene), and laid-out boards of the real scene that nothing has coloured yet.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/random.h"
#include "fixture.h"
#include "game/game.h"

namespace quorila::testing {

// Rows are written top row first, as they read on the screen: one digit per cell, '.' for 0.
// The colour count is the highest digit unless given.
inline void DrawBoard(Game& g, const std::vector<std::string>& rowsTopFirst, int colors = 0) {
  g.h = static_cast<int>(rowsTopFirst.size());
  g.w = static_cast<int>(rowsTopFirst[0].size());
  g.cellsCols.assign(static_cast<size_t>(g.w * g.h), 0);
  int highest = 0;
  for (int r = 0; r < g.h; ++r) {
    for (int k = 0; k < g.w; ++k) {
      char ch = rowsTopFirst[static_cast<size_t>(g.h - 1 - r)][static_cast<size_t>(k)];
      int v = ch == '.' ? 0 : ch - '0';
      g.cellsCols[static_cast<size_t>(r * g.w + k)] = v;
      highest = std::max(highest, v);
    }
  }
  g.game_colorsTotal = colors > 0 ? colors : highest;
}

// The board drawn the same way, for messages.
inline std::string BoardText(const Game& g) {
  std::string out;
  for (int r = g.h - 1; r >= 0; --r) {
    for (int k = 0; k < g.w; ++k) {
      int v = g.cellsCols[static_cast<size_t>(r * g.w + k)];
      out += v == 0 ? '.' : (v < 10 ? static_cast<char>('0' + v) : '#');
    }
    out += '\n';
  }
  return out;
}

// A random source that can be started over from any seed between runs.
class ReseedableRandom : public engine::Random {
 public:
  void Seed(uint64_t seed) { pcg_ = engine::Pcg32Random(seed); }
  int Range(int a, int b) override { return pcg_.Range(a, b); }
  engine::RandomState SaveState() const override { return pcg_.SaveState(); }
  void RestoreState(const engine::RandomState& s) override { pcg_.RestoreState(s); }

 private:
  engine::Pcg32Random pcg_{1};
};

class BoardTest : public GameTest {
 protected:
  // Lays out the board of `pack` and lets its cells start, without colouring it.
  void LayOut(int pack) {
    game().game_pack = pack;
    game().state = StateCreate;
    Frames(1);
    ASSERT_EQ(game().state, StateInit);
    game().state = StateIdle;
    Frames(1);
  }

  // Lays out `pack` and chooses a level's parameters, ready for the generator.
  void Prepare(int pack, int colors, int level) {
    LayOut(pack);
    game().game_colorsTotal = colors;
    game().game_level = level;
    game().SetLevel();
  }

  // The draws made since `from`, as (a, b, result).
  std::vector<std::array<int, 3>> DrawsSince(size_t from) {
    std::vector<std::array<int, 3>> out;
    const auto& all = session().draws();
    for (size_t i = from; i < all.size(); ++i) out.push_back({all[i].a, all[i].b, all[i].result});
    return out;
  }
};

}  // namespace quorila::testing
