// What the board gives back: a glow on a leaving colour's cells and a buzz, a wave, the win's
// sound and a longer buzz on a won board, none of it touching the game.
#include <gtest/gtest.h>

#include <algorithm>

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
  int Glowing() {
    engine::Object& fx = *player().Find("Effects");
    int n = 0;
    for (size_t i = 0; i < fx.childCount(); ++i) n += fx.child(i).activeSelf();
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
