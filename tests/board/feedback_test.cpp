// What the board gives back: a glow on a leaving colour's cells and a buzz, a wave, the win's
// sound and a longer buzz on a won board, none of it touching the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <variant>

#include "board/effects.h"
#include "board/play_fixture.h"
#include "board/turns.h"

namespace quorila::testing {
namespace {

class FeedbackTest : public PlayTest {
 protected:
  void Start(bool vibrates, int colors) {
    auto haptics = std::make_unique<engine::RecordingHaptics>(vibrates);
    haptics_ = haptics.get();
    StartGame({.haptics = std::move(haptics)});
    SkipIntro();
    StartLevel(2, colors, 1);
  }
  // Makes the first turn that finishes a colour.
  void Finish() {
    std::vector<JudgedTurn> turns = JudgeEveryTurn(game());
    auto t = std::find_if(turns.begin(), turns.end(), [](const auto& j) { return j.finishes; });
    ASSERT_NE(t, turns.end());
    Drag(t->cell, t->sector, 20);
    Release(t->cell);
  }
  // The glows the next frame draws, and the places they are drawn at.
  int Glowing(std::set<std::pair<float, float>>* places = nullptr) {
    Frames(1);
    int n = 0;
    for (const engine::DrawCommand& command : player().drawList().commands) {
      const auto* quad = std::get_if<engine::DrawQuad>(&command);
      if (!quad || quad->picture != "hex_glow") continue;
      ++n;
      if (places) places->insert({quad->corners[0].x, quad->corners[0].y});
    }
    return n;
  }
  int WinPlays() {
    int n = 0;
    for (const auto& call : session().plugin()->calls())
      if (call.method == "playSound" && game().soundWinId &&
          std::get<int32_t>(call.args.at(0)) == *game().soundWinId)
        ++n;
    return n;
  }
  engine::RecordingHaptics* haptics_ = nullptr;
};

TEST_F(FeedbackTest, ALeavingColourGlowsAndBuzzesOnce) {
  Start(true, 5);
  const int colors = game().game_colors;
  Finish();
  ASSERT_GT(game().game_colors, colors);
  EXPECT_GT(Glowing(), 0);
  ASSERT_EQ(haptics_->buzzes().size(), 1u);
  // Gone within half a second, by the frame time alone.
  Frames(30);
  EXPECT_EQ(Glowing(), 0);
}

// Colours 1 and 2 finish; their 18 cells take colour 3 and finish it with its two lone cells;
// the 20 then take colour 4, which with 5 stays in several groups. Each of the 20 glows once,
// though 18 of them left twice, and the turn buzzes once.
TEST_F(FeedbackTest, ACellLeavingTwiceInAChainGlowsOnce) {
  auto haptics = std::make_unique<engine::RecordingHaptics>(true);
  haptics_ = haptics.get();
  StartGame({.random = std::make_unique<engine::ScriptedRandom>(), .haptics = std::move(haptics)});
  SkipIntro();
  StartLevel(2, 5, 1);
  PaintRows({"4444444", "5555555", "4444444", "4444444", "3422222", "1113222", "1111111", "4444444",
             "5555555", ".4.4.4."});
  game().game_colors = 0;
  game().CellsColors(0);
  ASSERT_EQ(game().game_colors, 3);
  ASSERT_EQ(game().state, StatePlay);
  std::set<std::pair<float, float>> places;
  EXPECT_EQ(Glowing(&places), 20);
  EXPECT_EQ(places.size(), 20u);
  EXPECT_EQ(haptics_->buzzes().size(), 1u);
}

TEST_F(FeedbackTest, AWinPlaysItsSoundAndBuzzesOnlyWhereWanted) {
  Start(true, 2);
  Finish();
  ASSERT_EQ(game().activeMenu, "mLevelComplete");
  EXPECT_EQ(WinPlays(), 1);
  EXPECT_GT(Glowing(), 0);
  ASSERT_FALSE(haptics_->buzzes().empty());
  EXPECT_GT(haptics_->buzzes().back().ms, haptics_->buzzes().front().ms);
  // The win's sound is loaded when first wanted, after the two effects of the start-up.
  const auto& calls = session().plugin()->calls();
  EXPECT_EQ(std::get<std::string>(calls[0].args[0]), "Resources/Sounds/Rotate.wav");
  EXPECT_EQ(std::get<std::string>(calls[1].args[0]), "Resources/Sounds/Match.wav");

  // Silent with the sound off; no buzz with vibration off, nor where nothing can vibrate.
  for (bool vibrates : {true, false}) {
    Start(vibrates, 2);
    game().MenuSound(0);
    if (vibrates) game().MenuVibration(0);
    const size_t buzzes = haptics_->buzzes().size();
    Finish();
    ASSERT_EQ(game().activeMenu, "mLevelComplete");
    EXPECT_EQ(WinPlays(), 0);
    EXPECT_EQ(haptics_->buzzes().size(), buzzes);
  }
}

}  // namespace
}  // namespace quorila::testing
