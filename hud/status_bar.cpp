// The status bar's content: the counters as text, the total counting up towards its true value,
// and the latest score flashing from white to orange beside it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/clock.h"
#include "engine/player.h"
#include "game/game.h"
#include "game/palette.h"
#include "game/sayings.h"
#include "game/text.h"
#include "game/truncate.h"

namespace quorila {

void Game::StateText() {
  if (!txtScoresTotal) return;  // no board has been laid out yet
  if (game_scoresTotal == 0) Say(txtScoresTotal->object(), 0, Values(0));
  if (game_scores > 0)
    Say(txtScores->object(), 0, Values(game_scores));
  else
    txtScores->text = "";
  const size_t levelCount =
      levels[static_cast<size_t>(game_pack - 1)][static_cast<size_t>(game_colorsTotal - 2)].size();
  Say(txtLevel->object(), 0, Values(game_level, levelCount));
  Say(txtColors->object(), 0, Values(game_colors, game_colorsTotal));
  Say(txtSteps->object(), 0, Values(game_steps, game_stepsTotal));
  StateTime();
}

void Game::StateTime() {
  if (!txtTime) return;
  // Whole hours keep counting past a day: a clock that wrapped to 0:05 after 24 hours of play
  // would tell the player less than nothing.
  int64_t s = 0;
  if (std::isfinite(game_timeTotal) && game_timeTotal > 0)
    s = static_cast<int64_t>(std::min(game_timeTotal, 1e15f));
  if (s == state_timeShown) return;
  state_timeShown = s;
  int64_t hours = s / 3600, minutes = (s / 60) % 60, seconds = s % 60;
  // The scene's two ways: minutes and seconds, then with the hours before them.
  if (hours < 1)
    Say(txtTime->object(), 0,
        Values(engine::FormatNumber(minutes, 1), engine::FormatNumber(seconds, 2)));
  else
    Say(txtTime->object(), 1,
        Values(engine::FormatNumber(hours, 1), engine::FormatNumber(minutes, 2),
               engine::FormatNumber(seconds, 2)));
}

void Game::StateScores(bool now) {
  if (!txtScoresTotal) return;
  const float dt = player().deltaTime();
  const auto total = static_cast<float>(game_scoresTotal);
  if (state_scoresTotal < total) {
    float v = state_scoresTotal + dt * 100;
    if (v > total || now) v = total;
    state_scoresTotal = v;
    Say(txtScoresTotal->object(), 0, Values(TruncateToInt(v)));

    // The total may have grown wider: keep the latest score just to its right, with the two
    // texts' baselines level although their font sizes differ.
    const engine::Label& T = *txtScoresTotal;
    engine::Label& S = *txtScores;
    const auto fT = static_cast<float>(T.fontSize);
    const auto fS = static_cast<float>(S.fontSize);
    const engine::Vec2 at = T.object().ScreenPosition();
    float x = at.x + T.preferredWidth() + 0.3f * fS;
    float y = at.y + fT - (T.preferredHeight() - fT) - fS + (S.preferredHeight() - fS);
    S.object().SetScreenPosition({x, y});
    const engine::Rect bar = StatePos(0, 0, 1, 1);
    S.object().SetSize({bar.width, bar.height});
  }

  const auto latest = static_cast<float>(game_scores);
  if (state_scores != latest) {
    if (state_scores >= 0) state_scores = -1;
    state_scores = state_scores + dt * 4;
    float p;
    if (state_scores >= 0 || now) {
      state_scores = latest;
      p = 1;
    } else {
      p = state_scores + 1;
    }
    p = std::clamp(p, 0.0f, 1.0f);
    // From the colour of text to the accent as p goes from 0 to 1.
    auto mix = [p](float from, float to) { return from + (to - from) * p; };
    txtScores->color = {mix(kText.r, kAccent.r), mix(kText.g, kAccent.g), mix(kText.b, kAccent.b),
                        1};
  }
}

}  // namespace quorila
