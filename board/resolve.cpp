// Colour resolution and scoring: finished colours leave the board, their cells take the colours
// still in play at random until nothing more finishes, and the turn is scored once.
#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "cells/cell.h"
#include "engine/player.h"
#include "engine/random.h"
#include "game/game.h"
#include "game/truncate.h"

namespace quorila {

namespace {

int SaturatingAdd(int a, int b) {
  int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

// A check that finds every colour still on the board finished at once leaves nothing to take
// their cells. The colour with the most cells stays (the lowest colour among equals), so the
// fewest cells change and the level ends the way every other win ends: with one colour left.
void KeepLargestFinished(Game& g) {
  std::vector<int> counts(static_cast<size_t>(g.game_colorsTotal) + 1, 0);
  for (int ci : g.cids) ++counts[static_cast<size_t>(g.cellsCols[static_cast<size_t>(ci)])];
  int keep = 1;
  for (int c = 2; c <= g.game_colorsTotal; ++c)
    if (counts[static_cast<size_t>(c)] > counts[static_cast<size_t>(keep)]) keep = c;
  std::erase_if(g.cids, [&](int ci) { return g.cellsCols[static_cast<size_t>(ci)] == keep; });
  g.cols.assign(1, keep);
}

// Every cell holds no colour or one of the level's. A board that does not comes from a fault
// elsewhere, and resolving it would index the per-colour lists past their ends.
bool ColorsInLevel(const Game& g) {
  return std::all_of(g.cellsCols.begin(), g.cellsCols.end(),
                     [&](int c) { return c >= 0 && c <= g.game_colorsTotal; });
}

}  // namespace

void Game::CellsColors(int scores) {
  const bool inLevel = ColorsInLevel(*this);
  assert(inLevel && "CellsColors: the board holds a colour outside the level's range");
  if (!inLevel) return;
  const int T = game_colorsTotal;
  int result = CheckGroups();
  engine::Random& random = player().random();
  // The colours that lost or took cells this round: only theirs are searched again. Marked
  // as bytes while the draws run, as a bit costs more to set than a draw takes.
  std::vector<bool> changed(static_cast<size_t>(T) + 1);
  std::vector<char> touched(static_cast<size_t>(T) + 1);
  const bool first = scores == 0;
  bool finished = false;
  IntList draws;
  while (result == GroupsFinished) {
    if (cols.empty()) KeepLargestFinished(*this);
    finished = true;
    std::fill(touched.begin(), touched.end(), 0);
    // Each cell in the order the fill reached it.
    draws.resize(cids.size());
    random.Ranges(0, static_cast<int>(cols.size()), draws);
    for (size_t k = 0; k < cids.size(); ++k) {
      int& cell = cellsCols[static_cast<size_t>(cids[k])];
      touched[static_cast<size_t>(cell)] = 1;
      cell = cols[static_cast<size_t>(draws[k])];
      touched[static_cast<size_t>(cell)] = 1;
    }
    std::copy(touched.begin(), touched.end(), changed.begin());
    int n = static_cast<int>(cids.size());
    if (scores == 0)
      scores = (T - static_cast<int>(cols.size()) - game_colors) * n;
    else
      scores = SaturatingAdd(scores, n);
    result = CheckGroups(changed);
  }

  // The cells that left show a colour they no longer hold, as a colour that left never comes
  // back in the same chain. Each glows once, however many rounds it left in, in the colour it
  // shows until its clip takes it away.
  IntList leaving;
  for (size_t i = 0; i < cellsCols.size(); ++i)
    if (cellsCols[i] > 0 && cellsCols[i] != cells[i]->color) leaving.push_back(static_cast<int>(i));
  if (finished) FeedbackLeaving(leaving, first);
  for (int ci : leaving)
    cells[static_cast<size_t>(ci)]->ActionColor(cellsCols[static_cast<size_t>(ci)]);

  int left = result == GroupsOneColorLeft ? 1 : static_cast<int>(cols.size());
  if (game_colors < T - left) MatchOk(scores, T - left - game_colors);
  if (left == 1) LevelOk();
}

void Game::MatchOk(int scores, int colsCount) {
  SoundPlay(SoundMatch);
  float S = static_cast<float>(scores);
  int steps = game_steps;
  float f1 = steps < scores ? static_cast<float>(steps) / (S * -2) + 1.5f
                            : std::sqrt(S / static_cast<float>(steps));
  game_time = game_time * 0.5f;
  float t = game_time;
  float f2 = t < S ? t / (S * -2) + 1.5f : std::sqrt(S / t);
  // A product that is not a number (0/0 when nothing was counted) scores nothing.
  int points = TruncateToInt((f1 * S) * f2);

  game_scores = points;
  game_scoresTotal = SaturatingAdd(game_scoresTotal, points);
  state_scores = 0;
  game_steps = 0;
  game_time = 0;
  // The one colour left is counted as finished too.
  int extra = game_colors + colsCount + 1 == game_colorsTotal ? 1 : 0;
  game_colors = game_colors + colsCount + extra;
  StateText();
}

}  // namespace quorila
