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
    int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    return static_cast<float>(lines) * f.LineHeight(size);
  }
  Vec2 box = object().hasRect() ? object().Size() : Vec2{1e9f, 0};
  return LayOutText(f, text, size, box.x, box.y, hAlign, vAlign, true).height;
}

float Label::DrawSize() const {
  if (!bestFit || !object().hasRect()) return static_cast<float>(fontSize);
  Vec2 box = object().Size();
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

void Animator::AddState(std::string name, Clip clip) {
  states_.push_back({std::move(name), std::move(clip)});
}

const Animator::State* Animator::Find(std::string_view name) const {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::Play(std::string_view name, float t) {
  const State* s = Find(name);
  if (!s) return;
  state_ = s->name;
  playing_ = static_cast<int>(s - states_.data());
  time_ = std::clamp(t, 0.0f, 1.0f);
  ended_ = false;
  if (s->clip.apply) s->clip.apply(object(), time_);
}

void Animator::Advance(float dt) {
  if (ended_ || playing_ < 0) return;
  const State* s = &states_[static_cast<size_t>(playing_)];
  float step = s->clip.duration > 0 ? dt / s->clip.duration : 1.0f;
  time_ = std::min(1.0f, time_ + step);
  if (s->clip.apply) s->clip.apply(object(), time_);
  if (time_ >= 1.0f) {
    ended_ = true;
    // The end call may start another state; it then plays from the next frame on.
    if (s->clip.onEnd) s->clip.onEnd(object());
  }
}

float Camera::UnitsPerPixel() const {
  return 2 * orthographicSize / static_cast<float>(player().screenHeight());
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec3 c = object().position();
  float k = UnitsPerPixel();
  float w = static_cast<float>(player().screenWidth());
  float h = static_cast<float>(player().screenHeight());
  return {c.x + (screen.x - w / 2) * k, c.y + (screen.y - h / 2) * k, c.z + screen.z};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 c = object().position();
  float k = UnitsPerPixel();
  float w = static_cast<float>(player().screenWidth());
  float h = static_cast<float>(player().screenHeight());
  return {(world.x - c.x) / k + w / 2, (world.y - c.y) / k + h / 2};
}

}  // namespace engine
