/*
 * Exercises the object tree and the life of its components through a bare player. A test builds
 * objects, starts the player and steps it with Frame, then looks at the tree or at the log that
 * Probe components share. The order in that log is the contract: components wake before they
 * start, start before they update, and one made during a frame starts in the next. Further tests
 * cover children built on demand, clicks, animation and the camera.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/widgets.h"
#include "engine_fixture.h"

namespace engine {
namespace {

using testing::MakeBarePlayer;

// Records the moments the player calls, in order, into a shared log.
class Probe : public ComponentOf<Probe> {
 public:
  // The log is borrowed and must outlive the calls made on the probe; null switches logging off.
  explicit Probe(std::vector<std::string>* log = nullptr, std::string tag = "")
      : log_(log), tag_(tag) {}
  void Awake() override { Log("awake"); }
  void Start() override { Log("start"); }
  void Update() override {
    Log("update");
    if (onUpdate) onUpdate(*this);
  }
  void OnApplicationPause(bool paused) override { Log(paused ? "pause" : "resume"); }
  // Runs after the update is logged. The probe is passed in, so a handler that was copied along
  // can act on the copy instead of the original.
  std::function<void(Probe&)> onUpdate;

 private:
  void Log(const std::string& what) {
    if (log_) log_->push_back(tag_ + ":" + what);
  }
  // Copied with the probe: an instantiated copy writes into the same log under its template's tag,
  // which is how the copy of "t" shows up below.
  std::vector<std::string>* log_;
  std::string tag_;
};

TEST(ObjectTree, FindsByNameAndPathAlsoWhileHidden) {
  auto player = MakeBarePlayer();
  Object& canvas = player->CreateObject("Canvas");
  Object& menu = canvas.AddChild("Menu");
  menu.SetActive(false);
  Object& resume = menu.AddChild("mPause").AddChild("Resume");
  EXPECT_EQ(player->Find("Canvas"), &canvas);
  EXPECT_EQ(canvas.Find("Menu/mPause/Resume"), &resume);
  EXPECT_EQ(player->FindPath("Canvas/Menu/mPause/Resume"), &resume);
  EXPECT_EQ(canvas.Find("Menu/mPause/Nope"), nullptr);
  EXPECT_EQ(player->Find("Menu"), nullptr) << "Find looks at top-level objects only";
  // Resume's own flag is untouched by the hidden Menu above it; only activeInHierarchy takes the
  // ancestors into account.
  EXPECT_FALSE(resume.activeInHierarchy());
  EXPECT_TRUE(resume.activeSelf());
  EXPECT_EQ(resume.Path(), "Canvas/Menu/mPause/Resume");
}

TEST(ObjectTree, WorldTransformFollowsParents) {
  auto player = MakeBarePlayer();
  Object& root = player->CreateObject("Root");
  root.SetPosition({10, 0, 0});
  root.SetRotation(Quat::AngleZ(90));
  Object& child = root.AddChild("Child");
  child.SetLocalPosition({1, 0, 0});
  // Turned by the parent's 90 degrees, (1, 0, 0) becomes (0, 1, 0); adding the parent's (10, 0, 0)
  // gives (10, 1, 0).
  Vec3 p = child.position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 1, 1e-5);
  // A world position has to go back through the parent: less (10, 0, 0) it is (-7, 4, -1), and
  // turned by -90 degrees the local position is (4, 7, -1).
  child.SetPosition({3, 4, -1});
  EXPECT_NEAR(child.position().x, 3, 1e-5);
  EXPECT_NEAR(child.position().y, 4, 1e-5);
  EXPECT_NEAR(child.position().z, -1, 1e-5);
}

TEST(ObjectTree, RectPlacementByPivotPositionAndSize) {
  auto player = MakeBarePlayer(1000, 2000);
  Object& canvas = player->CreateObject("Canvas");
  canvas.SetRectTransform(RectTransform::Stretch());
  Object& w = canvas.AddChild("Widget");
  w.SetRectTransform({});
  // Pivot x = 1 puts the position on the right edge, so the left one is at 300 - 100 = 200; pivot
  // y = 0 leaves y at 400.
  w.SetPivot({1, 0});
  w.SetScreenPosition({300, 400});
  w.SetSize({100, 50});
  EXPECT_EQ(w.ScreenRect(), (Rect{200, 400, 100, 50}));
  // A stretched child follows its parent, with an offset kept on its right edge.
  Object& label = w.AddChild("Label");
  label.SetRectTransform(RectTransform::Stretch());
  // Negative means inwards: the label is 100 - 10 = 90 wide, and its left edge stays with the
  // parent's.
  label.rectTransform().offsetMax.x = -10;
  EXPECT_EQ(label.ScreenRect(), (Rect{200, 400, 90, 50}));
  w.SetScreenPosition({500, 400});
  EXPECT_EQ(label.ScreenRect(), (Rect{400, 400, 90, 50}));
  // Changing the pivot keeps the rectangle where it is.
  w.SetPivot({0, 0});
  EXPECT_EQ(w.ScreenRect(), (Rect{400, 400, 100, 50}));
}

TEST(Lifecycle, InitialSceneIsWokenBeforeAnythingStartsAndNewObjectsStartNextFrame) {
  std::vector<std::string> log;
  auto player = MakeBarePlayer();
  player->CreateObject("A").Add<Probe>(&log, "a");
  Object& b = player->CreateObject("B");
  Probe& pb = b.Add<Probe>(&log, "b");
  // A template is no part of the scene: its probe logs nothing at Start, and only the copy made of
  // it is heard.
  Object& tmpl = player->CreateTemplate("T");
  tmpl.Add<Probe>(&log, "t");
  pb.onUpdate = [&](Probe&) {
    // frameCount is still 0 during the first Frame, so this makes a single copy and not one in
    // every update.
    if (player->frameCount() == 0) player->Instantiate(tmpl, b);
  };
  player->Start();
  // All wake before any starts, so a Start may rely on what another component's Awake has set up.
  EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "b:awake", "a:start", "b:start"}));
  log.clear();
  player->Frame(0.1f);
  // The copy wakes when it is made and neither starts nor updates in the frame it was made in.
  EXPECT_EQ(log, (std::vector<std::string>{"a:update", "b:update", "t:awake"}));
  log.clear();
  player->Frame(0.1f);
  // Waiting starts run before the updates of the frame, even those of objects that come earlier in
  // the tree.
  EXPECT_EQ(log, (std::vector<std::string>{"t:start", "a:update", "b:update", "t:update"}));
}

TEST(Lifecycle, HiddenObjectsDoNotUpdateAndPauseReachesEveryone) {
  std::vector<std::string> log;
  auto player = MakeBarePlayer();
  Object& a = player->CreateObject("A");
  a.Add<Probe>(&log, "a");
  player->Start();
  // Hiding stops the updates, yet pause and resume must still arrive, or a hidden component would
  // miss the change.
  a.SetActive(false);
  log.clear();
  player->Frame(0.1f);
  EXPECT_TRUE(log.empty());
  player->SetApplicationPaused(true);
  player->SetApplicationPaused(false);
  EXPECT_EQ(log, (std::vector<std::string>{"a:pause", "a:resume"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  auto player = MakeBarePlayer();
  Object& parent = player->CreateObject("P");
  Object& child = parent.AddChild("C");
  child.AddChild("Grandchild");
  player->Start();
  // Destroy only marks the child. Until the next Frame ends childCount still counts it while
  // FindChild already skips it, so the two disagree.
  player->Destroy(child);
  EXPECT_EQ(parent.childCount(), 1u) << "still there until the frame ends";
  EXPECT_EQ(parent.FindChild("C"), nullptr) << "but no longer found";
  player->Frame(0.1f);
  EXPECT_EQ(parent.childCount(), 0u);
}

TEST(Lifecycle, InstantiateCopiesSubtreeComponentsAndPlacement) {
  auto player = MakeBarePlayer();
  Object& tmpl = player->CreateTemplate("Button");
  tmpl.SetRectTransform({});
  tmpl.rectTransform().pivot = {0, 1};
  auto& b = tmpl.Add<Button>();
  int clicks = 0;
  // The handler holds a reference to the counter, so a click on the copy raises the same number.
  b.AddListener([&] { ++clicks; });
  tmpl.AddChild("Label").Add<Label>().text = "hi";
  Object& parent = player->CreateObject("Canvas");
  player->Start();
  Object& copy = player->Instantiate(tmpl, parent);
  EXPECT_EQ(copy.parent(), &parent);
  EXPECT_EQ(copy.rectTransform().pivot, (Vec2{0, 1}));
  ASSERT_NE(copy.Find("Label"), nullptr);
  EXPECT_EQ(copy.GetInChildren<Label>()->text, "hi");
  // Changing the copy and then reading the template shows that the label was duplicated, not
  // shared.
  copy.GetInChildren<Label>()->text = "changed";
  EXPECT_EQ(tmpl.GetInChildren<Label>()->text, "hi") << "the template is not shared";
  copy.Get<Button>()->Click();
  EXPECT_EQ(clicks, 1) << "handlers are copied with the button";
}

// Children left for later are made once, by their builders in order, at whichever first look
// comes: every way of reaching them finds the whole subtree, and a child added goes after them.
TEST(LaterChildren, MadeOnceAtTheFirstLookOfAnyKind) {
  // Each entry is one way to reach the children and runs on a fresh player, since the first look
  // uses the builders up. SetActive counts as a look although it asks for no child.
  const std::vector<std::pair<const char*, std::function<void(Object&)>>> looks = {
      {"childCount", [](Object& o) { EXPECT_EQ(o.childCount(), 2u); }},
      {"child", [](Object& o) { EXPECT_EQ(o.child(1).name(), "Second"); }},
      {"FindChild", [](Object& o) { EXPECT_NE(o.FindChild("First"), nullptr); }},
      {"Find by path",
       [](Object& o) { EXPECT_NE(o.player().FindPath("Canvas/Menu/First/Inner"), nullptr); }},
      {"GetInChildren", [](Object& o) { EXPECT_EQ(o.GetInChildren<Label>()->text, "inner"); }},
      {"AddChild", [](Object& o) { EXPECT_EQ(o.AddChild("Third").name(), "Third"); }},
      {"SetActive", [](Object& o) { o.SetActive(true); }},
      {"Instantiate",
       [](Object& o) {
         EXPECT_NE(o.player().Instantiate(o, *o.parent()).Find("First/Inner"), nullptr);
       }},
      {"Instantiate of an ancestor",
       [](Object& o) {
         // Here the unbuilt menu is not what is copied but lies beneath it, so copying has to
         // build at every depth. The original is built as well, as the check after the look
         // expects.
         Object& copy = o.player().Instantiate(*o.parent(), o.player().CreateObject("Elsewhere"));
         EXPECT_NE(copy.Find("Menu/First/Inner"), nullptr);
       }},
  };
  for (const auto& [what, look] : looks) {
    SCOPED_TRACE(what);
    auto player = MakeBarePlayer();
    Object& menu = player->CreateObject("Canvas").AddChild("Menu");
    // Hidden, so that the SetActive case has a change to make.
    menu.SetActive(false);
    std::vector<std::string> runs;
    menu.BuildChildrenLater([&](Object& o) {
      runs.push_back("first");
      o.AddChild("First").AddChild("Inner").Add<Label>().text = "inner";
    });
    menu.BuildChildrenLater([&](Object& o) {
      runs.push_back("second");
      // A builder looks at and adds to the very object being built; this must not set the builders
      // off again, or "first" and "second" would be logged more than once.
      EXPECT_NE(o.FindChild("First"), nullptr) << "a later builder sees the earlier one's";
      o.AddChild("Second");
    });
    player->Start();
    player->Frame(0.1f);
    EXPECT_TRUE(menu.childrenLater()) << "nothing looked yet";
    look(menu);
    EXPECT_FALSE(menu.childrenLater());
    EXPECT_EQ(runs, (std::vector<std::string>{"first", "second"}));
    // At least two, because the AddChild case brings a third.
    ASSERT_GE(menu.childCount(), 2u);
    EXPECT_EQ(menu.child(0).name(), "First");
    EXPECT_EQ(menu.child(1).name(), "Second");
    EXPECT_EQ(runs.size(), 2u) << "made once";
  }
}

// Made after the start, their components wake and start as an instantiated copy's do; before
// it, they belong to the initial scene. The walks of the whole scene (waking, translating) do
// not make them.
TEST(LaterChildren, ComponentsWakeAsTheyAreMadeAndWalksLeaveThemForLater) {
  std::vector<std::string> log;
  auto player = MakeBarePlayer();
  Object& a = player->CreateObject("A");
  a.Add<Probe>(&log, "a");
  Object& later = player->CreateObject("Later");
  later.BuildChildrenLater([&](Object& o) { o.AddChild("C").Add<Probe>(&log, "c"); });
  player->Start();
  player->Retranslate();
  EXPECT_TRUE(later.childrenLater());
  EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:start"}));
  log.clear();
  player->Frame(0.1f);
  EXPECT_TRUE(later.childrenLater()) << "a frame's updates do not make them";
  // The child wakes at once, outside any frame, but its start waits for the next one, where it
  // comes ahead of all updates.
  later.BuildChildren();
  EXPECT_EQ(log, (std::vector<std::string>{"a:update", "c:awake"}));
  log.clear();
  player->Frame(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"c:start", "a:update", "c:update"}));

  log.clear();
  auto before = MakeBarePlayer();
  Object& early = before->CreateObject("Early");
  early.BuildChildrenLater([&](Object& o) { o.AddChild("C").Add<Probe>(&log, "c"); });
  before->CreateObject("B").Add<Probe>(&log, "b");
  // This look comes before Start, so the child joins the initial scene and wakes in tree order:
  // ahead of B, although B's probe was added first.
  EXPECT_NE(early.FindChild("C"), nullptr);
  before->Start();
  EXPECT_EQ(log, (std::vector<std::string>{"c:awake", "b:awake", "c:start", "b:start"}));
}

TEST(Clicks, DeliveredOnReleaseOverTheSameButtonAndBlockedByWhatIsOnTop) {
  auto player = MakeBarePlayer(100, 100);
  Object& canvas = player->CreateObject("Canvas");
  canvas.SetRectTransform(RectTransform::Stretch());
  auto make = [&](const char* name, Rect r) -> Object& {
    Object& o = canvas.AddChild(name);
    o.SetRectTransform({});
    // With the pivot at (0, 0) the screen position is the corner of the rectangle, so r can be
    // used unchanged.
    o.SetPivot({0, 0});
    o.SetScreenPosition({r.x, r.y});
    o.SetSize({r.width, r.height});
    o.Add<Image>();
    return o;
  };
  int a = 0, b = 0;
  make("A", {0, 0, 50, 50}).Add<Button>().AddListener([&] { ++a; });
  make("B", {50, 0, 50, 50}).Add<Button>().AddListener([&] { ++b; });
  make("Cover", {0, 50, 100, 50});  // an image over nothing pressable
  player->Start();
  Input& in = player->input();
  // Press and release go into separate frames, each run to its end, so the button is held for a
  // moment as a real finger would hold it.
  auto tap = [&](Vec2 down, Vec2 up) {
    in.FeedTouch(TouchPhase::Began, down);
    player->Frame(0.01f);
    in.FeedTouch(TouchPhase::Ended, up);
    player->Frame(0.01f);
  };
  tap({10, 10}, {20, 20});
  EXPECT_EQ(a, 1);
  tap({10, 10}, {60, 10});  // released over another button: no click
  EXPECT_EQ(a + b, 1);
  // An image later in the tree covers the button beneath it.
  Object& over = make("Over", {40, 0, 20, 20});
  over.Get<Image>()->raycastTarget = true;
  // The point (55, 10) lies in B, which spans x 50 to 100, and in Over, which spans 40 to 60. Over
  // takes the touch only while it is a raycast target.
  tap({55, 10}, {55, 10});
  EXPECT_EQ(b, 0);
  over.Get<Image>()->raycastTarget = false;
  tap({55, 10}, {55, 10});
  EXPECT_EQ(b, 1);
}

TEST(AnimatorTest, PlaysFromAStartTimeAndCallsBackOnceAtTheEnd) {
  auto player = MakeBarePlayer();
  Object& o = player->CreateObject("O");
  auto& anim = o.Add<Animator>();
  std::vector<float> applied;
  int ends = 0;
  // A state has a length in seconds, a function that applies the look for a time from 0 to 1, and
  // one called at the end.
  anim.AddState("Fade",
                {0.5f, [&](Object&, float t) { applied.push_back(t); }, [&](Object&) { ++ends; }});
  player->Start();
  EXPECT_EQ(anim.stateName(), "");
  EXPECT_EQ(anim.normalizedTime(), 0);
  // The start time is a share of the clip, not seconds: from 0.5, a frame of 0.125 s in a clip of
  // 0.5 s adds 0.25 and gives 0.75.
  anim.Play("Fade", 0.5f);
  EXPECT_EQ(applied.back(), 0.5f) << "the look is applied at once";
  player->Frame(0.125f);
  EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.75f);
  // 0.75 + 1 would overshoot; the time stops at exactly 1 and the end is called once.
  player->Frame(0.5f);
  EXPECT_EQ(anim.normalizedTime(), 1.0f);
  EXPECT_EQ(ends, 1);
  player->Frame(0.5f);
  EXPECT_EQ(ends, 1) << "a finished clip stays at its end";
  anim.Play("Fade", 1.0f);
  player->Frame(0.01f);
  EXPECT_EQ(ends, 2) << "a clip started at its end still calls back";
  // An unknown state is ignored and the current one stays.
  anim.Play("Missing", 0);
  EXPECT_EQ(anim.stateName(), "Fade");
}

TEST(CameraTest, ScreenAndWorldPointsRoundTrip) {
  auto player = MakeBarePlayer(1080, 1920);
  Object& o = player->CreateObject("Main Camera");
  o.SetPosition({0, 3, -10});
  auto& cam = o.Add<Camera>();
  // Half the height of the view in world units: 960 pixels are 8 units, so one unit is 120 pixels
  // and the top edge lies at 3 + 8 = 11.
  cam.orthographicSize = 8;
  EXPECT_EQ(player->mainCamera(), &cam);
  Vec3 centre = cam.ScreenToWorldPoint({540, 960, 0});
  EXPECT_NEAR(centre.x, 0, 1e-5);
  EXPECT_NEAR(centre.y, 3, 1e-5);
  Vec3 top = cam.ScreenToWorldPoint({540, 1920, 0});
  EXPECT_NEAR(top.y, 11, 1e-4);
  // By the same scale this is x = 540 + 2 * 120 = 780 and y = 960 - 4 * 120 = 480.
  Vec2 back = cam.WorldToScreenPoint({2, -1, 0});
  Vec3 again = cam.ScreenToWorldPoint({back.x, back.y, 0});
  EXPECT_NEAR(again.x, 2, 1e-4);
  EXPECT_NEAR(again.y, -1, 1e-4);
}

}  // namespace
}  // namespace engine
