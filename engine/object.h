// Scene objects and their components. An object has a name, a parent, a shown/hidden state, a
// world position and a rotation about z, optional UI placement, and components that the player
// calls at fixed moments. Objects are found by name and by path, also while hidden.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math.h"

namespace engine {

class Object;
class Player;

class Component {
 public:
  virtual ~Component() = default;
  // The moments at which the player calls a component: Awake when it comes into being (all
  // components of the initial scene before any Start), Start before its first Update, Update
  // every frame while its object is active, OnGUI on every GUI pass, and OnApplicationPause when
  // the application goes to the background (true) or comes back (false).
  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnGUI() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // A copy for template instantiation (see ComponentOf).
  virtual std::unique_ptr<Component> Clone() const = 0;

  Object& object() const { return *object_; }
  Player& player() const;
  bool destroyed() const { return destroyed_; }

 private:
  friend class Object;
  friend class Player;
  template <class T>
  friend class ComponentOf;
  Object* object_ = nullptr;
  // The concrete type (see ComponentOf), so that finding a component by type compares one
  // pointer, and whether it has an Update or an OnGUI of its own, so that the frame calls only
  // those that do.
  const void* type_ = nullptr;
  bool updates_ = true;
  bool guis_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  // An animator's place in the player's list of the frame's animators, valid while the list's
  // generation is this one.
  uint64_t slotGeneration_ = 0;
  uint32_t slot_ = 0;
};

template <class T>
inline constexpr char kComponentType = 0;

// Derive components from ComponentOf<T> to get copying for templates for free. A component type
// derives from ComponentOf of itself, never from another component type.
template <class T>
class ComponentOf : public Component {
 public:
  ComponentOf() {
    type_ = &kComponentType<T>;
    updates_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    guis_ = !std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>;
  }
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<T>(static_cast<const T&>(*this));
  }
};

// UI placement, for objects under the canvas. Anchors are fractions of the parent's rectangle;
// offsets are pixels from the anchor points to the rectangle's corners; the pivot is the point
// of the rectangle, as a fraction of its size, that the object's position names.
struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 offsetMin{0, 0};
  Vec2 offsetMax{0, 0};
  Vec2 pivot{0.5f, 0.5f};

  // Stretched over the whole parent, with no margins: a label inside its button.
  static RectTransform Stretch() { return {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}}; }
};

class Object {
 public:
  Object(Player& player, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Player& player() const { return *player_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name);
  Object* parent() const { return parent_; }
  // The path from the top-level object, names joined by "/".
  std::string Path() const;

  // --- hierarchy ---
  size_t childCount() const {
    BuildChildren();
    return children_.size();
  }
  Object& child(size_t i) const {
    BuildChildren();
    return *children_[i];
  }
  // Creates an empty child object.
  Object& AddChild(std::string name);
  // Leaves the making of this object's children to `build`, run once, when they are first
  // needed: their first look by index or name (a search, a snapshot, a click's path), a child
  // added, or this object shown. Several builders run in the order given. A part of the scene
  // that the first frames do not show need not hold up the first frame. The components they add
  // after the player has started are woken and started as an instantiated copy's are.
  void BuildChildrenLater(std::function<void(Object&)> build);
  bool childrenLater() const { return !later_.empty(); }
  // Makes the children now if they were left for later.
  void BuildChildren() const {
    if (!later_.empty()) RunBuilders();
  }
  // The first direct child of that name, or null.
  Object* FindChild(std::string_view name) const;
  // The object at a path of child names below this one ("mPause/Resume"), or null.
  Object* Find(std::string_view path) const;
  bool destroyed() const { return destroyed_; }
  bool isTemplate() const { return template_; }

  // --- shown / hidden ---
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // --- world transform (y up, z into the screen) ---
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 local);
  Quat rotation() const;
  Quat localRotation() const { return localRotation_; }
  void SetRotation(Quat world);

  // --- UI placement (screen pixels, origin bottom-left) ---
  bool hasRect() const { return rect_.has_value(); }
  RectTransform& rectTransform();
  const RectTransform& rectTransform() const { return *rect_; }
  void SetRectTransform(const RectTransform& rt);
  // The placed rectangle on the screen, and where it would be in a parent rectangle.
  Rect ScreenRect() const;
  Rect RectWithin(Rect parent) const;
  // The screen point of the pivot, and moving it there (the size is kept).
  Vec2 ScreenPosition() const;
  void SetScreenPosition(Vec2 p);
  // The size in pixels, and resizing about the pivot (the pivot point stays put).
  Vec2 Size() const;
  void SetSize(Vec2 size);
  // Changes the pivot without moving the rectangle.
  void SetPivot(Vec2 pivot);

  // --- components ---
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  // The first live component of type T on this object, or null.
  template <class T>
  T* Get() const {
    for (auto& c : components_) {
      if (c->destroyed_) continue;
      if constexpr (std::is_base_of_v<ComponentOf<T>, T>) {
        if (c->type_ == &kComponentType<T>) return static_cast<T*>(c.get());
      } else if (auto* t = dynamic_cast<T*>(c.get())) {
        return t;
      }
    }
    return nullptr;
  }
  // The first live component of type T on this object or below it, depth first, hidden too.
  template <class T>
  T* GetInChildren() const {
    if (auto* t = Get<T>()) return t;
    BuildChildren();
    for (auto& ch : children_)
      if (auto* t = ch->GetInChildren<T>()) return t;
    return nullptr;
  }

 private:
  friend class Player;
  void Attach(std::unique_ptr<Component> c);
  Rect ParentRect() const;
  void RunBuilders() const;

  Player* player_;
  std::string name_;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  // The children's builders not yet run (see BuildChildrenLater). The children they make are as
  // much the object's from the start as any other, so a const look may run them.
  mutable std::vector<std::function<void(Object&)>> later_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool destroyed_ = false;
  bool template_ = false;  // part of a template: never woken, updated or drawn
  Vec3 localPosition_;
  Quat localRotation_;
  std::optional<RectTransform> rect_;
};

}  // namespace engine
