// The colour generator written the plain way, one step after another: the free cells collected
// afresh for every cluster seed, the group a cell would join measured with a full single-group
// search. The game's generator keeps faster books; the tests hold both to the same boards and
// the same draws.
#pragma once

#include <algorithm>
#include <vector>

#include "board/color_plan.h"
#include "engine/random.h"
#include "game/game.h"

namespace quorila::testing {

// Colours the game's board in place, working directly in Game's cellsCols, cids and cols.
// CreateColors draws a quota of cells per colour, has CreateColor plant each quota as separate
// clusters, then colours the cells still blank one by one, guided by the size of the group each
// would join. A board that CheckGroups does not report as GroupsNoneFinished is thrown away while
// attempts remain. The order of the random draws decides the board, so moving one changes
// everything after it.
struct ReferenceGenerator {
  Game& g;
  engine::Random& random;

  int CreateColor(int col, int count) {
    if (count < 2) return count;
    const int N = count;
    int R = N;
    IntList ring;
    for (;;) {
      int n = random.Range(g.genMin, g.genMax);
      // Capped one short of the quota, so a colour is never planted as a single full cluster.
      if (n >= N) n = N - 1;
      if (n > R) n = R;
      g.cids.clear();
      for (int i = 0; i < g.w * g.h; ++i)
        if (g.CheckCell(i) && g.cellsCols[i] == 0) g.cids.push_back(i);
      if (g.cids.empty()) break;
      int p = 0;
      while (!g.cids.empty()) {
        int k = random.Range(0, static_cast<int>(g.cids.size()));
        int y = g.cids[k];
        g.cellsCols[y] = col;
        g.cids.erase(g.cids.begin() + k);
        // The seed came from all free cells; from here cids holds only the cluster's frontier,
        // which keeps it connected.
        if (p == 0) g.cids.clear();
        ring.clear();
        g.CircleCells(y, ring);
        for (int z : ring) {
          if (g.cellsCols[z] == 0) {
            g.cids.push_back(z);
            // The mark stops a cell being queued twice. It outlasts the cluster, so later clusters
            // of this colour can neither start on nor grow into a cell beside it.
            g.cellsCols[z] = 100;
          }
        }
        ++p;
        if (p >= n) break;
      }
      R -= p;
      if (R <= 0) break;
    }
    // Frees the marked border cells for the next colours.
    for (int& v : g.cellsCols)
      if (v == 100) v = 0;
    return R;
  }

  // Returns how many boards were generated, the accepted one included. Shows nothing.
  int CreateColors(int attempts) {
    const int T = g.game_colorsTotal;
    for (int boards = 1;; ++boards) {
      std::fill(g.cellsCols.begin(), g.cellsCols.end(), 0);
      std::vector<Share> plan;
      int sum = 0;
      for (int c = 1; c <= T; ++c) {
        int weight = 100 + random.Range(-g.genFill, g.genFill + 1);
        if (weight < 0) weight = 0;
        plan.push_back({c, weight});
        sum += weight;
      }
      // On a 7 x 10 board 70 - 3 - 1 = 66 cells.
      const int P = g.w * g.h - g.w / 2 - 1;
      int remainder = P;
      for (int i = T - 1; i >= 0; --i) {
        float share =
            (static_cast<float>(plan[i].count) / static_cast<float>(sum)) * static_cast<float>(P);
        int count = static_cast<int>(share);
        // Index 0 comes last and absorbs the rounding: five equal weights over 66 cells give 13
        // four times, then 14.
        if (i == 0 || count > remainder) count = remainder;
        plan[i].count = count;
        remainder -= count;
      }
      int surplus = 0;
      for (int i = 0; i < T; ++i) {
        if (plan[i].count <= 1) {
          surplus += 2 - plan[i].count;
          plan[i].count = 2;
        }
      }
      if (surplus >= 1 && T >= 2) {
        for (;;) {
          int best = 0;
          for (int i = 1; i < T - 1; ++i)
            if (plan[i].count > plan[best].count) best = i;
          if (plan[best].count < 3) break;
          plan[best].count -= 2;
          --surplus;
          if (surplus == 0) break;
        }
      }
      for (int i = 0; i < T - 1; ++i)
        for (int j = i + 1; j < T; ++j)
          if (plan[j].count > plan[i].count) std::swap(plan[i], plan[j]);
      // From here count is what CreateColor could not place, the quota left for the filling below.
      for (int i = 0; i < T; ++i) plan[i].count = CreateColor(plan[i].color, plan[i].count);

      g.cids.clear();
      for (int i = 0; i < g.w * g.h; ++i)
        if (g.CheckCell(i) && g.cellsCols[i] == 0) g.cids.push_back(i);
      const IntList todo = g.cids;
      IntList ring;
      for (int x : todo) {
        IntList v(T + 1, 0);
        ring.clear();
        g.CircleCells(x, ring);
        for (int z : ring)
          if (g.cellsCols[z] > 0) ++v[g.cellsCols[z]];
        for (int c = 1; c <= T; ++c) {
          if (v[c] <= 0) continue;
          g.cellsCols[x] = c;
          g.GetGroups(0, x);
          // Replaces the neighbour count with the size of the group, x included.
          v[c] = static_cast<int>(g.cellsGroups[c][0].size());
          g.cellsCols[x] = 0;
        }
        g.cols.clear();
        for (int c = 1; c <= T; ++c)
          if (g.genMin <= v[c] && v[c] < g.genMax) g.cols.push_back(c);
        if (g.cols.empty()) {
          // No group would land in range, so prefer the largest below genMin: with limits 3 and 6,
          // sizes 0, 2, 2, 7 leave the two colours at 2.
          int top = -1;
          for (int c = 1; c <= T; ++c)
            if (v[c] < g.genMin && v[c] > top) top = v[c];
          for (int c = 1; c <= T; ++c)
            if (v[c] < g.genMin && v[c] == top) g.cols.push_back(c);
        }
        if (g.cols.empty()) {
          // Reached only when every colour would give genMax or more; the smallest wins.
          int low = v[1];
          for (int c = 2; c <= T; ++c) low = std::min(low, v[c]);
          for (int c = 1; c <= T; ++c)
            if (v[c] == low) g.cols.push_back(c);
        }
        int pick = -1;
        for (int i = 0; i < T; ++i) {
          bool candidate = std::find(g.cols.begin(), g.cols.end(), plan[i].color) != g.cols.end();
          if (candidate && plan[i].count >= 1 && (pick < 0 || plan[i].count > plan[pick].count))
            pick = i;
        }
        if (pick >= 0) {
          g.cellsCols[x] = plan[pick].color;
          --plan[pick].count;
        } else {
          // Draws only when no candidate has quota left.
          g.cellsCols[x] = g.cols[random.Range(0, static_cast<int>(g.cols.size()))];
        }
      }

      // With attempts at 2, the third board is accepted whatever CheckGroups says.
      if (g.CheckGroups() != GroupsNoneFinished && attempts >= 1) {
        --attempts;
        continue;
      }
      return boards;
    }
  }
};

}  // namespace quorila::testing
