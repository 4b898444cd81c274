// Connected same-coloured groups. The order in which the flood fill reaches cells is part of the
// game: colour resolution draws a new colour for each finished cell in that order, so the steps
// below must not be reordered.
#include <algorithm>
#include <cassert>
#include <utility>

#include "game/game.h"

namespace quorila {

namespace {

// The working copy of the colours, framed by zeros: a neighbour beyond the board's edge reads 0
// and so never matches, which spares the fill every bounds test. A row takes a power of two of
// places, at least two more than the board is wide, so that a place's row and column are a
// shift and a mask, and, the row being even, a place is even exactly where its column is odd.
//
// It stays from one search to the next with the fill's other memory, so that neither a turn
// nor a generator attempt allocates: only the frame's geometry is kept, never a result.
class Framed {
 public:
  // Takes the board's colours (w x h); the frame's zeros are written only when the size changes.
  void Load(const IntList& colors, int w, int h) {
    if (w != w_ || h != h_) {
      w_ = w;
      h_ = h;
      shift_ = 2;
      while ((1 << shift_) < w + 2) ++shift_;
      stride_ = 1 << shift_;
      cells_.assign(static_cast<size_t>((h + 2) * stride_), 0);
      reached_.resize(static_cast<size_t>(w * h));
      frames_.resize(static_cast<size_t>(w * h));
      cellOf_.assign(cells_.size(), -1);
      for (int ci = 0; ci < w * h; ++ci) cellOf_[static_cast<size_t>(At(ci))] = ci;
    }
    for (int r = 0; r < h; ++r) std::copy_n(colors.begin() + r * w, w, cells_.begin() + At(r * w));
  }
  int At(int ci) const { return ((ci / w_ + 1) << shift_) + ci % w_ + 1; }
  const int* Places() const { return cells_.data(); }
  // Puts the framed copy's state back into the plain one.
  void CopyTo(IntList& colors) const {
    colors.resize(static_cast<size_t>(w_ * h_));
    for (int r = 0; r < h_; ++r)
      std::copy_n(cells_.begin() + At(r * w_), w_, colors.begin() + r * w_);
  }

  // Fills `group` with every cell of colour c connected to the cell at place p, in the order
  // reached, and zeroes them here, which is the only visited mark.
  void Collect(IntList& group, int c, int p) {
    // Most groups of a finely mixed board are single cells: one test of all six neighbours at
    // once settles those without the fill's chain of branches.
    const int* cells = cells_.data();
    const int dp = p + Diagonal(p);
    const bool alone =
        !((cells[p - 1] == c) | (cells[dp - 1] == c) | (cells[p + 1] == c) | (cells[dp + 1] == c) |
          (cells[p - stride_] == c) | (cells[p + stride_] == c));
    if (alone) {
      cells_[static_cast<size_t>(p)] = 0;
      group.assign(1, cellOf_[static_cast<size_t>(p)]);
      return;
    }
    c_ = c;
    next_ = reached_.data();
    Visit(p);
    group.assign(reached_.data(), next_);
  }

 private:
  // The row of a place's diagonal neighbours: an odd column sits half a cell higher, so its
  // diagonal neighbours are in the row above.
  int Diagonal(int p) const { return p & 1 ? -stride_ : stride_; }

  // The fill proper: from each cell, left, lower left, right, lower right, below and above,
  // each taken as deep as it goes before the next is looked at. It is a depth-first walk run on
  // a stack of its own rather than by calls, with what stays the same in locals: a frame holds
  // a place and the neighbour to look at next when the walk comes back to it. Going up needs no
  // frame, as nothing is left to look at, so a tall column of one colour adds no depth.
  void Visit(int p) {
    int* cells = cells_.data();
    const int* cellOf = cellOf_.data();
    Frame* frames = frames_.data();
    int* next = next_;
    const int c = c_, stride = stride_;
    int depth = 0, step = 0;
    // An odd column sits half a cell higher, so its diagonal neighbours are in the row above.
    auto diagonal = [stride](int q) { return q + (q & 1 ? -stride : stride); };
    auto into = [&](int q, int after) {
      frames[depth++] = {p, after};
      p = q;
      step = 0;
    };
    for (;;) {
      switch (step) {
        case 0:
          *next++ = cellOf[p];
          cells[p] = 0;
          if (cells[p - 1] == c) {
            into(p - 1, 1);
            continue;
          }
          [[fallthrough]];
        case 1:
          if (cells[diagonal(p) - 1] == c) {
            into(diagonal(p) - 1, 2);
            continue;
          }
          [[fallthrough]];
        case 2:
          if (cells[p + 1] == c) {
            into(p + 1, 3);
            continue;
          }
          [[fallthrough]];
        case 3:
          if (cells[diagonal(p) + 1] == c) {
            into(diagonal(p) + 1, 4);
            continue;
          }
          [[fallthrough]];
        case 4:
          if (cells[p - stride] == c) {
            into(p - stride, 5);
            continue;
          }
          [[fallthrough]];
        default:
          if (cells[p + stride] == c) {
            p += stride;
            step = 0;
            continue;
          }
      }
      if (depth == 0) break;
      --depth;
      p = frames[depth].place;
      step = frames[depth].step;
    }
    next_ = next;
  }

  struct Frame {
    int place, step;
  };

