// The player runs a scene: it owns the objects, the templates, the services the game reaches
// (input, frame time, random draws, the store, the clock, URLs, Java classes, fonts, pictures)
// and the frame loop. It is the only holder of mutable state outside the objects themselves.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/clock.h"
#include "engine/drawlist.h"
#include "engine/font.h"
#include "engine/haptics.h"
#include "engine/input.h"
#include "engine/java.h"
#include "engine/object.h"
#include "engine/picture.h"
#include "engine/random.h"
#include "engine/store.h"
#include "engine/url.h"

namespace engine {

class Button;
class Camera;

struct GuiStyle {
  int fontSize = 14;
  Color color;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool bold = false;
};

// The immediate-mode label drawer of the GUI pass. Its rectangles have their origin at the
// top-left of the screen with y growing down, as such drawers usually do.
class Gui {
 public:
  GuiStyle DefaultLabelStyle() const { return {}; }
  void Label(Rect topLeftRect, std::string text, const GuiStyle& style);

 private:
  friend class Player;
  struct Item {
    Rect rect;
    std::string text;
    GuiStyle style;
  };
  std::vector<Item> items_;
};

struct PlayerServices {
  std::unique_ptr<Random> random;
  std::unique_ptr<KeyValueStore> store;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<UrlOpener> urls;
  std::unique_ptr<Haptics> haptics;  // none: a device that cannot vibrate
  // Fonts never change once loaded, so players (tests) may share one set.
  std::shared_ptr<const FontSet> fonts;
};

class Player {
 public:
  Player(int screenWidth, int screenHeight, std::string version, PlayerServices services);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // --- the scene ---
  Object& CreateObject(std::string name);
  // A top-level object by name, or null.
  Object* Find(std::string_view name) const;
  // An object by path from the top level ("Canvas/Menu/mMain"), or null.
  Object* FindPath(std::string_view path) const;
  size_t objectCount() const { return roots_.size(); }
  Object& object(size_t i) const { return *roots_[i]; }
  // A template: kept outside the scene, never updated or drawn, only copied.
  Object& CreateTemplate(std::string name);
  // Copies a template (or any object) with its whole subtree and components under `parent`,
  // keeping the template's local placement. Its components are woken at once and started
  // before the next frame's updates.
  Object& Instantiate(const Object& original, Object& parent);
  // Removes an object (with its subtree) or one component at the end of the frame.
  void Destroy(Object& object);
  void Destroy(Component& component);

  // --- running ---
  // Wakes every component of the initial scene, then starts them all. Call once, after the
  // scene is built.
  void Start();
  // One frame of `dt` seconds.
  void Frame(float dt);
  // The application going to the background (true) or coming back (false).
  void SetApplicationPaused(bool paused);
  // Queues a click on a button, delivered in the next frame's UI step, wherever the button is.
  void QueueClick(Object& button);
  // The UI's hit test, which presses and taps go through: the topmost image that catches the
  // pointer at p (screen pixels), and the nearest button on it or above it in the tree (pressable
  // or not). Null where nothing catches it.
  Object* PointerTargetAt(Vec2 p) const;
  Button* ButtonAt(Vec2 p) const;
  long frameCount() const { return frames_; }

  // --- services ---
  Input& input() { return input_; }
  float deltaTime() const { return dt_; }
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  const std::string& version() const { return version_; }
  Random& random() { return *services_.random; }
  KeyValueStore& store() { return *services_.store; }
  Clock& clock() { return *services_.clock; }
  UrlOpener& urls() { return *services_.urls; }
  Haptics& haptics() { return *services_.haptics; }
  JavaBridge& java() { return java_; }
  const FontSet& fonts() const { return *services_.fonts; }
  Pictures& pictures() { return pictures_; }
  const Pictures& pictures() const { return pictures_; }
  Gui& gui() { return gui_; }

  // State shared by every instance of a component type within this player: what would be a
  // class's static fields lives here, so that two players (two tests) never share it.
  template <class T>
  T& Shared() {
    auto& slot = shared_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }

  // The buttons that look pressed and hovered after the last frame (see Button), or null.
  const Object* pressedButton() const { return pressedLook_; }
  const Object* hoveredButton() const { return hovered_; }

  // The camera of the object named "Main Camera", or null.
  Camera* mainCamera() const;
  // Everything to draw for the current state of the scene.
  DrawList BuildDrawList() const;

 private:
  friend class Object;
  void OnComponentAdded(Component& c);
  void Visit(Object& o, const std::function<void(Object&)>& f);
  void WakeTree(Object& o);
  void StartPending();
  void DeliverClicks();
  void RemoveDestroyed();
  void UpdateButtonLooks();

  int width_, height_;
  std::string version_;
  PlayerServices services_;
  Input input_;
  JavaBridge java_;
  Pictures pictures_;
  Gui gui_;
  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<std::unique_ptr<Object>> templates_;
  std::vector<Component*> pendingStart_;
  std::vector<Object*> queuedClicks_;
  Object* pressed_ = nullptr;
  const Object* pressedLook_ = nullptr;
  const Object* hovered_ = nullptr;
  bool destroyPending_ = false;
  bool started_ = false;
  float dt_ = 0;
  long frames_ = 0;
  std::map<std::type_index, std::shared_ptr<void>> shared_;
};

}  // namespace engine
