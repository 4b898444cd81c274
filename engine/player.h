// The player runs a scene: it owns the objects, the templates, the services the game reaches
// (input, frame time, random draws, the store, the clock, URLs, Java classes, fonts, pictures)
// and the frame loop. It is the only holder of mutable state outside the objects themselves.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/catalog.h"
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

class Animator;
class Button;
class Camera;

struct GuiStyle {
  int fontSize = 14;
  Color color;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool bold = false;
  friend bool operator==(const GuiStyle&, const GuiStyle&) = default;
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
    friend bool operator==(const Item&, const Item&) = default;
  };
  std::vector<Item> items_, shown_;
};

struct PlayerServices {
  std::unique_ptr<Random> random;
  std::unique_ptr<KeyValueStore> store;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<UrlOpener> urls;
  std::unique_ptr<Haptics> haptics;  // none: a device that cannot vibrate
  // Fonts never change once loaded, so players (tests) may share one set.
  std::shared_ptr<const FontSet> fonts;
  // The game's message catalogues; by default none, and every text is its source.
  Texts texts;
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
  Texts& texts() { return services_.texts; }
  const Texts& texts() const { return services_.texts; }
  // Shows every label that names its text by a message id (Label::textId), in the objects and
  // the templates, in the language now in use.
  void Retranslate();
  // The same for one object and everything below it.
  void Retranslate(Object& subtree);
  Pictures& pictures() { return pictures_; }
  const Pictures& pictures() const { return pictures_; }
  Gui& gui() { return gui_; }

  // The buttons that look pressed and hovered after the last frame (see Button), or null.
  const Object* pressedButton() const { return pressedLook_; }
  const Object* hoveredButton() const { return hovered_; }

  // The camera of the object named "Main Camera", or null.
  Camera* mainCamera() const;
  // Everything to draw for the current state of the scene, built afresh.
  DrawList BuildDrawList() const;
  // The same, built again only when something it shows has changed since it was last built.
  const DrawList& drawList();
  // Counts the draw lists that differed from the one before; a backend that remembers the
  // count it showed knows without comparing whether there is anything new to show.
  uint64_t drawListVersion();

  // --- what changed (called by objects, components and the animators) ---
  // Something shown moved in the world (a transform), or in the UI (a placement).
  void NoteWorldChange() { ++worldChanges_; }
  void NoteUiChange() { ++uiChanges_; }
  // Objects or components came or went, or were shown or hidden.
  void NoteStructureChange() { ++structureChanges_; }
  // Grows whenever an object's place in the world may have changed: a transform set, objects
  // come or gone. What is worked out from places alone stays right while it stands still.
  uint64_t placeChanges() const { return worldChanges_ + structureChanges_; }
  void AnimatorStarted(Animator& animator);

 private:
  friend class Object;
  // The components the frame calls and the animators it may advance, in tree order, collected
  // again only when objects or components come, go, start, or are shown or hidden.
  struct FrameLists {
    uint64_t structure = ~uint64_t{0};
    uint64_t generation = 0;
    std::vector<Component*> updates, guis;
    std::vector<Animator*> animators;
    // One bit for each animator that is running.
    std::vector<uint64_t> running;
  };
  // What a draw list or the buttons' looks were worked out from.
  struct Seen {
    uint64_t world = ~uint64_t{0}, ui = ~uint64_t{0};  // watched fields and placements
    uint64_t structure = ~uint64_t{0}, pictures = ~uint64_t{0};
    friend bool operator==(const Seen&, const Seen&) = default;
  };
  Seen Now() const;
  // The draw list's two parts: world sprites through the camera, far first; then the UI in
  // tree order and the immediate-mode overlay.
  void BuildWorld(std::vector<DrawCommand>& out) const;
  void BuildUi(std::vector<DrawCommand>& out) const;
  struct Sprite;
  void Walk(bool world, std::vector<Sprite>& sprites, std::vector<DrawCommand>& ui) const;
  void CollectFrameLists();
  void AdvanceAnimators(float dt);
  void OnComponentAdded(Component& c);
  template <class F>
  void Visit(Object& o, const F& f);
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
  uint64_t worldChanges_ = 0, uiChanges_ = 0, structureChanges_ = 0;
  FrameLists lists_;
  // The last draw list built, and what it was built from (with the looks and the overlay).
  DrawList drawList_;
  size_t worldCommands_ = 0;  // the world's part of drawList_, before the UI's
  Seen drawn_;
  const Object* drawnPressed_ = nullptr;
  const Object* drawnHovered_ = nullptr;
  bool guiChanged_ = true;
  uint64_t drawListVersion_ = 0;
  // What the buttons' looks were last worked out from: the scene and the pointer.
  struct Pointer {
    int touches = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 at;
    std::optional<Vec2> hover;
    const Object* pressed = nullptr;
    friend bool operator==(const Pointer&, const Pointer&) = default;
  };
  Seen looked_;
  std::optional<Pointer> lookedPointer_;
};

}  // namespace engine
