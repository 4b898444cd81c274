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
// cell is found a block of words at a time, then a word at a time. The blocks' counts keep that
// search from growing with the board: a level of single-cell clusters draws a seed for nearly
// every cell.
class FreeCells {
 public:
  explicit FreeCells(const Game& g)
      : words_((g.w * g.h + 63) / 64, 0), blocks_((words_.size() + kBlock - 1) / kBlock, 0) {
    // Playable as CheckCell has it: every cell from row 1 up, and the odd ones of row 0.
    for (int i = 0; i < g.w * g.h; ++i) {
      const bool free = (i >= g.w || i % 2 == 1) && g.cellsCols[i] == 0;
      words_[i / 64] |= uint64_t{free} << (i % 64);
      blocks_[i / (64 * kBlock)] += free;
      count_ += free;
    }
  }
  int count() const { return count_; }
  void Remove(int cell) {
    words_[cell / 64] &= ~(uint64_t{1} << (cell % 64));
    --blocks_[cell / (64 * kBlock)];
    --count_;
  }
  int Kth(int k) const {
    size_t b = 0;
    for (; k >= blocks_[b]; ++b) k -= blocks_[b];
    size_t i = b * kBlock;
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
  static constexpr size_t kBlock = 8;  // words to a block
  std::vector<uint64_t> words_;
  std::vector<int> blocks_;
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

// The filling stage: every playable cell the clusters left free gets, in index order, the colour
// that best keeps the group it joins within the cluster sizes, the plan's remaining quota
// choosing among the candidates and a draw only when none has quota left. Each colour is
// written at once, so later cells see it in their rings and groups.
class Filling {
 public:
  Filling(Game& g, const Rings& rings)
      : g_(g), rings_(rings), groups_(g.w * g.h), sizes_(g.game_colorsTotal + 1) {}

  void Run(std::vector<Share>& plan) {
    IntList& free = g_.cids;
    free.clear();
    for (int i = 0; i < g_.w * g_.h; ++i)
      if (g_.CheckCell(i) && g_.cellsCols[i] == 0) free.push_back(i);
    if (free.empty()) return;
    groups_.Build(g_.cellsCols, rings_);
    for (int x : free) {
      MeasureJoins(x);
      CollectCandidates();
      const int color = Choose(plan);
      g_.cellsCols[x] = color;
      for (int r = 0; r < rings_.sizes[x]; ++r)
        if (g_.cellsCols[rings_.cells[x][r]] == color) groups_.Join(x, rings_.cells[x][r]);
    }
  }

 private:
  // sizes_[c]: the size of the group x would join in colour c, x included: x itself and every
  // distinct group of that colour around it. 0 for a colour that no ring cell has.
  void MeasureJoins(int x) {
    const auto& ring = rings_.cells[x];
    std::fill(sizes_.begin(), sizes_.end(), 0);
    for (int r = 0; r < rings_.sizes[x]; ++r) {
      const int c = g_.cellsCols[ring[r]];
      roots_[r] = c > 0 ? groups_.Root(ring[r]) : -1;
      if (c > 0 && std::find(roots_.begin(), roots_.begin() + r, roots_[r]) == roots_.begin() + r)
        sizes_[c] += groups_.Size(roots_[r]);
    }
    for (int& size : sizes_)
      if (size > 0) ++size;
  }

  // Into cols, in colour order: the colours whose group stays within the cluster sizes; else
  // those that come closest below the smallest size; else those with the smallest group.
  void CollectCandidates() {
    const int T = g_.game_colorsTotal;
    IntList& cols = g_.cols;
    cols.clear();
    for (int c = 1; c <= T; ++c)
      if (g_.genMin <= sizes_[c] && sizes_[c] < g_.genMax) cols.push_back(c);
    if (!cols.empty()) return;
    int best = -1;
    for (int c = 1; c <= T; ++c)
      if (sizes_[c] < g_.genMin) best = std::max(best, sizes_[c]);
    for (int c = 1; c <= T; ++c)
      if (sizes_[c] == best) cols.push_back(c);
    if (!cols.empty()) return;
    const int least = *std::min_element(sizes_.begin() + 1, sizes_.end());
    for (int c = 1; c <= T; ++c)
      if (sizes_[c] == least) cols.push_back(c);
  }

  // The candidate with the most quota left (the first in plan order among equals) takes one
  // cell of it; with no quota left among them, a draw picks the candidate.
  int Choose(std::vector<Share>& plan) {
    const IntList& cols = g_.cols;
    Share* chosen = nullptr;
    for (Share& share : plan)
      if (share.count >= 1 && (!chosen || share.count > chosen->count) &&
          std::find(cols.begin(), cols.end(), share.color) != cols.end())
        chosen = &share;
    if (chosen) {
      --chosen->count;
      return chosen->color;
    }
    return cols[g_.player().random().Range(0, static_cast<int>(cols.size()))];
  }

  Game& g_;
  const Rings& rings_;
  Groups groups_;
  IntList sizes_;
  std::array<int, 6> roots_{};
};

}  // namespace

std::vector<Share> ColorPlan(const IntList& weights, int playable) {
  const int T = static_cast<int>(weights.size());
  int sum = 0;
  std::vector<Share> plan;
  for (int c = 1; c <= T; ++c) {
    plan.push_back({c, weights[c - 1]});
    sum += weights[c - 1];
  }

  // Single precision, truncated: the first colour takes whatever the truncations leave over.
  int remainder = playable;
  for (int i = T - 1; i >= 0; --i) {
    int& count = plan[i].count;
    const int share = static_cast<int>(static_cast<float>(count) / static_cast<float>(sum) *
                                       static_cast<float>(playable));
    count = i == 0 || share > remainder ? remainder : share;
    remainder -= count;
  }

  // A colour with fewer than two cells is raised to two, so that it needs joining. The cells
  // so added are taken back two at a time from the largest counts, never from the last colour;
  // a count of 3 taken back from drops to 1, which leaves that colour a single cell.
  int surplus = 0;
  for (Share& share : plan) {
    if (share.count <= 1) {
      surplus += 2 - share.count;
      share.count = 2;
    }
  }
  if (surplus >= 1 && T >= 2) {
    for (;;) {
      int largest = 0;
      for (int i = 1; i < T - 1; ++i)
        if (plan[i].count > plan[largest].count) largest = i;
      if (plan[largest].count < 3) break;
      plan[largest].count -= 2;
      if (--surplus == 0) break;
    }
  }

  for (int i = 0; i < T - 1; ++i)
    for (int j = i + 1; j < T; ++j)
      if (plan[j].count > plan[i].count) std::swap(plan[i], plan[j]);
  return plan;
}

void Game::CreateColors(int attempts) {
  const int T = game_colorsTotal;
  const int playable = w * h - w / 2 - 1;
  const Rings rings(*this);
  Filling filling(*this, rings);
  IntList weights(T);

  for (;;) {
    std::fill(cellsCols.begin(), cellsCols.end(), 0);
    for (int c = 1; c <= T; ++c)
      weights[c - 1] = std::max(100 + player().random().Range(-genFill, genFill + 1), 0);
    std::vector<Share> plan = ColorPlan(weights, playable);
    // What the clusters do not place is left as quota for the filling stage.
    for (Share& share : plan) share.count = GrowClusters(*this, rings, share.color, share.count);
    filling.Run(plan);

    if (CheckGroups() != GroupsNoneFinished && attempts >= 1) {
      --attempts;
      continue;
    }
    for (int i = 0; i < w * h; ++i)
      if (cellsCols[i] > 0) cells[i]->ActionColor(cellsCols[i]);
    return;
  }
}

int Game::CreateColor(int col, int count) {
  return GrowClusters(*this, Rings(*this), col, count);
}

}  // namespace quorila
