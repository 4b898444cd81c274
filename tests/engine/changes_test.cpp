// A frame does work only for what changed: the draw list is built again only after a change,
// ended animators are not advanced, and the buttons' looks follow the scene under a still
// pointer. What must not change with it: the order of the frame's calls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "engine/widgets.h"
#include "engine_fixture.h"

namespace engine::testing {
namespace {

struct Scene {
  std::unique_ptr<Player> player = MakeBarePlayer(400, 400);
  Object& camera = player->CreateObject("Main Camera");
  Object& world = player->CreateObject("World");
  Object& canvas = player->CreateObject("Canvas");

  Scene() {
    camera.Add<Camera>();
    canvas.SetRectTransform(RectTransform::Stretch());
  }
  Object& Button(const std::string& name, Rect r) {
    Object& o = canvas.AddChild(name);
    o.SetRectTransform({});
    o.SetPivot({0, 0});
    o.SetScreenPosition({r.x, r.y});
    o.SetSize({r.width, r.height});
    o.Add<Image>();
    o.Add<engine::Button>();
    return o;
  }
  // Whether a change and the frame after it left a draw list different from the one before.
  bool Changed(const std::function<void()>& change = [] {}) {
    uint64_t before = player->drawListVersion();
    change();
    player->Frame(1.0f / 60);
    return player->drawListVersion() != before;
  }
};

TEST(Changes, TheDrawListIsBuiltAgainOnlyForAChangeItShows) {
  Scene s;
  auto& sprite = s.world.AddChild("Cell").Add<SpriteRenderer>();
  Object& label = s.canvas.AddChild("Label");
  label.SetRectTransform(RectTransform::Stretch());
  s.player->Start();
  s.Changed();
  struct Case {
    const char* name;
    std::function<void()> change;
    bool shows;
  };
  for (const Case& c : std::vector<Case>{
           {"nothing", [] {}, false},
           {"a colour set to what it is",
            [&] {
              sprite.color = Color{1, 1, 1, 1};
            },
            false},
           {"a colour",
            [&] {
              sprite.color = Color{1, 0, 0, 1};
            },
            true},
           {"a part of a colour", [&] { sprite.color.edit().a = 0.5f; }, true},
           {"a picture", [&] { sprite.picture = "hex"; }, true},
           {"a place",
            [&] {
              sprite.object().SetLocalPosition({1, 0, 0});
            },
            true},
           {"a place set to where it is",
            [&] {
              sprite.object().SetLocalPosition({1, 0, 0});
            },
            false},
           {"the camera", [&] { s.camera.Get<Camera>()->orthographicSize = 2; }, true},
           {"hidden", [&] { sprite.object().SetActive(false); }, true},
           {"a text that comes", [&] { label.Add<Label>(); }, false},
       }) {
    EXPECT_EQ(s.Changed(c.change), c.shows) << c.name;
    EXPECT_EQ(s.player->drawList(), s.player->BuildDrawList()) << c.name;
  }
}

// A set's sprites are drawn as sprites of objects of their own would be: placed from the set's
// object, far first among the other sprites, the clear and the shrunk to nothing left out.
TEST(Changes, ASpriteSetDrawsAsObjectsOfItsOwnWould) {
  const Vec3 near{0, 0, -1}, far{2, 1, 0.5f};
  const Color tint{1, 0.5f, 0.25f, 0.75f};
  Scene own, set;
  for (Scene* s : {&own, &set}) s->world.SetLocalPosition({1, 2, 0});
  for (auto [at, color, scale] : {std::tuple{near, tint, 1.0f},
                                  {far, tint, 1.5f},
                                  {Vec3{3, 0, 0}, Color{1, 1, 1, 0}, 1.0f},
                                  {Vec3{4, 0, 0}, tint, 0.0f}}) {
    Object& o = own.world.AddChild("Glow");
    o.SetLocalPosition(at);
    auto& sprite = o.Add<SpriteRenderer>();
    sprite.picture = "glow";
    sprite.size = Vec2{2, 3};
    sprite.color = color;
    sprite.scale = scale;
  }
  auto& glows = set.world.Add<SpriteSet>();
  glows.picture = "glow";
  glows.size = Vec2{2, 3};
  glows.sprites = {
      {near, tint, 1}, {far, tint, 1.5f}, {{3, 0, 0}, {1, 1, 1, 0}, 1}, {{4, 0, 0}, tint, 0}};
  for (Scene* s : {&own, &set}) {
    auto& between = s->world.AddChild("Cell").Add<SpriteRenderer>();
    between.color = Color{0, 1, 0, 1};
    s->player->Start();
  }
  const DrawList drawn = set.player->BuildDrawList();
  EXPECT_EQ(drawn, own.player->BuildDrawList());
  ASSERT_EQ(drawn.commands.size(), 3u);
  EXPECT_EQ(std::get<DrawQuad>(drawn.commands[2]).picture, "glow") << "the near one last";

  set.Changed();
  EXPECT_TRUE(set.Changed([&] { glows.sprites.edit()[0].scale = 2; }));
  EXPECT_EQ(set.player->drawList(), set.player->BuildDrawList());
}

TEST(Changes, AnEndedAnimatorCostsNothingAndOneStartedByAnEndKeepsTheTreeOrder) {
  Scene s;
  std::vector<std::string> log;
  auto clip = [&](const std::string& name, std::function<void(Object&)> onEnd = nullptr) {
    return Clip{
        2.0f / 60,
        [&log, name](Object&, float t) { log.push_back(name + std::to_string(int(t * 2))); },
        std::move(onEnd)};
  };
  Animator& first = s.world.AddChild("First").Add<Animator>();
  Animator& second = s.world.AddChild("Second").Add<Animator>();
  Animator& third = s.world.AddChild("Third").Add<Animator>();
  first.AddState("a", clip("a"));
  third.AddState("c", clip("c"));
  // Its end starts the animators before and after it in the tree.
  second.AddState("b", clip("b", [&](Object&) {
                    first.Play("a", 0);
                    third.Play("c", 0);
                  }));
  s.player->Start();
  second.Play("b", 0);
  for (int i = 0; i < 6; ++i) s.player->Frame(1.0f / 60);
  // The first animator starts after its turn in the frame, and advances from the next; the third
  // advances in the frame it was started in, as when every animator was visited in order.
  EXPECT_EQ(log, (std::vector<std::string>{"b0", "b1", "b2", "a0", "c0", "c1", "a1", "c2", "a2"}));
  EXPECT_FALSE(first.running() || second.running() || third.running());
}

TEST(Changes, AButtonAppearingUnderAStillPointerIsHovered) {
  Scene s;
  Object& button = s.Button("Play", {100, 100, 100, 50});
  button.SetActive(false);
  s.player->Start();
  s.player->input().FeedMouseMove({150, 120});
  s.player->Frame(1.0f / 60);
  EXPECT_EQ(s.player->hoveredButton(), nullptr);
  button.SetActive(true);
  s.player->Frame(1.0f / 60);
  EXPECT_EQ(s.player->hoveredButton(), &button) << "the scene changed, the pointer did not";
  button.Get<engine::Button>()->interactable = false;
  s.player->Frame(1.0f / 60);
  EXPECT_EQ(s.player->hoveredButton(), nullptr);
}

// A type that derives from a component type is still found as that type.
class Tinted : public SpriteRenderer {};

TEST(Changes, ComponentsAreFoundByTheirTypeAndLiveOnly) {
  Scene s;
  Object& o = s.world.AddChild("Cell");
  auto& image = o.Add<Image>();
  auto& sprite = o.Add<Tinted>();
  EXPECT_EQ(o.Get<Image>(), &image);
  EXPECT_EQ(o.Get<SpriteRenderer>(), &sprite);
  EXPECT_EQ(o.Get<Tinted>(), &sprite);
  EXPECT_EQ(o.Get<Label>(), nullptr);
  s.player->Destroy(image);
  EXPECT_EQ(o.Get<Image>(), nullptr);
}

}  // namespace
}  // namespace engine::testing
