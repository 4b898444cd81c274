// Input as the game reads it: touch 0 with its phase, the primary mouse button, the back key.
// A backend feeds events between frames; the player turns them into one consistent state per
// frame (a held finger that did not move reads as Stationary).
#pragma once

#include <deque>
#include <optional>

#include "engine/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  Vec2 position;  // screen pixels, origin bottom-left
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // --- what the game reads during a frame ---
  int touchCount() const { return touch_ ? 1 : 0; }
  Touch GetTouch(int) const { return *touch_; }
  bool GetMouseButton() const { return mouseHeld_; }
  bool GetMouseButtonDown() const { return mouseDown_; }
  bool GetMouseButtonUp() const { return mouseUp_; }
  Vec2 mousePosition() const { return mouse_; }
  bool backPressed() const { return back_; }
  // This frame's touch 0 is a whole tap: it went down and lifted at its position within the
  // frame, so it reads as Ended with no Began before it (the UI presses what lies there).
  bool tapped() const { return tapped_; }

  // --- what a backend feeds between frames; applies to the next frame ---
  void FeedTouch(TouchPhase phase, Vec2 position);
  // A tap at `position` that takes one frame's touch change, as a touch does.
  void FeedTap(Vec2 position);
  void FeedMouseButton(bool down, Vec2 position);
  void FeedMouseMove(Vec2 position);
  void FeedBack() { backPending_ = true; }
  // When on, the primary mouse button also drives touch 0 (desktop and headless both use it),
  // unless a real touch is being fed.
  void SetMouseDrivesTouch(bool on) { mouseDrivesTouch_ = on; }

  // --- called by the player around each frame ---
  void BeginFrame();
  void EndFrame();

 private:
  // Fed events wait in order; each frame takes one button change and one touch change, so a
  // press and release that both arrive between two frames still read as two frames. Moves in a
  // row are merged into the latest.
  struct PendingTouch {
    Touch touch;
    bool tap = false;
  };
  std::deque<PendingTouch> pendingTouches_;
  std::deque<std::pair<bool, Vec2>> pendingButtons_;
  std::optional<Touch> touch_;
  bool tapped_ = false;
  bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
  Vec2 mouse_, pendingMouse_;
  bool back_ = false, backPending_ = false;
  bool mouseDrivesTouch_ = true;
};

}  // namespace engine
