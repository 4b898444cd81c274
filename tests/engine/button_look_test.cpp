// Images drawn in nine pieces, and buttons that show the pointer: what the draw list carries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets.h"
#include "engine_fixture.h"

namespace engine::testing {
namespace {

// A picture whose every pixel tells where it was, so that a cut part can be checked.
Bitmap Numbered(int w, int h) {
  Bitmap b;
  b.width = w;
  b.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.rgba.insert(b.rgba.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255});
  return b;
}

struct Scene {
  std::unique_ptr<Player> player = MakeBarePlayer(400, 400);
  Object* canvas = nullptr;

  Scene() {
    player->pictures().Register("face", [] { return Numbered(40, 20); });
    player->pictures().Register("face@pressed", [] { return Numbered(40, 20); });
    canvas = &player->CreateObject("Canvas");
    canvas->SetRectTransform(RectTransform::Stretch());
  }

  Object& Add(const std::string& name, Rect r, SliceInsets slice = {}) {
    Object& o = canvas->AddChild(name);
    o.SetRectTransform({});
    o.SetPivot({0, 0});
    o.SetScreenPosition({r.x, r.y});
    o.SetSize({r.width, r.height});
    auto& img = o.Add<Image>();
    img.picture = "face";
    img.slice = slice;
    return o;
  }

