#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/input.h"

namespace engine {
namespace {

TEST(InputTest, AHeldFingerReadsStationaryAndAnEndedOneIsGone) {
  Input in;
  in.FeedTouch(TouchPhase::Began, {1, 2});
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  in.EndFrame();
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  in.EndFrame();
  in.FeedTouch(TouchPhase::Ended, {3, 4});
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.GetTouch(0).position, (Vec2{3, 4}));
  in.EndFrame();
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputTest, EventsBetweenTwoFramesAreNotLost) {
  Input in;
  in.FeedTouch(TouchPhase::Began, {0, 0});
  in.FeedTouch(TouchPhase::Moved, {1, 0});
  in.FeedTouch(TouchPhase::Moved, {2, 0});  // merged with the move before
  in.FeedTouch(TouchPhase::Ended, {2, 0});
  std::vector<TouchPhase> seen;
  for (int i = 0; i < 3; ++i) {
    in.BeginFrame();
    seen.push_back(in.GetTouch(0).phase);
    if (i == 1) {
      EXPECT_EQ(in.GetTouch(0).position, (Vec2{2, 0}));
    }
    in.EndFrame();
  }
  EXPECT_EQ(seen,
            (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
}

TEST(InputTest, TheMouseDrivesTouchZero) {
  Input in;
  in.FeedMouseButton(true, {5, 5});
  in.FeedMouseButton(false, {5, 5});  // a quick click between two frames
  in.BeginFrame();
  EXPECT_TRUE(in.GetMouseButtonDown());
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  in.EndFrame();
  in.BeginFrame();
  EXPECT_TRUE(in.GetMouseButtonUp());
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  in.EndFrame();

  in.FeedMouseButton(true, {0, 0});
  in.BeginFrame();
  in.EndFrame();
  in.FeedMouseMove({9, 0});
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_TRUE(in.GetMouseButton());
  in.EndFrame();
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  in.EndFrame();
}

TEST(InputTest, BackKeyCountsForOneFrame) {
  Input in;
  in.FeedBack();
  in.BeginFrame();
  EXPECT_TRUE(in.backPressed());
  in.EndFrame();
  in.BeginFrame();
  EXPECT_FALSE(in.backPressed());
}

TEST(InputTest, KeysArriveOneAFrameAndLastOneFrame) {
  Input in;
  in.FeedKey(Key::Q);
  in.FeedKey(Key::Q);
  in.FeedKey(Key::Return);
  std::vector<std::optional<Key>> seen;
  for (int i = 0; i < 4; ++i) {
    in.BeginFrame();
    seen.push_back(in.keyPressed());
    in.EndFrame();
  }
  EXPECT_EQ(seen, (std::vector<std::optional<Key>>{Key::Q, Key::Q, Key::Return, std::nullopt}));
}

}  // namespace
}  // namespace engine
