/*
 * Checks what happens between starting the game and reaching the main menu. Each test starts a
 * game with the screen size or stored settings it needs, then drives the intro with frames of
 * chosen length, since the logo's fade and the switch to the menu depend on elapsed time. The menu
 * screens are made late, either during the intro or when something first looks one up, so even a
 * lookup in a test can trigger their creation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/snapshot.h"
#include "fixture.h"
#include "game/languages.h"
#include "printers.h"

namespace quorila::testing {
namespace {

using engine::Rect;
using engine::Vec2;

class MenuCreateTest : public GameTest {
 protected:
  // Looked up afresh on every call, so it stays right when a test starts a second game.
  engine::Object& Logo() { return *game().goIntro->FindChild("Logo"); }
  float LogoAlpha() { return Logo().Get<engine::Image>()->color->a; }
};

// The largest 9:16 area is used, centred across and pushed to the top. On 1080 x 2340 it is 1920
// high and starts 420 up from the bottom; on 1536 x 2048 it is 1152 wide with 192 left free at
// each side.
TEST_F(MenuCreateTest, MenuRectangleIsNineBySixteenAtTheTop) {
  struct {
    int w, h;
    Rect menu;
  } cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}},   {1080, 2340, {0, 420, 1080, 1920}},
      {1440, 3200, {0, 640, 1440, 2560}}, {1536, 2048, {192, 0, 1152, 2048}},
      {1200, 1920, {60, 0, 1080, 1920}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    StartGame({.width = c.w, .height = c.h});
    EXPECT_EQ(game().scrMenu, c.menu);
  }
}

TEST_F(MenuCreateTest, AboutScreenNamesTheVersion) {
  std::string error;
  SessionConfig config;
  config.fonts = Fonts().Get("", &error);
  // Session takes over the configuration below, so a failed font load has to stop the test here.
  ASSERT_TRUE(config.fonts) << error;
  config.version = "1.4";
  config.clock = std::make_unique<engine::FixedClock>(kTestNow, kTestOffset);
  Session session(std::move(config));
  session.UseRecordingJava();
  session.Start();
  EXPECT_EQ(session.game().goMenu->Find("mAbout/Name")->Get<engine::Label>()->text, "Quorila 1.4");
}

// The intro alone shows at first: the screens are made once its logo stands still, or sooner
// where something needs them, and then show what the start set: the symbols setting and the
// language read from the store, and the layout. Either way they come out the same.
TEST_F(MenuCreateTest, ScreensAreMadeOnceTheLogoStandsStillOrAtTheirFirstNeed) {
  // Indexed by early, so the two runs can be compared at the end.
  nlohmann::json objects[2];
  for (bool early : {false, true}) {
    SCOPED_TRACE(early ? "needed at the start" : "left to the intro");
    auto store = engine::MakeMemoryStore();
    store->SetInt("sy", 1);
    store->SetInt("la", LanguageSetting("de"));
    StartGame({.store = std::move(store)});
    if (early) {
      // The lookup is itself the early need: it makes the screens before any frame has run.
      EXPECT_NE(Item("mMain/Play"), nullptr);
    }
    EXPECT_EQ(game().goMenu->childrenLater(), !early);
    Frames(1, 1.0f);
    EXPECT_EQ(game().goMenu->childrenLater(), !early) << "not for the first frame";
    Frames(1, 0.5f);
    EXPECT_EQ(game().goMenu->childrenLater(), !early) << "nor while the logo fades in";
    // The fade ends at 1.5 s, which the two frames above add up to, so this is the first frame
    // with the logo at rest.
    Frames(1);
    EXPECT_FALSE(game().goMenu->childrenLater());
    EXPECT_EQ(Item("mHowTo/Img1/Symbols")->Get<engine::Image>()->color->a, 1);
    const engine::Label& play = *Item("mMain/Play")->GetInChildren<engine::Label>();
    EXPECT_EQ(play.text.get(), "Spielen");
    EXPECT_GT(play.fontSize.get(), 0);
    EXPECT_GT(Item("mMain/Play")->ScreenRect().width, 0);
    objects[early] = Snapshot(session())["objects"];
  }
  EXPECT_EQ(objects[0], objects[1]);
}

TEST_F(MenuCreateTest, IntroFadesTheLogoInAndOut) {
  struct {
    float dt;
    std::vector<float> alphas;  // after each frame until the main screen shows
  } cases[] = {
      {0.5f, {1 / 3.0f, 2 / 3.0f, 1, 1, 1, 1, 1, 0}},
      {0.75f, {0.5f, 1, 1, 1, 0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dt);
    StartGame({.width = 1080, .height = 2340});
    // An uneven colour shows that the fade writes alpha and leaves the other channels alone.
    Logo().Get<engine::Image>()->color = {0.2f, 0.4f, 0.6f, 0};
    for (size_t i = 0; i < c.alphas.size(); ++i) {
      Frames(1, c.dt);
      SCOPED_TRACE(i);
      EXPECT_EQ(game().state, StateIntro);
      EXPECT_FALSE(game().activeMenu.has_value());
      EXPECT_NEAR(LogoAlpha(), c.alphas[i], 1e-5f);
    }
    const float before = LogoAlpha();
    Frames(1, c.dt);  // reaches 4.5 s
    EXPECT_EQ(game().state, StateIdle);
    EXPECT_EQ(game().activeMenu, "mMain");
    EXPECT_FALSE(game().goIntro->activeSelf());
    EXPECT_TRUE(game().goMenu->activeSelf());
    EXPECT_TRUE(Item("mMain")->activeSelf());
    // The closing frame does not touch the logo, so in the second case it stays at 0.5.
    EXPECT_EQ(LogoAlpha(), before);
    EXPECT_EQ(Logo().Get<engine::Image>()->color, (engine::Color{0.2f, 0.4f, 0.6f, before}));
  }
}

TEST_F(MenuCreateTest, IntroLogoIsCentredOnTheWholeScreen) {
  StartGame({.width = 1080, .height = 2340});
  Frames(1, 0.1f);
  EXPECT_NEAR(Logo().Size().x, 702, 0.01f);
  EXPECT_NEAR(Logo().Size().y, 960, 0.01f);
  // Half of 1080 x 2340; the centre of the menu rectangle would be at y = 1380.
  EXPECT_EQ(Logo().ScreenPosition(), (Vec2{540, 1170}));
}

TEST_F(MenuCreateTest, OneLongFirstFrameSizesTheLogoAndEndsTheIntro) {
  StartGame({.width = 1080, .height = 2340});
  const float alpha = LogoAlpha();
  // Longer than the whole 4.5 s intro, so sizing the logo and leaving for the menu must both
  // happen in this one frame, with no fade step between them.
  Frames(1, 5);
  EXPECT_NEAR(Logo().Size().x, 702, 0.01f);
  EXPECT_NEAR(Logo().Size().y, 960, 0.01f);
  EXPECT_EQ(LogoAlpha(), alpha);
  EXPECT_EQ(game().state, StateIdle);
  EXPECT_EQ(game().activeMenu, "mMain");
  EXPECT_FALSE(game().goIntro->activeSelf());
}

}  // namespace
}  // namespace quorila::testing
