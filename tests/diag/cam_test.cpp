/*
 * Plays the game with its frame-rate readout switched on and checks the numbers it settles on, how
 * and where its text is drawn, and that the game runs without it. StartGame comes before
 * Overlay(), which looks the object up afresh on each call.
 */
#include <gtest/gtest.h>

#include "diag/cam.h"
#include "fixture.h"

namespace quorila::testing {
namespace {

class FrameRateTest : public GameTest {
 protected:
  cam& Overlay() { return *player().Find("FrameRate")->Get<cam>(); }
};

TEST_F(FrameRateTest, SettlesOnTheTrueRate) {
  StartGame({.fps = true});
  std::vector<int> readings;
  for (int i = 0; i < 45; ++i) {
    Frames(1);
    readings.push_back(Overlay().fps);
  }
  // The readings fit a dt that starts at 0 and moves a tenth of the way to each frame's time:
  // 1/600 s truncates to 599, and 0.19/60 s to 315.
  EXPECT_EQ(readings[0], 599);
  EXPECT_EQ(readings[1], 315);
  for (int i = 39; i < 45; ++i) EXPECT_EQ(readings[i], 60) << i;
  Frames(1, 0.5f);
  // 0.9 × 1/60 + 0.1 × 0.5 is 0.065 s.
  EXPECT_NEAR(Overlay().dt, 0.065f, 0.001f);
  EXPECT_NEAR(Overlay().fps, 15, 1);
}

TEST_F(FrameRateTest, ZeroFrameTimeReadsZeroRatherThanOverflowing) {
  StartGame({.fps = true});
  Frames(3, 0.0f);
  EXPECT_EQ(Overlay().dt, 0);
  EXPECT_EQ(Overlay().fps, 0);
}

TEST_F(FrameRateTest, DrawsCentredInABandAcrossTheTop) {
  StartGame({.fps = true});
  Frames(1);
  engine::DrawList list = player().BuildDrawList();
  const auto* text = std::get_if<engine::DrawText>(&list.commands.back());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->size, 60);
  EXPECT_EQ(text->color, (engine::Color{1, 0, 0, 1}));
  // The overlay's band is the top 200 pixels: its box starts 200 pixels below the top edge.
  EXPECT_EQ(text->origin.y, 1920 - 200);
  ASSERT_FALSE(text->glyphs.empty());
  float left = text->glyphs.front().x, right = text->glyphs.back().x;
  EXPECT_NEAR((left + right) / 2, 540, 60);
}

TEST_F(FrameRateTest, TheGameRunsTheSameWithoutIt) {
  StartGame();
  EXPECT_EQ(player().Find("FrameRate"), nullptr);
  SkipIntro();
}

}  // namespace
}  // namespace quorila::testing
