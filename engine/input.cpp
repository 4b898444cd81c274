/*
 * Queues what backends feed and turns it into one state per frame. Fingers, keys and pad buttons
 * are first reduced to FeedTouch, FeedKey or FeedBack; BeginFrame then takes at most one key, one
 * button change and one touch change from the queues, leaving the rest for later frames. A held
 * d-pad lives in walk_, from which BeginFrame queues further key steps. EndFrame clears the key,
 * back and mouse edges.
 */
#include "engine/input.h"

namespace engine {

void Input::FeedTouch(TouchPhase phase, Vec2 position) {
  // Only a move right after a move is merged, so the positions of Began, Ended and taps are kept.
  if (phase == TouchPhase::Moved && !pendingTouches_.empty() && !pendingTouches_.back().tap &&
      pendingTouches_.back().touch.phase == TouchPhase::Moved)
    pendingTouches_.back().touch.position = position;
  else
    pendingTouches_.push_back({Touch{position, phase}, false});
  pendingInside_ = false;
}

void Input::FeedTap(Vec2 position) {
  pendingTouches_.push_back({Touch{position, TouchPhase::Ended}, true});
  pendingInside_ = false;
}

void Input::FeedMouseButton(bool down, Vec2 position) {
  pendingButtons_.emplace_back(down, position);
  pendingMouse_ = position;
  pendingInside_ = true;
}

void Input::FeedMouseMove(Vec2 position) {
  pendingMouse_ = position;
  pendingInside_ = true;
}

namespace {

// Counting frame times of 1/60 s up to the pause must not fall a rounding short of it.
constexpr double kTimeSlack = 1e-6;

bool Walks(Key key) {
  return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down ||
         key == Key::Tab || key == Key::BackTab;
}

std::optional<Key> PadKey(PadButton button) {
  switch (button) {
    case PadButton::DpadLeft:
      return Key::Left;
    case PadButton::DpadRight:
      return Key::Right;
    case PadButton::DpadUp:
      return Key::Up;
    case PadButton::DpadDown:
      return Key::Down;
    case PadButton::LeftShoulder:
      return Key::Q;
    case PadButton::RightShoulder:
      return Key::E;
    case PadButton::A:
      return Key::Return;
    case PadButton::Y:
      return Key::Undo;
    case PadButton::X:
      return Key::Hint;
    default:
      return std::nullopt;
  }
}

}  // namespace

void Input::FeedFinger(int64_t id, TouchPhase phase, Vec2 position) {
  if (phase == TouchPhase::Began && !finger_) finger_ = id;
  // With no finger followed, an empty finger_ differs from any id, so moves and lifts of the
  // others are dropped. After the followed finger lifts, only a new Began picks the next.
  if (finger_ != id) return;
  FeedTouch(phase, position);
  if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) finger_.reset();
}

void Input::FeedKeyDown(Key key, bool repeat) {
  if (!repeat || Walks(key)) FeedKey(key);
}

void Input::FeedPadButton(int pad, PadButton button, bool down) {
  const int index = static_cast<int>(button);
  if (index < 0 || index >= kPadButtons) return;
  uint32_t& held = padsHeld_[pad];
  const uint32_t bit = 1u << index;
  if (((held & bit) != 0) == down) return;
  // The bit is known to differ from the report, so flipping it stores the new state.
  held ^= bit;
  if (!down) {
    // With Left held and then Right pressed, Right has taken over the walk, so letting Left go
    // must not stop it.
    if (walk_ && walk_->pad == pad && walk_->button == button) walk_.reset();
    return;
  }
  if (button == PadButton::B) {
    FeedBack();
    return;
  }
  std::optional<Key> key = PadKey(button);
  if (!key) return;
  FeedKey(*key);
  if (Walks(*key)) walk_ = Walk{pad, button, *key};
}

void Input::FeedPadButtons(int pad, uint32_t held) {
  // A copy, because FeedPadButton changes the stored bits during the loop.
  const uint32_t was = padsHeld_[pad];
  for (int i = 0; i < kPadButtons; ++i) {
    const uint32_t bit = 1u << i;
    if ((was & bit) != (held & bit)) FeedPadButton(pad, static_cast<PadButton>(i), held & bit);
  }
}

void Input::FeedPadGone(int pad) {
  padsHeld_.erase(pad);
  if (walk_ && walk_->pad == pad) walk_.reset();
}

void Input::FeedFocusLost() {
  // A release that arrives later finds its bit clear and is ignored.
  padsHeld_.clear();
  walk_.reset();
}

void Input::BeginFrame(float dt) {
  // One repeated step a frame at most; a frame that comes late does not make up the steps it
  // missed. The time counts from the frame that read the first step.
  if (walk_) {
    if (walk_->begun) walk_->held += dt;
    walk_->begun = true;
    // Steps fall due at 0.4 s held, then 0.5 s. A late frame at 0.75 s gives one step and sets the
    // next at 0.85 s. The key is queued before the queue is read below, so an empty queue delivers
    // it this frame.
    if (walk_->held + kTimeSlack >= walk_->next) {
      FeedKey(walk_->key);
      walk_->next = walk_->held + kPadRepeatInterval;
    }
  }
  back_ = backPending_;
  backPending_ = false;
  mouseInside_ = pendingInside_;
  key_.reset();
  if (!pendingKeys_.empty()) {
    key_ = pendingKeys_.front();
    pendingKeys_.pop_front();
  }

  Vec2 before = mouse_;
  mouseDown_ = mouseUp_ = false;
  if (!pendingButtons_.empty()) {
    auto [down, at] = pendingButtons_.front();
    pendingButtons_.pop_front();
    // An edge needs a real change: a second down while held gives neither down nor up.
    mouseDown_ = down && !mouseHeld_;
    mouseUp_ = !down && mouseHeld_;
    mouseHeld_ = down;
    // The change happened where the button went down or up; later moves show next frame.
    mouse_ = pendingButtons_.empty() ? pendingMouse_ : at;
  } else {
    mouse_ = pendingMouse_;
  }
  bool moved = !(mouse_ == before);

  tapped_ = false;
  // A queued touch goes before the mouse; without one, a pressed mouse plays touch 0.
  if (!pendingTouches_.empty()) {
    touch_ = pendingTouches_.front().touch;
    tapped_ = pendingTouches_.front().tap;
    pendingTouches_.pop_front();
  } else if (mouseDown_ || mouseUp_ || mouseHeld_) {
    TouchPhase phase = mouseDown_ ? TouchPhase::Began
                       : mouseUp_ ? TouchPhase::Ended
                       : moved    ? TouchPhase::Moved
                                  : TouchPhase::Stationary;
    touch_ = Touch{mouse_, phase};
  } else if (touch_) {
    // A finger that was not reported again is still down and has not moved.
    if (touch_->phase == TouchPhase::Ended || touch_->phase == TouchPhase::Canceled)
      touch_.reset();
    else
      touch_->phase = TouchPhase::Stationary;
  }
}

// The touch and mouseHeld_ stay, since the next BeginFrame works out its phases from them.
void Input::EndFrame() {
  back_ = false;
  key_.reset();
  mouseDown_ = false;
  mouseUp_ = false;
}

}  // namespace engine
