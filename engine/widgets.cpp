/*
 * Measures label text, runs button handlers, steps animation clips and converts between screen and
 * world points. An animator is started by Play or PlayFromShown, which also report it to the
 * player; Advance then carries its time to 1 and makes the end call. Label sizes come from the
 * font that `bold` selects, and both camera conversions share one scale.
 */
#include "engine/widgets.h"

#include <algorithm>

#include "engine/player.h"

namespace engine {

const Font& Label::font() const {
  return player().fonts().Face(bold);
}

float Label::preferredWidth() const {
  return font().MeasureWidth(text, static_cast<float>(fontSize));
}

float Label::preferredHeight() const {
  const Font& f = font();
  auto size = static_cast<float>(fontSize);
  if (!wrap) {
    int lines = 1 + static_cast<int>(std::count(text->begin(), text->end(), '\n'));
    return static_cast<float>(lines) * f.LineHeight(size);
  }
  // Without a rectangle the width is so large that practically only the text's own newlines break
  // it.
  Vec2 box = object().hasRect() ? object().Size() : Vec2{1e9f, 0};
  return LayOutText(f, text, size, box.x, box.y, hAlign, vAlign, true).height;
}

float Label::DrawSize() const {
  if (!bestFit || !object().hasRect()) return static_cast<float>(fontSize);
  Vec2 box = object().Size();
  // Measuring at size 1 makes each quotient a font size: a 200 by 40 box, with line height 1.25
  // and text width 8, gives 32 and 25, so 25 is used. Empty text has no width and is fitted by
  // height alone.
  float perHeight = box.y / font().LineHeight(1);
  float width = font().MeasureWidth(text, 1);
  float perWidth = width > 0 ? box.x / width : perHeight;
  return std::max(1.0f, std::min(perHeight, perWidth));
}

void Button::Click() {
  // A handler may change the listeners (a menu rebuilding itself), so run a copy.
  auto handlers = listeners_;
  for (auto& h : handlers) h();
}

int Animator::AddState(std::string name, Clip clip) {
  // Animators sharing the old table keep it, so their state indexes stay valid.
  if (states_.use_count() > 1) states_ = std::make_shared<std::vector<State>>(*states_);
  states_->push_back({std::move(name), std::move(clip)});
  return static_cast<int>(states_->size()) - 1;
}

int Animator::StateIndex(std::string_view name) const {
  for (size_t i = 0; i < states_->size(); ++i)
    if ((*states_)[i].name == name) return static_cast<int>(i);
  return -1;
}

const std::string& Animator::stateName() const {
  static const std::string none;
  return playing_ >= 0 ? (*states_)[static_cast<size_t>(playing_)].name : none;
}

void Animator::Play(int index, float t) {
  if (index < 0 || static_cast<size_t>(index) >= states_->size()) return;
  const State& s = (*states_)[static_cast<size_t>(index)];
  playing_ = index;
  time_ = std::clamp(t, 0.0f, 1.0f);
  ended_ = false;
  player().AnimatorStarted(*this);
  if (s.clip.apply) s.clip.apply(object(), time_);
}

void Animator::PlayFromShown(int index) {
  if (index < 0 || static_cast<size_t>(index) >= states_->size()) return;
  playing_ = index;
  time_ = 0;
  ended_ = false;
  player().AnimatorStarted(*this);
}

void Animator::Advance(float dt) {
  if (ended_ || playing_ < 0) return;
  const State& s = (*states_)[static_cast<size_t>(playing_)];
  // A 2 second clip moves by 0.25 for a `dt` of 0.5; one with no duration ends on its first step.
  float step = s.clip.duration > 0 ? dt / s.clip.duration : 1.0f;
  time_ = std::min(1.0f, time_ + step);
  if (s.clip.apply) s.clip.apply(object(), time_);
  if (time_ >= 1.0f) {
    // Set before the end call, since a Play made there clears it again and must not be
    // overwritten.
    ended_ = true;
    // The end call may start another state; it then plays from the next frame on.
    if (s.clip.onEnd) s.clip.onEnd(object());
  }
}

float Camera::UnitsPerPixel() const {
  // With a half height of 5 and a screen 1000 pixels high, a pixel is 0.01 units.
  return 2 * orthographicSize / static_cast<float>(player().screenHeight());
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec3 c = object().position();
  float k = UnitsPerPixel();
  float w = static_cast<float>(player().screenWidth());
  float h = static_cast<float>(player().screenHeight());
  return {c.x + (screen.x - w / 2) * k, c.y + (screen.y - h / 2) * k, c.z + screen.z};
}

// Inverts ScreenToWorldPoint for x and y; depth does not matter in an orthographic view.
Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 c = object().position();
  float k = UnitsPerPixel();
  float w = static_cast<float>(player().screenWidth());
  float h = static_cast<float>(player().screenHeight());
  return {(world.x - c.x) / k + w / 2, (world.y - c.y) / k + h / 2};
}

}  // namespace engine
