#include "engine/input.h"

namespace engine {

void Input::FeedTouch(TouchPhase phase, Vec2 position) {
  if (phase == TouchPhase::Moved && !pendingTouches_.empty() &&
      pendingTouches_.back().phase == TouchPhase::Moved)
    pendingTouches_.back().position = position;
  else
    pendingTouches_.push_back(Touch{position, phase});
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

void Input::BeginFrame() {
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
    mouseDown_ = down && !mouseHeld_;
    mouseUp_ = !down && mouseHeld_;
    mouseHeld_ = down;
    // The change happened where the button went down or up; later moves show next frame.
    mouse_ = pendingButtons_.empty() ? pendingMouse_ : at;
  } else {
    mouse_ = pendingMouse_;
  }
  bool moved = !(mouse_ == before);

  if (!pendingTouches_.empty()) {
    touch_ = pendingTouches_.front();
    pendingTouches_.pop_front();
  } else if (mouseDrivesTouch_ && (mouseDown_ || mouseUp_ || mouseHeld_)) {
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

void Input::EndFrame() {
  back_ = false;
  key_.reset();
  mouseDown_ = false;
  mouseUp_ = false;
}

}  // namespace engine
