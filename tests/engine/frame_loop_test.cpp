#include "engine/frame_loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/widgets.h"
#include "engine_fixture.h"

namespace engine {
namespace {

// A measured gap is capped and never negative; a given frame time is the game's as it stands.
TEST(FrameLoopTest, MeasuredFramesAreCappedAndGivenOnesAreNot) {
  auto player = testing::MakeBarePlayer();
  player->Start();
  FrameLoop loop(*player);
  struct Case {
    float dt;
    FrameTime kind;
    float taken;
  };
  const Case cases[] = {
      {0.016f, FrameTime::Measured, 0.016f},
      {3.0f, FrameTime::Measured, kLongestFrame},
      {-1.0f, FrameTime::Measured, 0},
      {std::numeric_limits<float>::quiet_NaN(), FrameTime::Measured, 0},
      {std::numeric_limits<float>::infinity(), FrameTime::Measured, 0},
      {3.0f, FrameTime::Given, 3.0f},
  };
  for (const Case& c : cases) {
    loop.Frame(c.dt, c.kind);
    EXPECT_EQ(player->deltaTime(), c.taken) << c.dt;
  }
}

// A list is presented when it changed or when what is on show was lost, else not at all.
TEST(FrameLoopTest, PresentsOnlyWhatChangedOrWasLost) {
  auto player = testing::MakeBarePlayer(100, 100);
  Object& box = player->CreateObject("Box");
  box.SetRectTransform(RectTransform{});
  box.SetSize({10, 10});
  box.Add<Image>().picture = "pixel";
  player->Start();
  FrameLoop loop(*player);

  loop.Frame(0.016f, FrameTime::Given);
  ASSERT_NE(loop.ToPresent(), nullptr) << "the first frame";
  loop.Frame(0.016f, FrameTime::Given);
  EXPECT_EQ(loop.ToPresent(), nullptr) << "nothing moved";
  box.Get<Image>()->color = Color{1, 0, 0, 1};
  loop.Frame(0.016f, FrameTime::Given);
  const DrawList* moved = loop.ToPresent();
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(*moved, player->BuildDrawList());
  loop.Invalidate();
  EXPECT_NE(loop.ToPresent(), nullptr) << "the window was exposed";
  EXPECT_EQ(loop.ToPresent(), nullptr);
}

}  // namespace
}  // namespace engine
