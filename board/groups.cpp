// Connected same-coloured groups. The order in which the flood fill reaches cells is part of the
// game: colour resolution draws a new colour for each finished cell in that order, so the steps
// below must not be reordered.
#include <algorithm>
#include <cassert>

#include "game/game.h"

namespace quorila {

namespace {

// The working copy of the colours, framed by a ring of zeros: a neighbour beyond the board's
// edge reads 0 and so never matches, which spares the fill every bounds test.
class Framed {
 public:
  Framed(const IntList& colors, int w, int h) : w_(w), h_(h), stride_(w + 2) {
    cells_.assign(static_cast<size_t>((h + 2) * stride_), 0);
    for (int r = 0; r < h; ++r) std::copy_n(colors.begin() + r * w, w, cells_.begin() + At(r * w));
  }
  int At(int ci) const { return (ci / w_ + 1) * stride_ + ci % w_ + 1; }
  int operator[](int p) const { return cells_[p]; }
  // Puts the framed copy's state back into the plain one.
  void CopyTo(IntList& colors) const {
    colors.resize(static_cast<size_t>(w_ * h_));
    for (int r = 0; r < h_; ++r)
      std::copy_n(cells_.begin() + At(r * w_), w_, colors.begin() + r * w_);
  }

  // Appends to `group` every cell of colour `c` connected to cell ci (framed position p,
  // column k), in the order reached, and zeroes them here, which is the only visited mark.
  void Collect(IntList& group, int c, int ci, int p, int k) {
    // Most groups of a finely mixed board are single cells: one test of all six neighbours at
    // once settles those without the fill's chain of branches.
    const int* cells = cells_.data();
    const int dp = k % 2 == 1 ? p + stride_ : p - stride_;
    const bool alone =
        !((cells[p - 1] == c) | (cells[dp - 1] == c) | (cells[p + 1] == c) | (cells[dp + 1] == c) |
          (cells[p - stride_] == c) | (cells[p + stride_] == c));
    if (alone) {
      group.push_back(ci);
      cells_[p] = 0;
    } else {
      group_ = &group;
      c_ = c;
      Visit(ci, p, k);
    }
  }

 private:
  // The fill proper. What stays the same throughout one fill is kept in members, so that a
  // step passes only where it is.
  void Visit(int ci, int p, int k) {
    const int c = c_, w = w_, stride = stride_;
    int* cells = cells_.data();
    for (;;) {
      group_->push_back(ci);
      cells[p] = 0;
      // An odd column sits half a cell higher: its diagonal neighbours are in the row above.
      const int dp = k % 2 == 1 ? p + stride : p - stride;
      const int dci = k % 2 == 1 ? ci + w : ci - w;
      if (cells[p - 1] == c) Visit(ci - 1, p - 1, k - 1);
      if (cells[dp - 1] == c) Visit(dci - 1, dp - 1, k - 1);
      if (cells[p + 1] == c) Visit(ci + 1, p + 1, k + 1);
      if (cells[dp + 1] == c) Visit(dci + 1, dp + 1, k + 1);
      if (cells[p - stride] == c) Visit(ci - w, p - stride, k);
      // Going up is a loop, not a call, so a tall column of one colour adds no depth.
      p += stride;
      ci += w;
      if (cells[p] != c) return;
    }
  }

  int w_, h_, stride_;
  IntList cells_;
  IntList* group_ = nullptr;
  int c_ = 0;
};

}  // namespace

// The flood fill of one group is Framed::Collect, on a framed copy made once per search; a fill
// on its own would have to frame the board afresh for every group.
void Game::GetGroups(int col, int ci) {
  Framed framed(cellsCols, w, h);
  // The group lists of the last search are emptied and refilled rather than thrown away: this
  // runs after every turn and for every board the generator tries, and it would otherwise
  // spend most of its time allocating lists for small groups.
  const size_t colours = static_cast<size_t>(game_colorsTotal) + 1;
  cellsGroups.resize(colours);
  std::vector<size_t> used(colours, 0);
  // Cell ci at framed position p in column k starts a group of colour c. A colour the level
  // cannot have comes from a fault elsewhere; it has no entry here and is never indexed.
  auto start = [&](int cell, int p, int k, int c) {
    const bool inLevel = c >= 1 && c <= game_colorsTotal;
    assert(inLevel && "GetGroups: a cell holds a colour outside the level's range");
    if (!inLevel) return;
    IntList2& groups = cellsGroups[static_cast<size_t>(c)];
    if (used[c] == groups.size()) groups.emplace_back();
    IntList& group = groups[used[c]++];
    group.clear();
    framed.Collect(group, c, cell, p, k);
  };
  if (ci > 0) {
    start(ci, framed.At(ci), ci % w, cellsCols[ci]);
  } else {
    for (int r = 0, i = 0; r < h; ++r) {
      for (int k = 0, p = framed.At(i); k < w; ++k, ++i, ++p) {
        const int v = framed[p];
        if (v != 0 && (col == 0 || v == col)) start(i, p, k, v);
      }
    }
  }
  for (size_t c = 0; c < colours; ++c) cellsGroups[c].resize(used[c]);
  framed.CopyTo(cellsCols4ch);
}

int Game::CheckGroups() {
  GetGroups(0, 0);
  cols.clear();
  for (int c = 1; c <= game_colorsTotal; ++c)
    if (!cellsGroups[c].empty()) cols.push_back(c);
  if (cols.size() == 1) return GroupsOneColorLeft;
  cids.clear();
  for (int c = 1; c <= game_colorsTotal; ++c) {
    if (cellsGroups[c].size() != 1) continue;
    const IntList& group = cellsGroups[c][0];
    cids.insert(cids.end(), group.begin(), group.end());
    std::erase(cols, c);
  }
  return cids.empty() ? GroupsNoneFinished : GroupsFinished;
}

}  // namespace quorila
