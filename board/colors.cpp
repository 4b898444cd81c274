// The colour generator. Boards are fixed by the random draws alone: the committed board
// catalogue and every replay depend on the draws coming in exactly this order, so the faster
// bookkeeping here (a bit set of free cells for cluster seeds, a union-find for group sizes)
// answers the same questions as a plain scan and a full group search would, and draws nothing.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "board/color_plan.h"
#include "cells/cell.h"
#include "engine/player.h"
#include "game/game.h"

namespace quorila {

namespace {

constexpr int kMarked = 100;  // next to a cluster of the colour being placed

// The playable cells that are still free (colour 0), in index order, as a bit set with a
// running count: a cluster seed is drawn as an index into that ordered list, and the k-th free
// cell is found a word at a time.
class FreeCells {
 public:
  explicit FreeCells(const Game& g) : words_((g.w * g.h + 63) / 64, 0) {
    // Playable as CheckCell has it: every cell from row 1 up, and the odd ones of row 0.
    for (int i = 0; i < g.w * g.h; ++i) {
      const bool free = (i >= g.w || i % 2 == 1) && g.cellsCols[i] == 0;
      words_[i / 64] |= uint64_t{free} << (i % 64);
      count_ += free;
    }
  }
  int count() const { return count_; }
  void Remove(int cell) {
    words_[cell / 64] &= ~(uint64_t{1} << (cell % 64));
    --count_;
  }
  int Kth(int k) const {
    size_t i = 0;
    for (;; ++i) {
      const int here = std::popcount(words_[i]);
      if (k < here) break;
      k -= here;
    }
    uint64_t m = words_[i];
    for (; k > 0; --k) m &= m - 1;
    return static_cast<int>(i) * 64 + std::countr_zero(m);
  }

 private:
  std::vector<uint64_t> words_;
  int count_ = 0;
};

// Every cell's ring, as CircleCells lists it, looked up instead of recomputed.
struct Rings {
  std::vector<std::array<int, 6>> cells;
  std::vector<int> sizes;

  explicit Rings(const Game& g) : cells(g.w * g.h), sizes(g.w * g.h) {
    IntList ring;
    for (int i = 0; i < g.w * g.h; ++i) {
      ring.clear();
      g.CircleCells(i, ring);
      sizes[i] = static_cast<int>(ring.size());
      std::copy(ring.begin(), ring.end(), cells[i].begin());
    }
  }
};

// Same-coloured groups of the coloured cells, merged as cells get their colours. The group a
// cell would join is itself plus the distinct groups of its ring that have that colour, which
// is exactly what a flood fill from the cell would find.
class Groups {
 public:
  explicit Groups(int n) : parent_(n), size_(n) {}
  void Build(const IntList& colors, const Rings& rings) {
    for (size_t i = 0; i < colors.size(); ++i) {
      parent_[i] = static_cast<int>(i);
      size_[i] = 1;
    }
    for (size_t i = 0; i < colors.size(); ++i) {
      if (colors[i] == 0) continue;
      for (int r = 0; r < rings.sizes[i]; ++r) {
        int j = rings.cells[i][r];
        if (j < static_cast<int>(i) && colors[j] == colors[i]) Join(static_cast<int>(i), j);
      }
    }
  }
  int Root(int i) {
    while (parent_[i] != i) {
      parent_[i] = parent_[parent_[i]];
      i = parent_[i];
    }
    return i;
  }
  int Size(int root) const { return size_[root]; }
  void Join(int a, int b) {
    a = Root(a);
    b = Root(b);
    if (a == b) return;
    if (size_[a] < size_[b]) std::swap(a, b);
    parent_[b] = a;
    size_[a] += size_[b];
  }

