// The level catalogue: nine packs of board sizes and, per pack and colour count, the generator
// parameters of each level. Rows per pack depend on the screen's shape, chosen once here.
#include <array>

#include "game/game.h"

namespace quorila {

namespace {

constexpr int kPackCount = 9;

// Rows of packs 1..9 for each band of screen shapes; the last row is for shapes above 0.77.
constexpr std::array<std::array<int, kPackCount>, 9> kRows{{
    {10, 14, 17, 21, 24, 28, 31, 35, 39},
    {9, 13, 16, 20, 23, 26, 30, 33, 36},
    {9, 12, 15, 18, 22, 25, 28, 31, 34},
    {8, 11, 14, 17, 20, 23, 26, 29, 32},
    {7, 10, 12, 15, 17, 20, 23, 25, 28},
    {7, 9, 11, 14, 16, 18, 21, 23, 26},
    {6, 8, 10, 12, 14, 16, 18, 20, 23},
    {5, 7, 9, 11, 13, 15, 17, 19, 21},
    {4, 6, 7, 9, 10, 12, 13, 15, 16},
}};

int BandOf(float ratio) {
  // Single-precision thresholds, except the last, which is compared in double precision: a
  // 1080 x 2400 screen's ratio equals 0.45f exactly and belongs to the band that ends there.
  constexpr std::array<float, 7> kUpTo{0.43f, 0.45f, 0.48f, 0.5f, 0.57f, 0.63f, 0.7f};
  for (int band = 0; band < 7; ++band)
    if (ratio <= kUpTo[band]) return band;
  if (static_cast<double>(ratio) <= 0.77) return 7;
  return 8;
}

// Cluster sizes [min, max] per colour count (2..8) and level; {0, 0} marks no such level.
using SizeTable = std::array<std::array<std::array<int, 2>, 4>, 7>;

constexpr SizeTable kPack1{{
    {{{15, 20}, {1, 1}, {0, 0}, {0, 0}}},
    {{{10, 15}, {4, 8}, {1, 2}, {0, 0}}},
    {{{8, 15}, {5, 7}, {2, 4}, {1, 2}}},
    {{{6, 15}, {4, 6}, {2, 4}, {1, 2}}},
    {{{5, 10}, {3, 6}, {2, 3}, {1, 2}}},
    {{{4, 10}, {2, 4}, {1, 2}, {1, 1}}},
    {{{4, 10}, {2, 4}, {1, 2}, {1, 1}}},
}};

constexpr SizeTable kPack2{{
    {{{30, 45}, {8, 12}, {1, 2}, {0, 0}}},
    {{{22, 35}, {7, 9}, {2, 4}, {1, 2}}},
    {{{16, 25}, {6, 8}, {2, 4}, {1, 2}}},
    {{{12, 18}, {6, 8}, {2, 4}, {1, 2}}},
    {{{10, 15}, {6, 8}, {2, 4}, {1, 2}}},
    {{{9, 14}, {5, 8}, {2, 4}, {1, 2}}},
    {{{8, 12}, {5, 7}, {2, 4}, {1, 1}}},
}};

// Packs 3 to 9; pack 3 differs only in two colours, level 1 (see LevelsCreate).
constexpr SizeTable kPack3To9{{
    {{{25, 35}, {10, 15}, {1, 2}, {0, 0}}},
    {{{25, 35}, {15, 20}, {3, 7}, {2, 3}}},
    {{{20, 30}, {10, 15}, {3, 6}, {1, 2}}},
    {{{18, 25}, {9, 13}, {3, 5}, {1, 2}}},
    {{{15, 22}, {8, 12}, {3, 5}, {1, 2}}},
    {{{13, 20}, {7, 10}, {3, 5}, {1, 2}}},
    {{{11, 17}, {6, 9}, {2, 4}, {1, 1}}},
}};

// The spread of shares depends only on a level's place among its colour count's levels.
int FillOf(int levelCount, int levelIndex) {
  static constexpr std::array<int, 4> kFour{50, 25, 10, 0};
  static constexpr std::array<int, 3> kThree{50, 25, 0};
  static constexpr std::array<int, 2> kTwo{50, 0};
  switch (levelCount) {
    case 4:
      return kFour[levelIndex];
    case 3:
      return kThree[levelIndex];
    default:
      return kTwo[levelIndex];
  }
}

}  // namespace

void Game::LevelsCreate() {
  const auto& rows = kRows[BandOf(scrRatio)];
  for (int pack = 1; pack <= kPackCount; ++pack) AddPack(pack, 2 * pack + 3, rows[pack - 1]);

  for (int pack = 1; pack <= kPackCount; ++pack) {
    const SizeTable& table = pack == 1 ? kPack1 : pack == 2 ? kPack2 : kPack3To9;
    for (int cols = 2; cols <= 8; ++cols) {
      const auto& sizes = table[cols - 2];
      int count = 0;
      while (count < 4 && sizes[count][1] > 0) ++count;
      for (int level = 1; level <= count; ++level) {
        auto [min, max] = sizes[level - 1];
        if (pack == 3 && cols == 2 && level == 1) {
          min = 30;
          max = 45;
        }
        AddLevel(pack, cols, level, FillOf(count, level - 1), min, max);
      }
    }
  }
}

void Game::AddPack(int pack, int width, int height) {
  while (static_cast<int>(packs.size()) <= pack - 1) packs.emplace_back();
  // Assigned whole: one allocation for an entry, not one for each value pushed.
  packs[pack - 1].assign({width, height});
}

void Game::AddLevel(int pack, int cols, int level, int fill, int min, int max) {
  while (static_cast<int>(levels.size()) <= pack - 1) levels.emplace_back();
  IntList3& byColors = levels[pack - 1];
  while (static_cast<int>(byColors.size()) <= cols - 2) byColors.emplace_back();
  IntList2& byLevel = byColors[cols - 2];
  while (static_cast<int>(byLevel.size()) <= level - 1) byLevel.emplace_back();
  byLevel[level - 1].assign({fill, min, max + 1});
}

void Game::SetLevel() {
  const IntList& entry = levels[game_pack - 1][game_colorsTotal - 2][game_level - 1];
  genFill = entry[0];
  genMin = entry[1];
  genMax = entry[2];
}

}  // namespace quorila
