/*
 * Pins how Input turns raw events into the state a game reads once a frame. Events are fed between
 * frames; BeginFrame takes up what is due, the getters are read, and EndFrame closes the frame so
 * that a key or tap does not leak into the next one. Touches and keys wait in order and are handed
 * out frame by frame, while a held d-pad button repeats by the time given to BeginFrame. Read and
 * Count run a number of such frames and tell how many of them had a key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "engine/input.h"

namespace engine {
namespace {

// A frame that is fed nothing still reports the finger, as Stationary. The Ended frame still
// counts it as a touch, so the game can read where it lifted, here (3, 4); the count drops to 0
// one frame later.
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

// Four events come before the first frame and are spread over three, because the two moves become
// one.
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
    // The merged move keeps the latest place, x = 2, not the 1 of the first move.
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

  // Now the button stays down: the move gives one Moved frame, and the frame after it, fed
  // nothing, falls back to Stationary.
  in.FeedMouseButton(true, {0, 0});
  in.BeginFrame();
  in.EndFrame();
  in.FeedMouseMove({9, 0});
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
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

// Equal keys are not merged as moves are: two presses of Q are read in two frames. The fourth
// frame finds nothing left and reads nullopt.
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

TEST(InputTest, ATapTakesOneFrameOfItsOwnAfterWhatWasFedBefore) {
  Input in;
  in.FeedTouch(TouchPhase::Began, {1, 1});
  // The tap gets no Began of its own. Its single frame reads as Ended at (5, 6) with tapped() set,
  // and it has to wait for the second frame because the Began fed before it takes the first.
  in.FeedTap({5, 6});
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_FALSE(in.tapped());
  in.EndFrame();
  in.BeginFrame();
  EXPECT_TRUE(in.tapped());
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.GetTouch(0).position, (Vec2{5, 6}));
  in.EndFrame();
  in.BeginFrame();
  EXPECT_FALSE(in.tapped());
  EXPECT_EQ(in.touchCount(), 0);
}

// The keys read in each of `frames` frames of `dt` seconds, after `feed` has run before the first.
std::vector<std::optional<Key>> Read(Input& in, int frames, float dt = 1.0f / 60) {
  // Holds one entry per frame, nullopt where no key came, so an index in the result is a frame
  // number.
  std::vector<std::optional<Key>> seen;
  for (int i = 0; i < frames; ++i) {
    in.BeginFrame(dt);
    seen.push_back(in.keyPressed());
    in.EndFrame();
  }
  return seen;
}

// Counts the frames that had a key, whichever key it was.
long Count(const std::vector<std::optional<Key>>& seen) {
  return std::count_if(seen.begin(), seen.end(), [](auto k) { return k.has_value(); });
}

// The system repeats a held key; only the keys that walk take its repeats.
TEST(InputTest, HeldArrowsAndTabWalkOnWhileTheKeysThatActDoSoOnce) {
  for (Key key : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Tab, Key::BackTab, Key::Return,
                  Key::Space, Key::Q, Key::E}) {
    Input in;
    in.FeedKeyDown(key, false);
    // One press and three repeats are fed, so a key that walks is read 1 + 3 = 4 times and one
    // that acts only once. Six frames leave room for all four, as they arrive one a frame.
    for (int i = 0; i < 3; ++i) in.FeedKeyDown(key, true);
    const bool walks = key != Key::Return && key != Key::Space && key != Key::Q && key != Key::E;
    EXPECT_EQ(Count(Read(in, 6)), walks ? 4 : 1) << static_cast<int>(key);
  }
  Input in;
  // The argument marks the press as a repeat, which back ignores.
  in.FeedBack(true);
  in.BeginFrame();
  EXPECT_FALSE(in.backPressed()) << "a held back key goes back once";
}

// A button gives a key, or back, or neither, as Start does; both getters are checked for each so
// that no button does two things.
TEST(InputTest, APadPlaysAsTheKeysDo) {
  struct Case {
    PadButton button;
    std::optional<Key> key;
    bool back;
  };
  const Case cases[] = {
      {PadButton::DpadLeft, Key::Left, false},  {PadButton::DpadRight, Key::Right, false},
      {PadButton::DpadUp, Key::Up, false},      {PadButton::DpadDown, Key::Down, false},
      {PadButton::LeftShoulder, Key::Q, false}, {PadButton::RightShoulder, Key::E, false},
      {PadButton::A, Key::Return, false},       {PadButton::B, std::nullopt, true},
      {PadButton::Y, Key::Undo, false},         {PadButton::X, Key::Hint, false},
      {PadButton::Start, std::nullopt, false},
  };
  for (const Case& c : cases) {
    Input in;
    in.FeedPadButton(0, c.button, true);
    in.FeedPadButton(0, c.button, true);  // still held: no new press
    in.BeginFrame(1.0f / 60);
    EXPECT_EQ(in.keyPressed(), c.key) << static_cast<int>(c.button);
    EXPECT_EQ(in.backPressed(), c.back) << static_cast<int>(c.button);
    in.EndFrame();
    const bool dpad =
        c.key == Key::Left || c.key == Key::Right || c.key == Key::Up || c.key == Key::Down;
    // The press was read in frame 0 above, so these are frames 1 to 60 and hold the repeats alone:
    // 24, 30, 36, 42, 48, 54 and 60, seven in all.
    EXPECT_EQ(Count(Read(in, 60)), dpad ? 7 : 0) << "only the d-pad walks";
  }
}

// The first step at once, the second 0.4 s later, then one every 0.1 s, in frame time; one step a
// frame at most, and a late frame does not make up the steps it missed.
TEST(InputTest, AHeldDpadWalksOnInFrameTime) {
  Input in;
  in.FeedPadButton(3, PadButton::DpadDown, true);
  std::vector<int> steps;
  std::vector<std::optional<Key>> seen = Read(in, 60);
  for (size_t i = 0; i < seen.size(); ++i)
    if (seen[i]) {
      EXPECT_EQ(*seen[i], Key::Down);
      steps.push_back(static_cast<int>(i));
    }
  // At 60 frames a second 0.4 s is 24 frames and 0.1 s is 6.
  EXPECT_EQ(steps, (std::vector<int>{0, 24, 30, 36, 42, 48, 54}));

  Input late;
  late.FeedPadButton(0, PadButton::DpadUp, true);
  EXPECT_EQ(Count(Read(late, 1)), 1);
  // 0.39 s falls short of the 0.4 s wait. The 2 s frame then gives one step and the wait starts
  // afresh from it: 0.09 s is too short, and 0.01 s more completes the 0.1 s.
  EXPECT_EQ(Count(Read(late, 1, 0.39f)), 0);
  EXPECT_EQ(Count(Read(late, 1, 2.0f)), 1) << "no steps made up";
  EXPECT_EQ(Count(Read(late, 1, 0.09f)), 0);
  EXPECT_EQ(Count(Read(late, 1, 0.01f)), 1);
}

// Letting go, the pad pulled out, the window losing the focus (which keeps the letting go back)
// or another d-pad button each end the walk; the pad's state read whole works as its changes.
TEST(InputTest, AWalkStopsWhenItsButtonIsLetGo) {
  const std::function<void(Input&)> stops[] = {
      [](Input& in) { in.FeedPadButton(1, PadButton::DpadLeft, false); },
      [](Input& in) { in.FeedPadGone(1); },
      [](Input& in) { in.FeedFocusLost(); },
      [](Input& in) { in.FeedPadButtons(1, 0); },
  };
  for (const auto& stop : stops) {
    Input in;
    // The whole state is a bit mask, with bit n for the button of value n; the mask 0 in the last
    // stop means that all are up.
    in.FeedPadButtons(1, 1u << static_cast<int>(PadButton::DpadLeft));
    // The steps of frames 0 and 24; the next would come in frame 30, just after these.
    EXPECT_EQ(Count(Read(in, 30)), 2);
    stop(in);
    EXPECT_EQ(Count(Read(in, 60)), 0);
  }
  Input other;
  other.FeedPadButton(0, PadButton::DpadLeft, true);
  other.FeedPadButton(1, PadButton::DpadLeft, false);  // another pad's letting go
  EXPECT_EQ(Count(Read(other, 30)), 2);
}

TEST(InputTest, TheGameFollowsTheFirstFingerUntilItLifts) {
  Input in;
  in.FeedFinger(7, TouchPhase::Began, {1, 1});
  in.FeedFinger(8, TouchPhase::Began, {9, 9});
  in.FeedFinger(8, TouchPhase::Moved, {9, 8});
  in.FeedFinger(7, TouchPhase::Moved, {2, 1});
  in.FeedFinger(8, TouchPhase::Ended, {9, 8});
  in.FeedFinger(7, TouchPhase::Ended, {3, 1});
  std::vector<std::pair<TouchPhase, Vec2>> seen;
  // One frame more than the three expected touches, so an event of finger 8 that slipped through
  // would show up as an extra entry.
  for (int i = 0; i < 4; ++i) {
    in.BeginFrame();
    if (in.touchCount()) seen.emplace_back(in.GetTouch(0).phase, in.GetTouch(0).position);
    in.EndFrame();
  }
  EXPECT_EQ(seen, (std::vector<std::pair<TouchPhase, Vec2>>{{TouchPhase::Began, {1, 1}},
                                                            {TouchPhase::Moved, {2, 1}},
                                                            {TouchPhase::Ended, {3, 1}}}));
  in.FeedFinger(8, TouchPhase::Began, {4, 4});  // once the first has lifted, a new one leads
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).position, (Vec2{4, 4}));
}

}  // namespace
}  // namespace engine