 private:
  IntList parent_;
  IntList size_;
};

// CreateColor with the rings looked up. A colour planned for fewer than two cells is not grown
// at all: it draws nothing, and its one cell, if any, is left to the filling stage.
int GrowClusters(Game& g, const Rings& rings, int col, int count) {
  if (count < 2) return count;
  IntList& cellsCols = g.cellsCols;
  IntList& cids = g.cids;
  engine::Random& random = g.player().random();
  const int N = count;
  int R = N;
  FreeCells free(g);
  auto place = [&](int y) {
    cellsCols[y] = col;
    for (int r = 0; r < rings.sizes[y]; ++r) {
      const int z = rings.cells[y][r];
      if (cellsCols[z] != 0) continue;
      cids.push_back(z);
      cellsCols[z] = kMarked;
      free.Remove(z);
    }
  };

  for (;;) {
    int n = random.Range(g.genMin, g.genMax);
    if (n >= N) n = N - 1;
    if (n > R) n = R;
    // The seed comes from every free cell; marked cells are not free, so no new cluster of this
    // colour starts next to an earlier one.
    cids.clear();
    if (free.count() == 0) break;
    const int seed = free.Kth(random.Range(0, free.count()));
    free.Remove(seed);
    place(seed);
    int p = 1;
    // From here on only the cells next to the cluster are candidates.
    while (p < n && !cids.empty()) {
      const int k = random.Range(0, static_cast<int>(cids.size()));
      const int y = cids[k];
      cids.erase(cids.begin() + k);
      place(y);
      ++p;
    }
    R -= p;
    if (R <= 0) break;
  }

  for (int& v : cellsCols) v = v == kMarked ? 0 : v;
  return R;
}

}  // namespace

IntList ColorPlan(const IntList& weights, int playable) {
  const int T = static_cast<int>(weights.size());
  int sum = 0;
  IntList plan;
  for (int c = 1; c <= T; ++c) {
    plan.push_back(c);
    plan.push_back(weights[c - 1]);
    sum += weights[c - 1];
  }

  // Single precision, truncated: the first colour takes whatever the truncations leave over.
  int remainder = playable;
  for (int i = T - 1; i >= 0; --i) {
    int& count = plan[2 * i + 1];
    const int share = static_cast<int>(static_cast<float>(count) / static_cast<float>(sum) *
                                       static_cast<float>(playable));
    count = i == 0 || share > remainder ? remainder : share;
    remainder -= count;
  }

  // A colour with fewer than two cells is raised to two, so that it needs joining. The cells
  // so added are taken back two at a time from the largest counts, never from the last colour;
  // a count of 3 taken back from drops to 1, which leaves that colour a single cell.
  int surplus = 0;
  for (int i = 0; i < T; ++i) {
    int& count = plan[2 * i + 1];
    if (count <= 1) {
      surplus += 2 - count;
      count = 2;
    }
  }
  if (surplus >= 1 && T >= 2) {
    for (;;) {
      int largest = 0;
      for (int i = 1; i < T - 1; ++i)
        if (plan[2 * i + 1] > plan[2 * largest + 1]) largest = i;
      if (plan[2 * largest + 1] < 3) break;
      plan[2 * largest + 1] -= 2;
      if (--surplus == 0) break;
    }
  }

  for (int i = 0; i < T - 1; ++i)
    for (int j = i + 1; j < T; ++j)
      if (plan[2 * j + 1] > plan[2 * i + 1]) {
        std::swap(plan[2 * i], plan[2 * j]);
        std::swap(plan[2 * i + 1], plan[2 * j + 1]);
      }
  return plan;
}

void Game::CreateColors(int attempts) {
  const int T = game_colorsTotal;
  const int n = w * h;
  const int playable = w * h - w / 2 - 1;
  const Rings rings(*this);
  Groups groups(n);
  IntList weights(T);
  IntList counters(T + 1);
  std::array<int, 6> roots{};

  for (;;) {
    std::fill(cellsCols.begin(), cellsCols.end(), 0);

    for (int c = 1; c <= T; ++c)
      weights[c - 1] = std::max(100 + player().random().Range(-genFill, genFill + 1), 0);
    IntList plan = ColorPlan(weights, playable);

    for (int i = 0; i < T; ++i)
      plan[2 * i + 1] = GrowClusters(*this, rings, plan[2 * i], plan[2 * i + 1]);

    cids.clear();
    for (int i = 0; i < n; ++i)
      if (CheckCell(i) && cellsCols[i] == 0) cids.push_back(i);
    if (!cids.empty()) groups.Build(cellsCols, rings);
    for (int x : cids) {
      const auto& ring = rings.cells[x];
      const int ringSize = rings.sizes[x];
      // The size of the group x would join in each colour of its ring: x itself and every
      // distinct group of that colour around it.
      std::fill(counters.begin(), counters.end(), 0);
      for (int r = 0; r < ringSize; ++r) {
        const int c = cellsCols[ring[r]];
        roots[r] = c > 0 ? groups.Root(ring[r]) : -1;
        if (c > 0 && std::find(roots.begin(), roots.begin() + r, roots[r]) == roots.begin() + r)
          counters[c] += groups.Size(roots[r]);
      }
      for (int c = 1; c <= T; ++c)
        if (counters[c] > 0) ++counters[c];

      cols.clear();
      for (int c = 1; c <= T; ++c)
        if (genMin <= counters[c] && counters[c] < genMax) cols.push_back(c);
      if (cols.empty()) {
        int best = -1;
        for (int c = 1; c <= T; ++c)
          if (counters[c] < genMin) best = std::max(best, counters[c]);
        for (int c = 1; c <= T; ++c)
          if (counters[c] == best) cols.push_back(c);
      }
      if (cols.empty()) {
        const int least = *std::min_element(counters.begin() + 1, counters.end());
        for (int c = 1; c <= T; ++c)
          if (counters[c] == least) cols.push_back(c);
      }

      int chosen = -1;
      for (int i = 0; i < T; ++i) {
        const int quota = plan[2 * i + 1];
        if (quota >= 1 && (chosen < 0 || quota > plan[2 * chosen + 1]) &&
            std::find(cols.begin(), cols.end(), plan[2 * i]) != cols.end())
          chosen = i;
      }
      int color;
      if (chosen >= 0) {
        color = plan[2 * chosen];
        --plan[2 * chosen + 1];
      } else {
        color = cols[player().random().Range(0, static_cast<int>(cols.size()))];
      }
      cellsCols[x] = color;
      for (int r = 0; r < ringSize; ++r)
        if (cellsCols[ring[r]] == color) groups.Join(x, ring[r]);
    }

    if (CheckGroups() != 0 && attempts >= 1) {
      --attempts;
      continue;
    }
    for (int i = 0; i < n; ++i)
      if (cellsCols[i] > 0) cells[i]->ActionColor(cellsCols[i]);
    return;
  }
}

int Game::CreateColor(int col, int count) {
  return GrowClusters(*this, Rings(*this), col, count);
}

}  // namespace quorila
