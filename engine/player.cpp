#include "engine/player.h"

#include <algorithm>

#include "engine/widgets.h"

namespace engine {

void Gui::Label(Rect topLeftRect, std::string text, const GuiStyle& style) {
  items_.push_back({topLeftRect, std::move(text), style});
}

Player::Player(int screenWidth, int screenHeight, std::string version, PlayerServices services)
    : width_(screenWidth),
      height_(screenHeight),
      version_(std::move(version)),
      services_(std::move(services)) {
  if (!services_.haptics) services_.haptics = std::make_unique<RecordingHaptics>();
}

Player::~Player() {
  // Components may hold references into the shared state; drop the scene first.
  roots_.clear();
  templates_.clear();
}

Object& Player::CreateObject(std::string name) {
  roots_.push_back(std::make_unique<Object>(*this, std::move(name)));
  return *roots_.back();
}

Object* Player::Find(std::string_view name) const {
  for (auto& r : roots_)
    if (r->name() == name && !r->destroyed()) return r.get();
  return nullptr;
}

Object* Player::FindPath(std::string_view path) const {
  size_t slash = path.find('/');
  Object* root = Find(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  return root->Find(path.substr(slash + 1));
}

Object& Player::CreateTemplate(std::string name) {
  templates_.push_back(std::make_unique<Object>(*this, std::move(name)));
  templates_.back()->template_ = true;
  return *templates_.back();
}

namespace {
void CopyInto(const Object& from, Object& to) {
  to.SetActive(from.activeSelf());
  to.SetLocalPosition(from.localPosition());
  if (from.hasRect()) to.SetRectTransform(from.rectTransform());
}
}  // namespace

Object& Player::Instantiate(const Object& original, Object& parent) {
  Object& copy = parent.AddChild(original.name());
  std::function<void(const Object&, Object&)> clone = [&](const Object& from, Object& to) {
    CopyInto(from, to);
    to.localRotation_ = from.localRotation_;
    for (auto& c : from.components_) {
      if (c->destroyed()) continue;
      auto dup = c->Clone();
      dup->object_ = &to;
      dup->awoken_ = dup->started_ = false;
      to.components_.push_back(std::move(dup));
    }
    for (auto& ch : from.children_)
      if (!ch->destroyed()) clone(*ch, to.AddChild(ch->name()));
  };
  clone(original, copy);
  if (started_ && !copy.isTemplate()) WakeTree(copy);
  return copy;
}

void Player::OnComponentAdded(Component& c) {
  if (!started_ || c.object().isTemplate()) return;
  c.awoken_ = true;
  c.Awake();
  pendingStart_.push_back(&c);
}

void Player::WakeTree(Object& o) {
  Visit(o, [&](Object& obj) {
    for (auto& c : obj.components_)
      if (!c->awoken_ && !c->destroyed()) {
        c->awoken_ = true;
        c->Awake();
        pendingStart_.push_back(c.get());
      }
  });
}

void Player::Visit(Object& o, const std::function<void(Object&)>& f) {
  f(o);
  for (size_t i = 0; i < o.children_.size(); ++i) Visit(*o.children_[i], f);
}

void Player::Destroy(Object& object) {
  std::function<void(Object&)> mark = [&](Object& o) {
    o.destroyed_ = true;
    for (auto& c : o.components_) c->destroyed_ = true;
    for (auto& ch : o.children_) mark(*ch);
  };
  mark(object);
  destroyPending_ = true;
}

void Player::Destroy(Component& component) {
  component.destroyed_ = true;
  destroyPending_ = true;
}

void Player::Start() {
  started_ = true;
  // Every component of the initial scene is woken before any is started.
  std::vector<Component*> all;
  for (size_t i = 0; i < roots_.size(); ++i)
    Visit(*roots_[i], [&](Object& o) {
      for (auto& c : o.components_) all.push_back(c.get());
    });
  for (Component* c : all)
    if (!c->awoken_ && !c->destroyed()) {
      c->awoken_ = true;
      c->Awake();
    }
  for (Component* c : all)
    if (!c->started_ && !c->destroyed()) {
      c->started_ = true;
      c->Start();
    }
  RemoveDestroyed();
}

void Player::StartPending() {
  // Starting one component may create others; they wait for their own turn in this loop.
  while (!pendingStart_.empty()) {
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (Component* c : batch)
      if (!c->started_ && !c->destroyed()) {
        c->started_ = true;
        c->Start();
      }
  }
}

Object* Player::PointerTargetAt(Vec2 p) const {
  Object* top = nullptr;
  std::function<void(Object&)> visit = [&](Object& o) {
    if (!o.activeSelf() || o.destroyed()) return;
    if (auto* img = o.Get<Image>();
        img && img->raycastTarget && o.hasRect() && o.ScreenRect().Contains(p))
      top = &o;  // later in tree order is drawn on top
    for (size_t i = 0; i < o.childCount(); ++i) visit(o.child(i));
  };
  for (size_t i = 0; i < objectCount(); ++i) visit(object(i));
  return top;
}

Button* Player::ButtonAt(Vec2 p) const {
  for (Object* o = PointerTargetAt(p); o; o = o->parent())
    if (auto* b = o->Get<Button>()) return b;
  return nullptr;
}

namespace {
Button* TopButtonAt(const Player& player, Vec2 p) {
  Button* b = player.ButtonAt(p);
  return b && b->interactable ? b : nullptr;
}
}  // namespace

void Player::QueueClick(Object& button) {
  queuedClicks_.push_back(&button);
}

void Player::DeliverClicks() {
  auto queued = std::move(queuedClicks_);
  queuedClicks_.clear();
  // A click that an earlier one in the same frame has hidden goes nowhere, as a finger's would.
  for (Object* o : queued)
    if (!o->destroyed() && o->activeInHierarchy())
      if (auto* b = o->Get<Button>()) b->Click();

  if (input_.touchCount() == 0) return;
  Touch t = input_.GetTouch(0);
  if (t.phase == TouchPhase::Began) {
    Button* b = TopButtonAt(*this, t.position);
    pressed_ = b ? &b->object() : nullptr;
  } else if (t.phase == TouchPhase::Ended && input_.tapped()) {
    pressed_ = nullptr;
    if (Button* b = TopButtonAt(*this, t.position)) b->Click();
  } else if (t.phase == TouchPhase::Ended && pressed_) {
    Object* was = pressed_;
    pressed_ = nullptr;
    Button* b = TopButtonAt(*this, t.position);
    if (b && &b->object() == was) b->Click();
  } else if (t.phase == TouchPhase::Canceled) {
    pressed_ = nullptr;
  }
}

void Player::Frame(float dt) {
  dt_ = dt;
  input_.BeginFrame();
  StartPending();
  DeliverClicks();

  std::vector<Component*> active;
  std::vector<Animator*> animators;
  for (size_t i = 0; i < roots_.size(); ++i) {
    std::function<void(Object&)> collect = [&](Object& o) {
      if (!o.activeSelf() || o.destroyed()) return;
      for (auto& c : o.components_) {
        if (c->destroyed() || !c->started_) continue;
        active.push_back(c.get());
        if (auto* a = dynamic_cast<Animator*>(c.get())) animators.push_back(a);
      }
      for (size_t k = 0; k < o.children_.size(); ++k) collect(*o.children_[k]);
    };
    collect(*roots_[i]);
  }
  for (Component* c : active)
    if (!c->destroyed()) c->Update();
  for (Animator* a : animators)
    if (!a->destroyed()) a->Advance(dt);
  gui_.items_.clear();
  for (Component* c : active)
    if (!c->destroyed()) c->OnGUI();

  RemoveDestroyed();
  UpdateButtonLooks();
  input_.EndFrame();
  ++frames_;
}

// After the frame, so that the looks match the screens the frame has left shown.
void Player::UpdateButtonLooks() {
  pressedLook_ = hovered_ = nullptr;
  bool held = input_.touchCount() > 0 && input_.GetTouch(0).phase != TouchPhase::Ended &&
              input_.GetTouch(0).phase != TouchPhase::Canceled;
  if (held && pressed_) {
    Button* b = TopButtonAt(*this, input_.GetTouch(0).position);
    if (b && &b->object() == pressed_) pressedLook_ = pressed_;
  } else if (auto at = input_.hoverPosition(); at && !held) {
    if (Button* b = TopButtonAt(*this, *at)) hovered_ = &b->object();
  }
}

void Player::SetApplicationPaused(bool paused) {
  std::vector<Component*> all;
  for (size_t i = 0; i < roots_.size(); ++i)
    Visit(*roots_[i], [&](Object& o) {
      for (auto& c : o.components_)
        if (c->started_ && !c->destroyed()) all.push_back(c.get());
    });
  for (Component* c : all)
    if (!c->destroyed()) c->OnApplicationPause(paused);
  RemoveDestroyed();
}

void Player::RemoveDestroyed() {
  if (!destroyPending_) return;
  destroyPending_ = false;
  if (pressed_ && pressed_->destroyed()) pressed_ = nullptr;
  if (pressedLook_ && pressedLook_->destroyed()) pressedLook_ = nullptr;
  if (hovered_ && hovered_->destroyed()) hovered_ = nullptr;
  std::erase_if(pendingStart_, [](Component* c) { return c->destroyed(); });
  std::function<void(Object&)> sweep = [&](Object& o) {
    std::erase_if(o.components_, [](auto& c) { return c->destroyed(); });
    std::erase_if(o.children_, [](auto& ch) { return ch->destroyed(); });
    for (auto& ch : o.children_) sweep(*ch);
  };
  std::erase_if(roots_, [](auto& r) { return r->destroyed(); });
  for (auto& r : roots_) sweep(*r);
}

Camera* Player::mainCamera() const {
  Object* o = Find("Main Camera");
  return o ? o->Get<Camera>() : nullptr;
}

}  // namespace engine
