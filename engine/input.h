// Input as the game reads it: touch 0 with its phase, the primary mouse button, the back key and
// the few keys the game plays by.
// A backend feeds the raw facts between frames (a key went down, with the system's repeat flag; a
// pad's button; a finger's phase) and the player turns them into one consistent state per frame
// (a held finger that did not move reads as Stationary). What a fact means for play is decided
// here, once for every backend: which keys walk on when held, what a pad's buttons do, how a
// held d-pad repeats, which finger the game follows.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>

#include "engine/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys the game reads. A backend maps its keyboard and its gamepads onto these, so the game
// never learns which device a press came from. BackTab is Tab with Shift. Undo takes back the
// last turn and Hint shows one; each backend says which keys and buttons mean them.
enum class Key { Left, Right, Up, Down, Tab, BackTab, Return, Space, Q, E, Undo, Hint };

// A gamepad's buttons, numbered as the browsers' standard mapping numbers them, so that the page
// hands its pads' indices on as they are and the desktop maps its controllers onto the same.
enum class PadButton {
  A = 0,
  B = 1,
  X = 2,
  Y = 3,
  LeftShoulder = 4,
  RightShoulder = 5,
  LeftTrigger = 6,
  RightTrigger = 7,
  Back = 8,
  Start = 9,
  LeftStick = 10,
  RightStick = 11,
  DpadUp = 12,
  DpadDown = 13,
  DpadLeft = 14,
  DpadRight = 15,
  Guide = 16,
};
constexpr int kPadButtons = 17;

// A held d-pad walks on as a held arrow key does: the first step at once, the next after a pause
// long enough for a single press, then steadily, counted in frame time. The keyboard's repeat is
// the system's; a gamepad has none of its own.
constexpr float kPadRepeatDelay = 0.4f, kPadRepeatInterval = 0.1f;

struct Touch {
  Vec2 position;  // screen pixels, origin bottom-left
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // --- what the game reads during a frame ---
  int touchCount() const { return touch_ ? 1 : 0; }
  Touch GetTouch(int) const { return *touch_; }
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
  // One finger of many: the game follows the first one down until it lifts, and the others
  // are not fed on.
  void FeedFinger(int64_t id, TouchPhase phase, Vec2 position);
  // The back key (Escape, a phone's back button); a repeat of a held one does nothing.
  void FeedBack(bool repeat = false) {
    if (!repeat) backPending_ = true;
  }
  // A press of a key, as a script or a test makes it.
  void FeedKey(Key key) { pendingKeys_.push_back(key); }
  // A key went down, `repeat` when it is the system's repeat of a held key: a held arrow or Tab
  // walks on, every other key acts once a press.
  void FeedKeyDown(Key key, bool repeat);
  // A pad's button went down or up. The d-pad plays the arrows, the shoulders Q and E, A is
  // Enter, B the back key, Y undo and X a hint; the other buttons do nothing. A button reported
  // down again while it is held is no new press.
  void FeedPadButton(int pad, PadButton button, bool down);
  // How every button of a pad stands now (bit n for PadButton n), for a backend that reads its
  // pads' state rather than hearing of changes.
  void FeedPadButtons(int pad, uint32_t held);
  // The pad was pulled out: what it held is let go.
  void FeedPadGone(int pad);
  // The window lost the focus, which keeps the letting go of a pad's buttons from it.
  void FeedFocusLost();

  // --- called by the player around each frame of `dt` seconds ---
  void BeginFrame(float dt = 0);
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
  std::optional<int64_t> finger_;  // the finger followed
  std::map<int, uint32_t> padsHeld_;
  // The d-pad button held now, on which pad, and when its next step is due.
  struct Walk {
    int pad;
    PadButton button;
    Key key;
    bool begun = false;  // its first step was read in a frame
    double held = 0, next = kPadRepeatDelay;
  };
  std::optional<Walk> walk_;
};

}  // namespace engine
