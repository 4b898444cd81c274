// Input as the game reads it: touch 0 with its phase, the primary mouse button, the back key and
// the few keys the game plays by.
// A backend feeds events between frames; the player turns them into one consistent state per
// frame (a held finger that did not move reads as Stationary).
#pragma once

#include <deque>
#include <optional>

#include "engine/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys the game reads. A backend maps its keyboard and its gamepads onto these, so the game
// never learns which device a press came from. BackTab is Tab with Shift. Undo takes back the
// last turn and Hint shows one; each backend says which keys and buttons mean them.
enum class Key { Left, Right, Up, Down, Tab, BackTab, Return, Space, Q, E, Undo, Hint };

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
  // Where the mouse rests over the window with its button up: none once it has left the window
  // or a finger has touched, until it moves again (a touch screen alone never hovers).
  std::optional<Vec2> hoverPosition() const {
    return mouseInside_ && !mouseHeld_ ? std::optional<Vec2>(mouse_) : std::nullopt;
  }
  bool backPressed() const { return back_; }
  // The key pressed this frame, if any.
  std::optional<Key> keyPressed() const { return key_; }
  // This frame's touch 0 is a whole tap: it went down and lifted at its position within the
  // frame, so it reads as Ended with no Began before it (the UI presses what lies there).
  bool tapped() const { return tapped_; }

  // --- what a backend feeds between frames; applies to the next frame ---
  void FeedTouch(TouchPhase phase, Vec2 position);
  // A tap at `position` that takes one frame's touch change, as a touch does.
  void FeedTap(Vec2 position);
  void FeedMouseButton(bool down, Vec2 position);
  void FeedMouseMove(Vec2 position);
  void FeedMouseLeave() { pendingInside_ = false; }
  void FeedBack() { backPending_ = true; }
  void FeedKey(Key key) { pendingKeys_.push_back(key); }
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
  bool mouseInside_ = false, pendingInside_ = false;
  bool back_ = false, backPending_ = false;
  // Like the button changes, one key a frame: two quick presses are two steps of the cursor.
  std::deque<Key> pendingKeys_;
  std::optional<Key> key_;
  bool mouseDrivesTouch_ = true;
};

}  // namespace engine