  std::vector<DrawQuad> Quads() const {
    std::vector<DrawQuad> out;
    for (const DrawCommand& c : player->BuildDrawList().commands)
      if (auto* q = std::get_if<DrawQuad>(&c)) out.push_back(*q);
    return out;
  }
};

float Width(const DrawQuad& q) {
  return q.corners[1].x - q.corners[0].x;
}
float Height(const DrawQuad& q) {
  return q.corners[3].y - q.corners[0].y;
}

TEST(NineSlice, CornersKeepOneSizeAtEveryWidthAndThePiecesTileTheRectangle) {
  Scene s;
  const SliceInsets insets{8, 6, 8, 6};
  // One height, widths from narrow to wide: the corners are scaled as the picture is to the
  // height (40 x 20 drawn 60 high: three screen pixels to a picture pixel).
  for (float width : {60.0f, 130.0f, 390.0f}) {
    Object& o = s.Add("B" + std::to_string(static_cast<int>(width)), {5, 10, width, 60}, insets);
    std::vector<DrawQuad> quads = s.Quads();
    ASSERT_EQ(quads.size(), 9u) << width;
    // Top row first, left to right.
    EXPECT_FLOAT_EQ(Width(quads[0]), 24) << width;
    EXPECT_FLOAT_EQ(Height(quads[0]), 18) << width;
    EXPECT_FLOAT_EQ(Width(quads[8]), 24) << width;
    EXPECT_FLOAT_EQ(Height(quads[8]), 18) << width;
    EXPECT_FLOAT_EQ(Width(quads[1]), width - 48) << width;
    float area = 0;
    for (const DrawQuad& q : quads) area += Width(q) * Height(q);
    EXPECT_FLOAT_EQ(area, width * 60) << width;
    EXPECT_EQ(quads[0].corners[3], (Vec2{5, 70})) << "top-left corner at the rectangle's";
    EXPECT_EQ(quads[8].corners[1], (Vec2{5 + width, 10})) << "bottom-right at the rectangle's";
    s.player->Destroy(o);
    s.player->Frame(0);
  }
}

TEST(NineSlice, PiecesAreCutFromThePictureAndShrinkOnlyWhereTheRectangleIsTooSmall) {
  Scene s;
  s.Add("Narrow", {0, 0, 10, 60}, {8, 6, 8, 6});
  std::vector<DrawQuad> quads = s.Quads();
  // 16 picture pixels of border in 10 screen pixels: the corners shrink, and stay square; no
  // middle column is left.
  ASSERT_EQ(quads.size(), 6u);
  EXPECT_FLOAT_EQ(Width(quads[0]), 5);
  EXPECT_FLOAT_EQ(Height(quads[0]), 3.75f);
  EXPECT_FLOAT_EQ(Height(quads[2]), 60 - 2 * 3.75f);

  // The bottom-right piece is the picture's last 8 columns and 6 rows.
  const Bitmap* part = s.player->pictures().Get(quads[5].picture);
  ASSERT_NE(part, nullptr) << quads[5].picture;
  EXPECT_EQ(part->width, 8);
  EXPECT_EQ(part->height, 6);
  EXPECT_EQ(part->rgba[0], 32);
  EXPECT_EQ(part->rgba[1], 14);
  EXPECT_EQ(s.player->pictures().Part("none", 0, 0, 1, 1), "") << "nothing cut from nothing";
  std::vector<std::string> names = s.player->pictures().Names();
  EXPECT_EQ(names, (std::vector<std::string>{"face", "face@pressed"}))
      << "the pieces are not registered pictures";
}

// A button with a face, and a caption standing on it.
struct ButtonScene : Scene {
  Object* button = nullptr;
  Button* b = nullptr;
  ButtonScene() {
    button = &Add("Button", {100, 100, 200, 50}, {8, 6, 8, 6});
    b = &button->Add<Button>();
    b->pressedShade = 0.5f;
    b->hoverShade = 0.8f;
    b->pressedSink = 0.1f;
    Object& icon = button->AddChild("Icon");
    icon.SetRectTransform(RectTransform::Stretch());
    icon.Add<Image>().picture = "dot";
    Add("Elsewhere", {0, 300, 50, 50});
    player->Start();
  }
  // The face's first piece and the icon's quad.
  DrawQuad Face() const { return Quads()[0]; }
  DrawQuad Icon() const { return Quads()[9]; }
};

TEST(ButtonLooks, PressedWhileHeldOverItAndHoveredUnderTheMouseWithNothingHeld) {
  ButtonScene s;
  Input& in = s.player->input();
  auto frame = [&] { s.player->Frame(0.01f); };
  frame();
  EXPECT_EQ(s.player->hoveredButton(), nullptr);
  EXPECT_EQ(s.Icon().color, (Color{1, 1, 1, 1}));

  in.FeedMouseMove({150, 120});
  frame();
  EXPECT_EQ(s.player->hoveredButton(), s.button);
  EXPECT_EQ(s.Icon().color, (Color{0.8f, 0.8f, 0.8f, 1})) << "shaded";
  EXPECT_EQ(s.Face().picture.substr(0, 5), "face#") << "no hover picture: the face is shaded";
  EXPECT_EQ(s.Face().color, (Color{0.8f, 0.8f, 0.8f, 1}));
  EXPECT_EQ(s.Icon().corners[0], (Vec2{100, 100})) << "hover does not sink";

  in.FeedMouseButton(true, {150, 120});
  frame();
  EXPECT_EQ(s.player->pressedButton(), s.button);
  EXPECT_EQ(s.player->hoveredButton(), nullptr);
  EXPECT_EQ(s.Face().picture.substr(0, 13), "face@pressed#") << "its own pressed picture";
  EXPECT_EQ(s.Face().color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(s.Icon().color, (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(s.Icon().corners[0], (Vec2{100, 95})) << "sunk by a tenth of its height";
  EXPECT_EQ(s.Face().corners[3], (Vec2{100, 150})) << "the face stays where it is";

  // Dragged off while held, it looks as at rest, and nothing is hovered; back on, pressed again.
  in.FeedMouseMove({20, 320});
  frame();
  EXPECT_EQ(s.player->pressedButton(), nullptr);
  EXPECT_EQ(s.player->hoveredButton(), nullptr);
  EXPECT_EQ(s.Icon().color, (Color{1, 1, 1, 1}));
  in.FeedMouseMove({160, 110});
  frame();
  EXPECT_EQ(s.player->pressedButton(), s.button);

  // Released over it: the mouse rests on it, hovered again; gone from the window, nothing.
  in.FeedMouseButton(false, {160, 110});
  frame();
  EXPECT_EQ(s.player->pressedButton(), nullptr);
  EXPECT_EQ(s.player->hoveredButton(), s.button);
  in.FeedMouseLeave();
  frame();
  EXPECT_EQ(s.player->hoveredButton(), nullptr);
  EXPECT_EQ(s.Icon().color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(s.Face().picture.substr(0, 5), "face#");
}

TEST(ButtonLooks, AFingerPressesButNeverHoversAndAHiddenButtonLooksOfNothing) {
  ButtonScene s;
  Input& in = s.player->input();
  auto frame = [&] { s.player->Frame(0.01f); };
  in.FeedMouseMove({150, 120});
  frame();
  ASSERT_EQ(s.player->hoveredButton(), s.button);
  in.FeedTouch(TouchPhase::Began, {150, 120});
  frame();
  EXPECT_EQ(s.player->pressedButton(), s.button);
  in.FeedTouch(TouchPhase::Ended, {150, 120});
  frame();
  EXPECT_EQ(s.player->pressedButton(), nullptr);
  EXPECT_EQ(s.player->hoveredButton(), nullptr) << "a lifted finger leaves no hover behind";

  in.FeedMouseMove({150, 120});
  frame();
  ASSERT_EQ(s.player->hoveredButton(), s.button);
  s.button->SetActive(false);
  frame();
  EXPECT_EQ(s.player->hoveredButton(), nullptr);
  s.button->SetActive(true);
  s.player->Destroy(*s.button);
  frame();
  EXPECT_EQ(s.player->hoveredButton(), nullptr);
}

}  // namespace
}  // namespace engine::testing
