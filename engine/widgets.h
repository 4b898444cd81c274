// The engine's built-in components: what is drawn (sprites, images, labels), what can be
// pressed (buttons), what animates (animators) and what looks at the world (the camera).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/font.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/watched.h"

namespace engine {

// A picture in the world, centred on its object, `size` world units across, drawn unless
// disabled. `scale` and `color` are what animation clips change.
class SpriteRenderer : public ComponentOf<SpriteRenderer> {
 public:
  Watched<std::string, kWorldPart> picture;
  Watched<Vec2, kWorldPart> size{Vec2{1, 1}};
  Watched<Color, kWorldPart> color;
  Watched<float, kWorldPart> scale{1.0f};
  Watched<bool, kWorldPart> enabled{true};
};

// Many copies of one picture in the world, each at its own place (from the object, as a child's
// would be), colour and scale, drawn as sprites of objects of their own would be: for an effect
// of hundreds of short-lived parts, which then has no objects to make, find or hide.
class SpriteSet : public ComponentOf<SpriteSet> {
 public:
  struct Sprite {
    Vec3 position;
    Color color;
    float scale = 1;
    friend bool operator==(const Sprite&, const Sprite&) = default;
  };
  Watched<std::string, kWorldPart> picture;
  Watched<Vec2, kWorldPart> size{Vec2{1, 1}};
  Watched<std::vector<Sprite>, kWorldPart> sprites;
};

// A border of a picture, in the picture's own pixels.
struct SliceInsets {
  int left = 0, bottom = 0, right = 0, top = 0;
  bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
  friend bool operator==(const SliceInsets&, const SliceInsets&) = default;
};

// A UI picture filling its object's rectangle. With `keepAspect` it is fitted inside instead.
// With `slice` set it is drawn as nine pieces: the border keeps its shape, scaled as the whole
// picture would be to the rectangle's height (less where the rectangle is too small for it),
// and only the edges and the middle stretch, so that rectangles of one height and any width
// get the same corners. With `sliceScale` above 0 the border is drawn at that many screen
// pixels per picture pixel instead, whatever the rectangle's height.
class Image : public ComponentOf<Image> {
 public:
  Watched<std::string> picture;
  Watched<Color> color;
  Watched<SliceInsets> slice;
  Watched<float> sliceScale{0.0f};
  Watched<bool> keepAspect{false};
  Watched<float> alignX{0.5f};  // with keepAspect: where the fitted picture sits, 0 left to 1 right
  Watched<float> alignY{0.5f};  // ... and 0 bottom to 1 top
  // Whether it catches the pointer: the topmost such image decides which button, if any, a
  // press lands on, so a screen's backdrop keeps presses from reaching what lies beneath.
  Watched<bool> raycastTarget{true};
};

// A UI text. Its preferred size is what the text needs on one line at its font size, measured
// from the real font.
class Label : public ComponentOf<Label> {
 public:
  Watched<std::string> text;
  // An authored text's message id: while set, Player::Retranslate keeps `text` its translation.
  // Code that writes a text of its own clears it.
  std::string textId;
  Watched<int> fontSize{14};
  Watched<Color> color;
  Watched<HAlign> hAlign{HAlign::Center};
  Watched<VAlign> vAlign{VAlign::Middle};
  Watched<bool> wrap{false};
  Watched<bool> bold{false};
  // Decorative text that the game never lays out: drawn at the largest size that fits its
  // rectangle on one line, so it scales with the screen.
  Watched<bool> bestFit{false};

  const Font& font() const;
  // The size it is drawn at: fontSize, or the fitted size with bestFit.
  float DrawSize() const;
  float preferredWidth() const;
  float preferredHeight() const;
};

// A UI button: its object's rectangle is the pressable area (and carries the background image).
// A click is delivered on release over the same button.
//
// It shows the pointer; only the look changes, never the layout. It is pressed while touch 0
// (or the mouse) that went down on it is still over it, and hovered while the window's mouse
// rests on it with nothing held. Then its background image draws the picture of the same name
// with "@pressed" or "@hover" after it where one is registered, and the colour of everything
// else drawn on it (and of a background without that picture) is scaled by the shade; a
// background that is clear at rest shows only that picture, in its own colours. What
// stands on it (its labels and icons, not its background) is drawn lower by the sink, a
// fraction of its height, while it is pressed.
class Button : public ComponentOf<Button> {
 public:
  Watched<bool> interactable{true};
  Watched<float> pressedShade{0.7f};
  Watched<float> hoverShade{1.0f};
  Watched<float> pressedSink{0.0f};
  void AddListener(std::function<void()> handler) { listeners_.push_back(std::move(handler)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  // Runs the handlers as a click would (they may remove or add handlers while running).
  void Click();

 private:
  std::vector<std::function<void()>> listeners_;
};

// One animation clip: how the object looks at a normalized time t (0 first frame, 1 last), and
// an optional call at its end.
struct Clip {
  float duration = 1;  // seconds
  std::function<void(Object&, float t)> apply;
  std::function<void(Object&)> onEnd;
};

// Plays named states, one at a time. A state plays from the normalized time it is started at
// and stops at 1, calling its clip's end once; with no state started it reads "" at time 0.
class Animator : public ComponentOf<Animator> {
 public:
  // Adds a state and returns its index, which plays it without a search by name.
  int AddState(std::string name, Clip clip);
  // The index of a state, or -1.
  int StateIndex(std::string_view name) const;
  // Starts `name` (or the state at `index`) at normalized time `t` (0..1); the look is applied
  // at once. An unknown state changes nothing.
  void Play(std::string_view name, float t) { Play(StateIndex(name), t); }
  void Play(int index, float t);
  // Starts the state at `index` from its beginning without applying its look, for a clip whose
  // first frame is what the object shows already (it begins where the state before it ended):
  // a whole board of cells can then start their clips at once without working out a look.
  void PlayFromShown(int index);
  const std::string& stateName() const;
  // The index of the state playing or last played, or -1.
  int playingState() const { return playing_; }
  float normalizedTime() const { return time_; }
  // Whether a state is playing and has not reached its end.
  bool running() const { return !ended_ && playing_ >= 0; }
  // Called by the player once a frame after the updates, while running.
  void Advance(float dt);

 private:
  struct State {
    std::string name;
    Clip clip;
  };
  // The states never change once the scene is built, so the many copies of a template (the
  // cells) share one table; adding a state to a shared table copies it first.
  std::shared_ptr<std::vector<State>> states_ = std::make_shared<std::vector<State>>();
  int playing_ = -1;
  float time_ = 0;
  bool ended_ = true;
};

// An orthographic camera looking along +z with y up, centred on its object.
class Camera : public ComponentOf<Camera> {
 public:
  Watched<float, kWorldPart> orthographicSize{5.0f};  // half the view's height in world units
  Watched<Color, kWorldPart> background{Color{0, 0, 0, 1}};

  // A screen point (pixels, origin bottom-left) to the world, at the camera's plane z.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec2 WorldToScreenPoint(Vec3 world) const;
  // World units per screen pixel.
  float UnitsPerPixel() const;
};

}  // namespace engine
