// The hint: one turn shown on the board. A turn that finishes a colour comes first; without one,
// the turn that leaves the fewest separate groups, which brings the colours closest to joining.
// Among equals the smaller turn and then the lower cell win, so the same board always gets the
// same hint, and finding it draws no random number.
#include "board/hint.h"

#include <cassert>
#include <numeric>

#include "cells/cell.h"
#include "engine/player.h"

namespace quorila {

namespace {

constexpr size_t kRing = 6;
// One sixth either way first, half a turn last.
constexpr int kSectors[] = {1, 5, 2, 4, 3};

}  // namespace

TurnOutcomes::TurnOutcomes(const Game& g) : g_(g), colors_(g.game_colorsTotal) {
  const IntList& cols = g.cellsCols;
  const size_t n = cols.size();
  neighbours_.assign(n, {-1, -1, -1, -1, -1, -1});
  IntList ring;
  for (size_t ci = 0; ci < n; ++ci) {
    if (!g.CheckCell(static_cast<int>(ci))) continue;
    ring.clear();
    g.CircleCells(static_cast<int>(ci), ring);
    for (size_t k = 0; k < ring.size() && k < kRing; ++k) neighbours_[ci][k] = ring[k];
  }

  label_.assign(n, -1);
  perColor_.assign(static_cast<size_t>(colors_) + 1, 0);
  for (size_t first = 0; first < n; ++first) {
    const int c = cols[first];
    if (c <= 0 || c > colors_ || label_[first] != -1) continue;
    const int label = static_cast<int>(labelColor_.size());
    labelColor_.push_back(c);
    labelStart_.push_back(static_cast<int>(labelCells_.size()));
    ++perColor_[static_cast<size_t>(c)];
    label_[first] = label;
    stack_.assign(1, static_cast<int>(first));
    while (!stack_.empty()) {
      const int at = stack_.back();
      stack_.pop_back();
      labelCells_.push_back(at);
      for (int nb : neighbours_[static_cast<size_t>(at)])
        if (nb >= 0 && label_[static_cast<size_t>(nb)] == -1 &&
            cols[static_cast<size_t>(nb)] == c) {
          label_[static_cast<size_t>(nb)] = label;
          stack_.push_back(nb);
        }
    }
  }
  labelStart_.push_back(static_cast<int>(labelCells_.size()));
  inRing_.assign(n, 0);
  sorted_.assign(n, 0);
  piece_.assign(n, -1);
  nodeOfLabel_.assign(labelColor_.size() + n, -1);
}

int TurnOutcomes::LabelOf(int ci) const {
  const auto i = static_cast<size_t>(ci);
  if (inRing_[i] == stamp_) return -1;
  return sorted_[i] == stamp_ ? piece_[i] : label_[i];
}

bool TurnOutcomes::Centre(int ci) {
  IntList& ring = ringList_;
  ring.clear();
  g_.CircleCells(ci, ring);
  assert(ring.size() == kRing && "a centre cell has six neighbours");
  for (size_t k = 0; k < kRing; ++k) ring_[k] = k < ring.size() ? ring[k] : -1;
  const IntList& cols = g_.cellsCols;
  // A ring of one colour looks the same however it turns; it is passed over unsorted.
  bool oneColor = true;
  for (int r : ring_)
    oneColor =
        oneColor && r >= 0 && cols[static_cast<size_t>(r)] == cols[static_cast<size_t>(ring_[0])];
  if (oneColor) return false;

  ++stamp_;
  for (int r : ring_)
    if (r >= 0) inRing_[static_cast<size_t>(r)] = stamp_;
  centreColor_ = perColor_;
  pieceColor_.clear();
  // Only the groups that reach into the ring can fall apart without it; each is sorted again
  // into the pieces that are left. The rest keep their whole-board groups.
  for (int r : ring_) {
    if (r < 0) continue;
    const int whole = label_[static_cast<size_t>(r)];
    if (whole < 0 || sorted_[static_cast<size_t>(r)] == stamp_) continue;  // taken already
    const int c = labelColor_[static_cast<size_t>(whole)];
    --centreColor_[static_cast<size_t>(c)];
    const auto from = labelCells_.begin() + labelStart_[static_cast<size_t>(whole)];
    const auto to = labelCells_.begin() + labelStart_[static_cast<size_t>(whole) + 1];
    for (auto it = from; it != to; ++it) {
      sorted_[static_cast<size_t>(*it)] = stamp_;
      piece_[static_cast<size_t>(*it)] = -1;
    }
    for (auto it = from; it != to; ++it) {
      const auto first = static_cast<size_t>(*it);
      if (inRing_[first] == stamp_ || piece_[first] != -1) continue;
      const int piece = static_cast<int>(labelColor_.size() + pieceColor_.size());
      pieceColor_.push_back(c);
      ++centreColor_[static_cast<size_t>(c)];
      piece_[first] = piece;
      stack_.assign(1, *it);
      while (!stack_.empty()) {
        const int at = stack_.back();
        stack_.pop_back();
        for (int nb : neighbours_[static_cast<size_t>(at)]) {
          if (nb < 0) continue;
          const auto b = static_cast<size_t>(nb);
          if (label_[b] != whole || inRing_[b] == stamp_ || piece_[b] != -1) continue;
          piece_[b] = piece;
          stack_.push_back(nb);
        }
      }
    }
  }
  return true;
}

int TurnOutcomes::Find(int node) {
  while (parent_[static_cast<size_t>(node)] != node) {
    int up = parent_[static_cast<size_t>(parent_[static_cast<size_t>(node)])];
    parent_[static_cast<size_t>(node)] = up;
    node = up;
  }
  return node;
}

TurnOutcomes::Outcome TurnOutcomes::Turn(int sector) {
  Outcome out;
  const IntList& cols = g_.cellsCols;
  std::array<int, kRing> before{}, after{};
  for (size_t i = 0; i < kRing; ++i) before[i] = cols[static_cast<size_t>(ring_[i])];
  for (size_t i = 0; i < kRing; ++i) after[(i + static_cast<size_t>(sector)) % kRing] = before[i];
  out.changes = before != after;
  if (!out.changes) return out;

  parent_.resize(kRing);
  std::iota(parent_.begin(), parent_.end(), 0);
  std::vector<int> groups = centreColor_;
  auto join = [&](int a, int b, int c) {
    a = Find(a);
    b = Find(b);
    if (a == b) return;
    parent_[static_cast<size_t>(a)] = b;
    --groups[static_cast<size_t>(c)];
  };
  for (size_t j = 0; j < kRing; ++j) {
    const int c = after[j];
    if (c <= 0 || c > colors_) continue;
    ++groups[static_cast<size_t>(c)];
    for (int nb : neighbours_[static_cast<size_t>(ring_[j])]) {
      if (nb < 0) continue;
      const int label = LabelOf(nb);
      if (label < 0) {
        for (size_t k = 0; k < kRing; ++k)
          if (ring_[k] == nb && after[k] == c && k < j)
            join(static_cast<int>(j), static_cast<int>(k), c);
      } else if (cols[static_cast<size_t>(nb)] == c) {
        int& node = nodeOfLabel_[static_cast<size_t>(label)];
        if (node < 0) {
          node = static_cast<int>(parent_.size());
          parent_.push_back(node);
          touched_.push_back(label);
        }
        join(static_cast<int>(j), node, c);
      }
    }
  }
  for (int label : touched_) nodeOfLabel_[static_cast<size_t>(label)] = -1;
  touched_.clear();

  int present = 0;
  for (int c = 1; c <= colors_; ++c) {
    const int n = groups[static_cast<size_t>(c)];
    out.groups += n;
    if (n > 0) ++present;
    if (n == 1) out.finishes = true;
  }
  out.finishes = out.finishes && present >= 2;
  return out;
}

std::optional<HintTurn> Game::FindHint() {
  if (w <= 0 || cellsCols.size() != static_cast<size_t>(w * h)) return std::nullopt;
  TurnOutcomes outcomes(*this);
  std::optional<HintTurn> best;
  for (int ci = 0; ci < w * h; ++ci) {
    if (!KeyTurnable(ci) || !outcomes.Centre(ci)) continue;
    for (int sector : kSectors) {
      TurnOutcomes::Outcome o = outcomes.Turn(sector);
      if (!o.changes) continue;
      const bool better = !best || (o.finishes && !best->finishes) ||
                          (o.finishes == best->finishes && o.groups < best->groups);
      if (better) best = HintTurn{ci, sector, o.finishes, o.groups};
    }
  }
  if (!best) return best;

  // The game's own check has the last word on the turn chosen; the board and the search's
  // working lists are left as they were.
  IntList colsBefore = cellsCols, cids0 = cids, cols0 = cols, copy0 = cellsCols4ch;
  IntList3 groups0 = cellsGroups;
  IntList ring;
  CircleCells(best->cell, ring);
  for (size_t i = 0; i < kRing; ++i)
    cellsCols[static_cast<size_t>(ring[(i + static_cast<size_t>(best->sector)) % kRing])] =
        colsBefore[static_cast<size_t>(ring[i])];
  const int result = CheckGroups();
  int groups = 0;
  for (const IntList2& ofColor : cellsGroups) groups += static_cast<int>(ofColor.size());
  assert(best->finishes == (result == GroupsFinished) && best->groups == groups);
  best->finishes = result == GroupsFinished;
  best->groups = groups;
  cellsCols = colsBefore;
  cids = cids0;
  cols = cols0;
  cellsCols4ch = copy0;
  cellsGroups = groups0;
  return best;
}

void Game::MenuHint() {
  // One hint at a time, and none for a ring in hand: the board it was found on must stay.
  if (state != StatePlay || !sel.empty() || keyTurning || hintShown) return;
  hintShown = FindHint();
  if (!hintShown) return;
  ++game_steps;
  ++game_stepsTotal;
  StateText();
}

}  // namespace quorila