  int w_ = 0, h_ = 0, shift_ = 0, stride_ = 0;
  IntList cells_;
  // The cells of the group being filled, in the order reached.
  IntList reached_;
  // The cell at each place of the frame, -1 on the frame's zeros.
  IntList cellOf_;
  std::vector<Frame> frames_;
  int* next_ = nullptr;
  int c_ = 0;
};

// One search's work for one colour.
enum class Colour { Empty, Search, Keep };

// The memory of the searches. The game runs on one thread; a second thread searching would
// have memory of its own.
struct Scratch {
  Framed framed;
  std::vector<Colour> work;
  std::vector<char> starts;
  std::vector<size_t> used;
  // Group lists a search had no use for, kept with their memory for the next one that has.
  IntList2 spare;
};

Scratch& TheScratch() {
  thread_local Scratch scratch;
  return scratch;
}

// Finds the groups of every colour whose work (in the scratch) is Search, cell ci's group alone
// where ci > 0; a Keep colour's groups stay as the last search left them, an Empty colour's are
// none. With `outside`, cells of colours the level cannot have are searched too, to be refused.
// With `copy`, cellsCols4ch is left as the search left the board.
void FindGroups(Game& g, int ci, bool outside, bool copy) {
  Scratch& s = TheScratch();
  const std::vector<Colour>& work = s.work;
  Framed& framed = s.framed;
  framed.Load(g.cellsCols, g.w, g.h);
  const size_t colours = static_cast<size_t>(g.game_colorsTotal) + 1;
  g.cellsGroups.resize(colours);
  s.used.assign(colours, 0);
  // The cell at place p starts a group of colour c. A colour the level cannot have comes
  // from a fault elsewhere; it has no entry here and is never indexed.
  auto start = [&](int p, int c) {
    const bool inLevel = c >= 1 && c <= g.game_colorsTotal;
    assert(inLevel && "GetGroups: a cell holds a colour outside the level's range");
    if (!inLevel) return;
    const auto k = static_cast<size_t>(c);
    IntList2& groups = g.cellsGroups[k];
    if (s.used[k] == groups.size()) {
      if (s.spare.empty()) {
        groups.emplace_back();
      } else {
        groups.push_back(std::move(s.spare.back()));
        s.spare.pop_back();
      }
    }
    framed.Collect(groups[s.used[k]++], c, p);
  };
  if (ci > 0) {
    start(framed.At(ci), g.cellsCols[static_cast<size_t>(ci)]);
  } else {
    // Whether a cell of each colour starts a group, the last entry standing for every colour
    // outside the level: one look-up a cell, as most cells are not looked at further.
    s.starts.assign(colours + 1, 0);
    for (size_t c = 1; c < colours; ++c) s.starts[c] = work[c] == Colour::Search;
    s.starts[colours] = outside;
    // Read through locals: the fill writes only the board's places, never these.
    const char* starts = s.starts.data();
    const int* cells = framed.Places();
    for (int r = 0; r < g.h; ++r) {
      for (int p = framed.At(r * g.w), end = p + g.w; p < end; ++p) {
        const int v = cells[p];
        if (starts[std::min(static_cast<size_t>(static_cast<unsigned>(v)), colours)] && v != 0)
          start(p, v);
      }
    }
  }
  for (size_t c = 0; c < colours; ++c) {
    IntList2& groups = g.cellsGroups[c];
    if (work[c] == Colour::Keep) continue;
    while (groups.size() > s.used[c]) {
      s.spare.push_back(std::move(groups.back()));
      groups.pop_back();
    }
  }
  if (copy) framed.CopyTo(g.cellsCols4ch);
}

// Whether the board is finished (one colour left) and which colours are, from the groups.
int Classify(Game& g) {
  g.cols.clear();
  for (int c = 1; c <= g.game_colorsTotal; ++c)
    if (!g.cellsGroups[c].empty()) g.cols.push_back(c);
  if (g.cols.size() == 1) return GroupsOneColorLeft;
  g.cids.clear();
  for (int c = 1; c <= g.game_colorsTotal; ++c) {
    if (g.cellsGroups[c].size() != 1) continue;
    const IntList& group = g.cellsGroups[c][0];
    g.cids.insert(g.cids.end(), group.begin(), group.end());
    std::erase(g.cols, c);
  }
  return g.cids.empty() ? GroupsNoneFinished : GroupsFinished;
}

}  // namespace

void Game::GetGroups(int col, int ci) {
  std::vector<Colour>& work = TheScratch().work;
  work.assign(static_cast<size_t>(game_colorsTotal) + 1, Colour::Empty);
  if (ci <= 0)
    for (size_t c = 1; c < work.size(); ++c)
      if (col == 0 || static_cast<int>(c) == col) work[c] = Colour::Search;
  FindGroups(*this, ci, col == 0, true);
}

int Game::CheckGroups() {
  GetGroups(0, 0);
  return Classify(*this);
}

int Game::CheckGroups(const std::vector<bool>& changed) {
  std::vector<Colour>& work = TheScratch().work;
  work.assign(static_cast<size_t>(game_colorsTotal) + 1, Colour::Keep);
  work[0] = Colour::Empty;
  for (size_t c = 1; c < work.size(); ++c)
    if (c >= changed.size() || changed[c] || c >= cellsGroups.size()) work[c] = Colour::Search;
  FindGroups(*this, 0, true, false);
  // Every cell of the level's colours was reached, now or in the search whose groups were
  // kept; a whole search leaves nothing else behind.
  cellsCols4ch.resize(cellsCols.size());
  const auto inLevel = static_cast<unsigned>(game_colorsTotal);
  for (size_t i = 0; i < cellsCols.size(); ++i)
    cellsCols4ch[i] = static_cast<unsigned>(cellsCols[i]) - 1 < inLevel ? 0 : cellsCols[i];
  return Classify(*this);
}

}  // namespace quorila
