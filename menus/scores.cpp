// The best results: up to nine completed levels, best score first, each with the local date of
// the result, the level it was set on and its points. Rebuilt from the saved results on every
// visit.
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/clock.h"
#include "engine/player.h"
#include "game/game.h"
#include "game/palette.h"
#include "game/text.h"

namespace quorila {

namespace {

constexpr int kRows = 9;

// The months as the date of a result names them, in the language in use.
std::array<std::string, 12> MonthNames(const engine::Player& p) {
  // TRANSLATORS: a month as the best results' dates abbreviate it ("05 Mar 2024, 17:09").
  return {TrC(p, "month", "Jan"), TrC(p, "month", "Feb"), TrC(p, "month", "Mar"),
          TrC(p, "month", "Apr"), TrC(p, "month", "May"), TrC(p, "month", "Jun"),
          TrC(p, "month", "Jul"), TrC(p, "month", "Aug"), TrC(p, "month", "Sep"),
          TrC(p, "month", "Oct"), TrC(p, "month", "Nov"), TrC(p, "month", "Dec")};
}

}  // namespace

void Game::MenuScores() {
  engine::Object& items = *MenuItem("mScores/ScoresItems");
  for (size_t i = 0; i < items.childCount(); ++i) player().Destroy(items.child(i));

  const engine::Clock& clock = player().clock();
  const auto nowUtc = static_cast<int64_t>(clock.UtcNow());
  // Local time now, in the clock's whole seconds; every result is shown at the device's current
  // offset, also one saved under another.
  const int64_t localNow = nowUtc + clock.LocalOffsetSeconds();
  const std::array<std::string, 12> months = MonthNames(player());
  // TRANSLATORS: the date and time of a best result, in the order the language writes them:
  // dd the day (two digits), MMM the month's abbreviation, MM its number, yyyy the year, HH the
  // hour (0 to 23), mm the minute, ss the second; everything else is written as it stands, so
  // no word of the pattern may hold one of these.
  const std::string datePattern = Tr(player(), "dd MMM yyyy, HH:mm");

  using Result = std::pair<int, int>;  // score, then time stamp for equal scores
  Result above{0, 0};
  int rows = 0;
  for (int i = 0; i < kRows; ++i) {
    Result kept{0, 0};
    int ka = 0, kb = 0, kc = 0;
    for (size_t a = 0; a < levels.size(); ++a)
      for (size_t b = 0; b < levels[a].size(); ++b)
        for (size_t c = 0; c < levels[a][b].size(); ++c) {
          const IntList& saved = saved_levels[a][b][c];
          Result r{saved[0], saved[1]};
          // Strictly below the row above, so a result equal to a listed one is never repeated.
          if (r > kept && (i == 0 || r < above)) {
            kept = r;
            ka = static_cast<int>(a);
            kb = static_cast<int>(b);
            kc = static_cast<int>(c);
          }
        }
    if (kept.first == 0) break;
    above = kept;
    rows = i + 1;

    const std::string n = std::to_string(i);
    const float step = 0.08f * static_cast<float>(i);

    engine::Object& date = player().Instantiate(*menuTextPrefab, items);
    date.SetName("Date" + n);
    const int64_t when = localNow + (static_cast<int64_t>(kept.second) - nowUtc);
    MenuCreateText(&date, 0.7f, 0.69f - step, 0.04f,
                   engine::FormatDateTime(when, datePattern, months), AlignRight, kKeep);

    engine::Object& level = player().Instantiate(*menuTextPrefab, items);
    level.SetName("Level" + n);
    // TRANSLATORS: the level of a best result: its board's columns and rows, its colour count
    // (2 to 8) and its number.
    const std::string line = Fmt(TrN(player(), "%1$dx%2$d board, %3$d color, %4$d level",
                                     "%1$dx%2$d board, %3$d colors, %4$d level", kb + 2),
                                 packs[ka][0], packs[ka][1], kb + 2, kc + 1);
    MenuCreateText(&level, 0.7f, 0.707f - step, 0.027f, line, AlignTopRight, kDetailGrey);

    engine::Object& points = player().Instantiate(*menuTextPrefab, items);
    points.SetName("Scores" + n);
    MenuCreateText(&points, 0.75f, 0.684f - step, 0.047f, std::to_string(kept.first), AlignLeft,
                   kAccent);
  }

  ScoresStatistics(rows);
  MenuSelect("mScores");
}

void Game::ScoresStatistics(int rows) {
  engine::Object* line = MenuItem("mScores/Statistics");
  if (!line) return;
  int won = 0, all = 0;
  int64_t points = 0;
  for (const auto& pack : saved_levels)
    for (const auto& colors : pack)
      for (const auto& level : colors) {
        ++all;
        if (level[0] > 0) {
          ++won;
          points += level[0];
        }
      }
  // TRANSLATORS: under the best results: levels won of all levels, and the sum of their best
  // scores.
  const std::string text =
      Fmt(Tr(player(), "Levels won: %1$d/%2$d   Points: %3$d"), won, all, points);
  // Where the next row would stand, a little lower, below the list. A full list reaches the foot of
  // the screen, so then the line goes in the narrow gap between the title and the first row.
  if (rows < kRows)
    MenuCreateText(line, 0.5f, 0.675f - 0.08f * static_cast<float>(rows), 0.03f, text, AlignCenter,
                   kMuted);
  else
    MenuCreateText(line, 0.5f, 0.731f, 0.024f, text, AlignMiddle + AlignCenter, kMuted);
}

}  // namespace quorila
