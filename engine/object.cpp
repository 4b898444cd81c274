/*
 * Implements the scene tree: late-built children, world transforms derived from the parent chain,
 * and UI rectangles derived from anchors and offsets. Positions, rotations and rectangles are
 * stored relative to the parent and worked out on each request, so moving a parent moves what is
 * below it. Changes are reported to the player as world, UI or structure changes.
 */
#include "engine/object.h"

#include "engine/player.h"

namespace engine {

// Needs object_, which Attach sets after construction, so a component's constructor must not call
// this.
Player& Component::player() const {
  return object_->player();
}

Object::Object(Player& player, std::string name) : player_(&player), name_(std::move(name)) {}

Object::~Object() = default;

void Object::SetName(std::string name) {
  name_ = std::move(name);
  // The main camera is found by its name.
  player_->NoteWorldChange();
  player_->NoteUiChange();
}

std::string Object::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Object& Object::AddChild(std::string name) {
  // Pending builders run first, so their children come before the new one. When a builder itself
  // calls AddChild, the list is already empty and nothing runs twice.
  BuildChildren();
  auto child = std::make_unique<Object>(*player_, std::move(name));
  child->parent_ = this;
  // Inherited so that children added under a template, even by a late builder, stay part of it.
  child->template_ = template_;
  children_.push_back(std::move(child));
  player_->NoteStructureChange();
  return *children_.back();
}

void Object::BuildChildrenLater(std::function<void(Object&)> build) {
  later_.push_back(std::move(build));
}

void Object::RunBuilders() const {
  // Taken first: a builder that looks at the children it is making must not run itself again.
  auto builders = std::move(later_);
  later_.clear();
  Object& self = const_cast<Object&>(*this);
  for (auto& build : builders) build(self);
}

Object* Object::FindChild(std::string_view name) const {
  BuildChildren();
  for (auto& c : children_)
    if (c->name_ == name && !c->destroyed_) return c.get();
  return nullptr;
}

// Walks one name per turn: "mPause/Resume" finds mPause, then Resume below it. An empty path gives
// this object itself, and a missing step ends the walk with null.
Object* Object::Find(std::string_view path) const {
  const Object* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    at = at->FindChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(at);
}

void Object::SetActive(bool active) {
  // Comes before the unchanged test because objects start active: showing one that is already
  // active must still build its children.
  if (active) BuildChildren();
  if (active_ == active) return;
  active_ = active;
  player_->NoteStructureChange();
}

void Object::SetLocalPosition(Vec3 local) {
  if (localPosition_ == local) return;
  localPosition_ = local;
  player_->NoteWorldChange();
}

void Object::SetRectTransform(const RectTransform& rt) {
  rect_ = rt;
  player_->NoteUiChange();
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

Vec3 Object::position() const {
  if (!parent_) return localPosition_;
  // The local offset turns with the parent: a parent at (10, 0, 0) rotated by 90 degrees puts a
  // child at local (1, 0, 0) at about (10, 1, 0).
  return parent_->position() + parent_->rotation().Rotate(localPosition_);
}

void Object::SetPosition(Vec3 world) {
  if (!parent_) {
    SetLocalPosition(world);
    return;
  }
  Quat inv = parent_->rotation();
  // Negating the vector part inverts a rotation only while the quaternion has unit length.
  inv = {-inv.x, -inv.y, -inv.z, inv.w};
  SetLocalPosition(inv.Rotate(world - parent_->position()));
}

Quat Object::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Object::SetRotation(Quat world) {
  Quat local = world;
  if (parent_) {
    Quat p = parent_->rotation();
    local = Quat{-p.x, -p.y, -p.z, p.w} * world;
  }
  if (localRotation_ == local) return;
  localRotation_ = local;
  player_->NoteWorldChange();
}

// What the caller does with the placement is unknown, so it counts as a change.
RectTransform& Object::rectTransform() {
  // Asking for a mutable placement creates one, after which hasRect() is true. The change is noted
  // once per call, not per write through the reference.
  if (!rect_) rect_ = RectTransform{};
  player_->NoteUiChange();
  return *rect_;
}

Rect Object::ParentRect() const {
  // Ancestors without a placement are skipped; with none placed, the whole screen is the parent.
  for (const Object* p = parent_; p; p = p->parent_)
    if (p->rect_) return p->ScreenRect();
  return {0, 0, static_cast<float>(player_->screenWidth()),
          static_cast<float>(player_->screenHeight())};
}

Rect Object::ScreenRect() const {
  if (!rect_) return {};
  return RectWithin(ParentRect());
}

Rect Object::RectWithin(Rect p) const {
  if (!rect_) return {};
  const RectTransform& t = *rect_;
  // In an 800 pixel wide parent at x 0, both anchors at 0.5 and offsets of -50 and 50 give x0 =
  // 350, x1 = 450 and a width of 100.
  float x0 = p.x + t.anchorMin.x * p.width + t.offsetMin.x;
  float y0 = p.y + t.anchorMin.y * p.height + t.offsetMin.y;
  float x1 = p.x + t.anchorMax.x * p.width + t.offsetMax.x;
  float y1 = p.y + t.anchorMax.y * p.height + t.offsetMax.y;
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 Object::ScreenPosition() const {
  Rect r = ScreenRect();
  const Vec2 pv = rect_ ? rect_->pivot : Vec2{0.5f, 0.5f};
  return {r.x + pv.x * r.width, r.y + pv.y * r.height};
}

void Object::SetScreenPosition(Vec2 p) {
  // Taken before the position is measured, so an object without a placement gets one first.
  // Shifting both offsets equally then keeps the size.
  RectTransform& t = rectTransform();
  Vec2 d = p - ScreenPosition();
  t.offsetMin = t.offsetMin + d;
  t.offsetMax = t.offsetMax + d;
}

Vec2 Object::Size() const {
  Rect r = ScreenRect();
  return {r.width, r.height};
}

void Object::SetSize(Vec2 size) {
  RectTransform& t = rectTransform();
  Rect r = ScreenRect();
  Vec2 at{r.x + t.pivot.x * r.width, r.y + t.pivot.y * r.height};
  Vec2 lo{at.x - t.pivot.x * size.x, at.y - t.pivot.y * size.y};
  // Each offset moves by as much as its corner does, leaving the anchors alone. A rectangle from x
  // 350 to 450 with pivot 0.5, resized to 60, keeps 400 fixed: the left offset grows by 20 and the
  // right one shrinks by 20.
  t.offsetMin = t.offsetMin + (lo - Vec2{r.x, r.y});
  t.offsetMax = t.offsetMax + (lo + size - Vec2{r.x + r.width, r.y + r.height});
}

void Object::SetPivot(Vec2 pivot) {
  // RectWithin does not read the pivot, so the rectangle stays while ScreenPosition() names
  // another point of it.
  rectTransform().pivot = pivot;
}

void Object::Attach(std::unique_ptr<Component> c) {
  // Set before OnComponentAdded, so the component can already reach its object and player there.
  c->object_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  player_->NoteStructureChange();
  player_->OnComponentAdded(*raw);
}

}  // namespace engine
