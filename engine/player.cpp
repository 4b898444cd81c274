/*
 * Builds, copies, runs and takes down the tree of objects. A frame reads the input, starts pending
 * components, delivers clicks, then runs updates, animators and the GUI pass over lists collected
 * just before, and removes destroyed objects near its end. Destroying only sets marks, so the
 * plain pointers in those lists stay valid until that removal. Counters of world, UI and structure
 * changes tell the frame lists, the button looks and the draw list whether they must be worked out
 * again.
 */
#include "engine/player.h"

#include <algorithm>
#include <bit>

#include "engine/widgets.h"

namespace engine {

template <class F>
void Player::Visit(Object& o, const F& f) {
  f(o);
  // f may add children to o: the size is read again each round, so they are visited too, and an
  // index survives the vector's growth where an iterator would not.
  for (size_t i = 0; i < o.children_.size(); ++i) Visit(*o.children_[i], f);
}

void Gui::Label(Rect topLeftRect, std::string text, const GuiStyle& style) {
  items_.push_back({topLeftRect, std::move(text), style});
}

Player::Player(int screenWidth, int screenHeight, std::string version, PlayerServices services)
    : width_(screenWidth),
      height_(screenHeight),
      version_(std::move(version)),
      services_(std::move(services)) {
  // haptics() dereferences this pointer, so a player given none gets one that records.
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
  // A destroyed object stays in roots_ until RemoveDestroyed, so it is passed over here; of
  // several with the same name, the one created first wins.
  for (auto& r : roots_)
    if (r->name() == name && !r->destroyed()) return r.get();
  return nullptr;
}

Object* Player::FindPath(std::string_view path) const {
  size_t slash = path.find('/');
  // Without a slash the length is npos, which takes the whole path as a root's name.
  // "Canvas/Menu/mMain" finds the root "Canvas" and then asks it for "Menu/mMain".
  Object* root = Find(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  return root->Find(path.substr(slash + 1));
}

Object& Player::CreateTemplate(std::string name) {
  templates_.push_back(std::make_unique<Object>(*this, std::move(name)));
  // The mark keeps OnComponentAdded from waking components added to this object.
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
    // A copy is of the whole subtree, children left for later at any depth too.
    from.BuildChildren();
    CopyInto(from, to);
    to.localRotation_ = from.localRotation_;
    for (auto& c : from.components_) {
      if (c->destroyed()) continue;
      // The duplicate goes straight into the list, not through OnComponentAdded, so that it is not
      // woken before the whole copy stands.
      auto dup = c->Clone();
      dup->object_ = &to;
      dup->awoken_ = dup->started_ = false;
      // No collected list has generation 0, so AnimatorStarted ignores the copy until
      // CollectFrameLists gives it a slot of its own.
      dup->slotGeneration_ = 0;
      to.components_.push_back(std::move(dup));
    }
    for (auto& ch : from.children_)
      if (!ch->destroyed()) clone(*ch, to.AddChild(ch->name()));
  };
  clone(original, copy);
  // Before Start the copy is left asleep, as Start wakes the scene itself.
  if (started_ && !copy.isTemplate()) WakeTree(copy);
  return copy;
}

void Player::OnComponentAdded(Component& c) {
  if (!started_ || c.object().isTemplate()) return;
  // Set before the call, so that a WakeTree reached from inside Awake does not wake the component
  // a second time.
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

namespace {
void ShowInLanguage(const Texts& texts, Object& o) {
  // A label without a message id keeps the text it has.
  if (Label* label = o.Get<Label>(); label && !label->textId.empty())
    label->text = std::string(texts.Get(label->textId));
}
}  // namespace

void Player::Retranslate() {
  for (auto& root : roots_) Retranslate(*root);
  for (auto& t : templates_) Retranslate(*t);
}

void Player::Retranslate(Object& subtree) {
  Visit(subtree, [this](Object& o) { ShowInLanguage(texts(), o); });
}

// Marks the whole subtree and its components but frees nothing: the caller may be running inside
// one of them. RemoveDestroyed frees them later, and until then loops must check destroyed().
void Player::Destroy(Object& object) {
  std::function<void(Object&)> mark = [&](Object& o) {
    o.destroyed_ = true;
    for (auto& c : o.components_) c->destroyed_ = true;
    for (auto& ch : o.children_) mark(*ch);
  };
  mark(object);
  destroyPending_ = true;
  NoteStructureChange();
}

void Player::Destroy(Component& component) {
  component.destroyed_ = true;
  destroyPending_ = true;
  NoteStructureChange();
}

void Player::Start() {
  // Set first, so that a component added by an Awake or Start below is woken by OnComponentAdded
  // and queued. If it is not among those gathered in `all`, StartPending starts it in the next
  // frame.
  started_ = true;
  NoteStructureChange();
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
    // Taken out whole, since a Start may push to pendingStart_ while the batch is walked; clear()
    // makes sure the moved-from vector is empty.
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (Component* c : batch)
      if (!c->started_ && !c->destroyed()) {
        c->started_ = true;
        // CollectFrameLists takes only started components, so a start has to count as a structure
        // change for this one to join the lists of the same frame.
        NoteStructureChange();
        c->Start();
      }
  }
}

namespace {
// Later in tree order is drawn on top, so the last hit wins.
void PointerTarget(Object& o, Vec2 p, Object*& top) {
  // An inactive or destroyed object hides its whole subtree from the pointer.
  if (!o.activeSelf() || o.destroyed()) return;
  if (auto* img = o.Get<Image>();
      img && img->raycastTarget && o.hasRect() && o.ScreenRect().Contains(p))
    top = &o;
  for (size_t i = 0; i < o.childCount(); ++i) PointerTarget(o.child(i), p, top);
}
}  // namespace

Object* Player::PointerTargetAt(Vec2 p) const {
  Object* top = nullptr;
  for (size_t i = 0; i < objectCount(); ++i) PointerTarget(object(i), p, top);
  return top;
}

Button* Player::ButtonAt(Vec2 p) const {
  for (Object* o = PointerTargetAt(p); o; o = o->parent())
    if (auto* b = o->Get<Button>()) return b;
  return nullptr;
}

namespace {
Button* TopButtonAt(const Player& player, Vec2 p) {
  // The search has already ended at the nearest button, so one that is not interactable blocks the
  // pointer and does not pass it on to a button further up.
  Button* b = player.ButtonAt(p);
  return b && b->interactable ? b : nullptr;
}
}  // namespace

void Player::QueueClick(Object& button) {
  queuedClicks_.push_back(&button);
}

void Player::DeliverClicks() {
  // Moved out first: a click queued by one of these Click calls lands in the emptied list and
  // waits for the next frame.
  auto queued = std::move(queuedClicks_);
  queuedClicks_.clear();
  // A click that an earlier one in the same frame has hidden goes nowhere, as a finger's would.
  for (Object* o : queued)
    if (!o->destroyed() && o->activeInHierarchy())
      if (auto* b = o->Get<Button>()) b->Click();

  if (input_.touchCount() == 0) return;
  Touch t = input_.GetTouch(0);
  // Only the first touch presses buttons. Began remembers the object under it, and an end that is
  // no tap clicks only if that same object's button is on top again, so sliding off before lifting
  // cancels the click.
  if (t.phase == TouchPhase::Began) {
    Button* b = TopButtonAt(*this, t.position);
    pressed_ = b ? &b->object() : nullptr;
  } else if (t.phase == TouchPhase::Ended && input_.tapped()) {
    // A tap clicks whatever button is under it now, without asking which one the touch began on.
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

void Player::CollectFrameLists() {
  if (lists_.structure == structureChanges_) return;
  lists_.structure = structureChanges_;
  // A new generation voids the slots given before. An animator left out this time keeps its old
  // slot number, but AnimatorStarted sees the old generation and leaves the bits alone.
  const uint64_t generation = ++lists_.generation;
  lists_.updates.clear();
  lists_.guis.clear();
  lists_.animators.clear();
  auto collect = [&](auto& self, Object& o) -> void {
    if (!o.activeSelf() || o.destroyed()) return;
    for (auto& c : o.components_) {
      if (c->destroyed() || !c->started_) continue;
      if (c->updates_) lists_.updates.push_back(c.get());
      if (c->guis_) lists_.guis.push_back(c.get());
      if (c->type_ == &kComponentType<Animator>) {
        c->slotGeneration_ = generation;
        c->slot_ = static_cast<uint32_t>(lists_.animators.size());
        lists_.animators.push_back(static_cast<Animator*>(c.get()));
      }
    }
    for (size_t k = 0; k < o.children_.size(); ++k) self(self, *o.children_[k]);
  };
  for (size_t i = 0; i < roots_.size(); ++i) collect(collect, *roots_[i]);
  // One word for each 64 animators, rounded up: 65 of them need (65 + 63) / 64 = 2 words, and
  // animator 64 is bit 0 of word 1.
  lists_.running.assign((lists_.animators.size() + 63) / 64, 0);
  for (size_t i = 0; i < lists_.animators.size(); ++i)
    if (lists_.animators[i]->running()) lists_.running[i / 64] |= uint64_t{1} << (i % 64);
}

void Player::AnimatorStarted(Animator& animator) {
  // An animator outside the current lists has no bit to set; if it is collected later, its
  // running() is read then.
  if (lists_.generation == 0 || animator.slotGeneration_ != lists_.generation) return;
  lists_.running[animator.slot_ / 64] |= uint64_t{1} << (animator.slot_ % 64);
}

// In tree order, as every animator of the frame's lists were visited; an ended one costs
// nothing. One that an end call starts is advanced in this frame if it comes later in the tree,
// from the next frame on if earlier.
void Player::AdvanceAnimators(float dt) {
  std::vector<uint64_t>& running = lists_.running;
  for (size_t w = 0; w < running.size(); ++w) {
    uint64_t done = 0;
    // The word is read again each round, so a bit that AnimatorStarted sets during Advance is
    // noticed, unless done already covers it.
    for (uint64_t todo; (todo = running[w] & ~done) != 0;) {
      int b = std::countr_zero(todo);
      uint64_t bit = uint64_t{1} << b;
      // Marks b and every lower bit as passed. With b = 5, bit is 32 and bit - 1 is 31, so done
      // gains 63: an animator started meanwhile in slot 3 waits for the next frame, one in slot 9
      // still runs in this one.
      done |= bit | (bit - 1);
      Animator* a = lists_.animators[w * 64 + static_cast<size_t>(b)];
      if (!a->destroyed()) a->Advance(dt);
      // Asked after Advance, as an animator may have been started again by its own end and must
      // then keep its bit.
      if (a->destroyed() || !a->running()) running[w] &= ~bit;
    }
  }
}

void Player::Frame(float dt) {
  dt_ = dt;
  input_.BeginFrame(dt);
  // Starts and clicks come before the lists are collected, so that components started now, and
  // whatever a click shows or hides, count in this frame. A component that a click creates stays
  // pending and joins in the next one.
  StartPending();
  DeliverClicks();
  CollectFrameLists();

  // The lists stay as collected until the next frame, as the frame's components and animators
  // are those that were active when it began.
  for (Component* c : lists_.updates)
    if (!c->destroyed()) c->Update();
  AdvanceAnimators(dt);
  gui_.items_.clear();
  for (Component* c : lists_.guis)
    if (!c->destroyed()) c->OnGUI();
  // The labels are drawn anew each frame, so they are compared with the last ones; an overlay that
  // says the same does not cause a new draw list.
  if (gui_.items_ != gui_.shown_) {
    gui_.shown_ = gui_.items_;
    guiChanged_ = true;
  }

  // Must follow the last use of lists_, whose pointers to removed components dangle from here on.
  // The structure change it notes makes the next frame collect them again before they are
  // followed.
  RemoveDestroyed();
  UpdateButtonLooks();
  input_.EndFrame();
  ++frames_;
}

Player::Seen Player::Now() const {
  // Watched fields are counted apart from this player's own notes; adding the two lets a step in
  // either show as a different number.
  return {watchedChanges[kWorldPart].load(std::memory_order_relaxed) + worldChanges_,
          watchedChanges[kUiPart].load(std::memory_order_relaxed) + uiChanges_, structureChanges_,
          pictures_.changes()};
}

// After the frame, so that the looks match the screens the frame has left shown. Hit-tested only
// when the scene or the pointer changed since the last time.
void Player::UpdateButtonLooks() {
  Pointer pointer;
  pointer.touches = input_.touchCount();
  if (pointer.touches > 0) {
    pointer.phase = input_.GetTouch(0).phase;
    pointer.at = input_.GetTouch(0).position;
  }
  pointer.hover = input_.hoverPosition();
  pointer.pressed = pressed_;
  Seen now = Now();
  if (lookedPointer_ && *lookedPointer_ == pointer && looked_ == now) return;
  lookedPointer_ = pointer;
  looked_ = now;

  pressedLook_ = hovered_ = nullptr;
  bool held = input_.touchCount() > 0 && input_.GetTouch(0).phase != TouchPhase::Ended &&
              input_.GetTouch(0).phase != TouchPhase::Canceled;
  // A held touch shows its button as pressed only while it is over it. pressed_ itself is kept, so
  // sliding back brings the look back.
  if (held && pressed_) {
    Button* b = TopButtonAt(*this, input_.GetTouch(0).position);
    if (b && &b->object() == pressed_) pressedLook_ = pressed_;
  } else if (auto at = input_.hoverPosition(); at && !held) {
    if (Button* b = TopButtonAt(*this, *at)) hovered_ = &b->object();
  }
}

// Each part of the list is built again only when something it shows changed, and the list
// counts as new only when a part came out different.
const DrawList& Player::drawList() {
  const Seen now = Now();
  // New structure or newly painted pictures can show in either part, so they rebuild both.
  const bool shared = now.structure != drawn_.structure || now.pictures != drawn_.pictures;
  const bool world = shared || now.world != drawn_.world;
  const bool ui = shared || now.ui != drawn_.ui || guiChanged_ || drawnPressed_ != pressedLook_ ||
                  drawnHovered_ != hovered_;
  if (!world && !ui) return drawList_;
  std::vector<DrawCommand>& commands = drawList_.commands;
  bool changed = false;
  if (ui) {
    std::vector<DrawCommand> fresh;
    BuildUi(fresh);
    // The commands before worldCommands_ are the world's and the rest are the UI's, so either part
    // can be replaced without building the other.
    const auto shown = commands.begin() + static_cast<std::ptrdiff_t>(worldCommands_);
    if (!std::equal(fresh.begin(), fresh.end(), shown, commands.end())) {
      commands.erase(shown, commands.end());
      commands.insert(commands.end(), std::make_move_iterator(fresh.begin()),
                      std::make_move_iterator(fresh.end()));
      changed = true;
    }
  }
  if (world) {
    std::vector<DrawCommand> fresh;
    BuildWorld(fresh);
    const auto shown = commands.begin() + static_cast<std::ptrdiff_t>(worldCommands_);
    if (!std::equal(fresh.begin(), fresh.end(), commands.begin(), shown)) {
      // Counted before the UI's commands are moved in behind. If 2 world and 5 UI commands were
      // shown and 3 fresh ones come, the list becomes 3 + 5 and worldCommands_ 3.
      const size_t count = fresh.size();
      fresh.insert(fresh.end(), std::make_move_iterator(shown),
                   std::make_move_iterator(commands.end()));
      commands = std::move(fresh);
      worldCommands_ = count;
      changed = true;
    }
    // Opaque black when there is no main camera.
    Color clear{0, 0, 0, 1};
    if (Camera* cam = mainCamera()) clear = cam->background;
    if (!(clear == drawList_.clear)) {
      drawList_.clear = clear;
      changed = true;
    }
  }
  drawList_.screenWidth = width_;
  drawList_.screenHeight = height_;
  // Read after building, which may paint a picture to fit its shape.
  drawn_ = Now();
  guiChanged_ = false;
  drawnPressed_ = pressedLook_;
  drawnHovered_ = hovered_;
  if (changed) ++drawListVersion_;
  return drawList_;
}

uint64_t Player::drawListVersion() {
  drawList();
  return drawListVersion_;
}

void Player::SetApplicationPaused(bool paused) {
  // Gathered before the first call, since OnApplicationPause may change the tree. A component
  // destroyed by an earlier call is skipped, and its memory lasts until RemoveDestroyed below.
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
  NoteStructureChange();
  // These pointers have to be checked and dropped while the objects they point to still exist, so
  // before the sweep.
  if (pressed_ && pressed_->destroyed()) pressed_ = nullptr;
  if (pressedLook_ && pressedLook_->destroyed()) pressedLook_ = nullptr;
  if (hovered_ && hovered_->destroyed()) hovered_ = nullptr;
  std::erase_if(pendingStart_, [](Component* c) { return c->destroyed(); });
  // Erases marked children before going down into those left. Destroy marks whole subtrees, so an
  // erased child takes along nothing that should stay.
  auto sweep = [](auto& self, Object& o) -> void {
    std::erase_if(o.components_, [](auto& c) { return c->destroyed(); });
    std::erase_if(o.children_, [](auto& ch) { return ch->destroyed(); });
    for (auto& ch : o.children_) self(self, *ch);
  };
  std::erase_if(roots_, [](auto& r) { return r->destroyed(); });
  for (auto& r : roots_) sweep(sweep, *r);
}

Camera* Player::mainCamera() const {
  // Find looks at top-level objects only, so a camera deeper in the tree is not found.
  Object* o = Find("Main Camera");
  return o ? o->Get<Camera>() : nullptr;
}

}  // namespace engine
