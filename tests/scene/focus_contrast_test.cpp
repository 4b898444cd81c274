// The keyboard's markers must stand out from whatever they lie on: each of the focus ring and the
// board cursor is a light band between dark edges, and against every cell colour, the board's
// background and the buttons' faces one of its two tones has a contrast of at least 3 to 1 (the
// WCAG measure for what is not text), while the tones stand apart from each other too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cells/cell.h"
#include "fixture.h"
#include "game/choose_level.h"
#include "game/palette.h"
#include "platform/sdl/offscreen.h"
#include "scene/art.h"

namespace quorila::testing {
namespace {

double Channel(double v) {
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(engine::Color c) {
  return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}

double Contrast(engine::Color a, engine::Color b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The picture's pixels down its middle column from the top, where the band crosses the top
// edge, as colours (alpha kept).
std::vector<engine::Color> TopEdgeColumn(const engine::Bitmap& b) {
  std::vector<engine::Color> out;
  const int x = b.width / 2;
  for (int y = 0; y < b.height / 2; ++y) {
    const uint8_t* p = &b.rgba[(static_cast<size_t>(y) * b.width + x) * 4];
    out.push_back({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
  }
  return out;
}

class FocusContrastTest : public GameTest {};

TEST_F(FocusContrastTest, OneToneOfEachMarkerStandsOutFromEverythingItLiesOn) {
  StartGame();
  std::vector<std::pair<std::string, engine::Color>> surfaces = {
      {"the background", kBackground}, {"a button", kButtonColor}, {"a level tile", kSlateColor}};
  for (int c = 1; c <= 8; ++c)
    surfaces.push_back({"cell colour " + std::to_string(c), CellColor(c)});

  // Each marker's picture as it is drawn: multiplied by the colour its object gives it.
  const engine::Image& ring = *player().Find("KeyFocus")->FindChild("Ring")->Get<engine::Image>();
  const auto& cursor = *player().Find("KeyCursor")->Get<engine::SpriteRenderer>();
  for (auto [picture, tint] : {std::pair{ring.picture.get(), ring.color.get()},
                               std::pair{cursor.picture.get(), cursor.color.get()}}) {
    SCOPED_TRACE(picture);
    const engine::Bitmap* b = player().pictures().Get(picture);
    ASSERT_NE(b, nullptr);
    // The opaque pixels across the band, read from the painting itself: the lightest and the
    // darkest tone, and how many pixels deep each lies.
    std::vector<engine::Color> column = TopEdgeColumn(*b);
    for (engine::Color& p : column) p = {p.r * tint.r, p.g * tint.g, p.b * tint.b, p.a * tint.a};
    engine::Color light{0, 0, 0, 0}, dark{1, 1, 1, 0};
    for (const engine::Color& p : column) {
      if (p.a < 1) continue;
      if (Luminance(p) > Luminance(light)) light = p;
      if (Luminance(p) < Luminance(dark)) dark = p;
    }
    ASSERT_EQ(light.a, 1) << "no opaque light tone";
    ASSERT_EQ(dark.a, 1) << "no opaque dark tone";
    auto depth = [&](engine::Color tone) {
      return std::count_if(column.begin(), column.end(), [&](const engine::Color& p) {
        return p.a == 1 && std::abs(Luminance(p) - Luminance(tone)) < 0.01;
      });
    };
    EXPECT_GE(depth(light), 4) << "the light band is too thin to see";
    EXPECT_GE(depth(dark), 4) << "the dark edges are too thin to see";
    EXPECT_GE(Contrast(light, dark), 3) << "the two tones blur into one";
    for (const auto& [what, colour] : surfaces)
      EXPECT_GE(std::max(Contrast(light, colour), Contrast(dark, colour)), 3) << what;
  }
}

// The same, measured on the drawn screen: the cursor over a cell of each colour, the board's
// own look of that cell (its shading included) against the band's lightest and darkest pixels.
TEST_F(FocusContrastTest, TheCursorAsDrawnStandsOutOnEveryCellColour) {
  StartGame({.width = 540, .height = 960});
  SkipIntro();
  ChooseLevel(game(), 3, 8, 1, HowTo::Skip);
  Frames(30);
  ASSERT_EQ(game().state, StatePlay);
  int ci = 0;
  while (!game().KeyTurnable(ci)) ++ci;
  const engine::Camera& camera = *player().mainCamera();
  sdl::OffscreenRenderer renderer(540, 960, player().pictures());
  ASSERT_TRUE(renderer.ok()) << renderer.error();
  for (int c = 1; c <= 8; ++c) {
    SCOPED_TRACE("cell colour " + std::to_string(c));
    game().cellsCols[static_cast<size_t>(ci)] = c;
    game().cells[static_cast<size_t>(ci)]->ActionColorSet(c);
    game().keysInUse = true;
    game().keyCursor = ci;
    Frames(1);
    renderer.Draw(player().BuildDrawList());
    const engine::Bitmap shot = renderer.Read();
    const engine::Vec3 centre = game().cells[static_cast<size_t>(ci)]->pos;
    auto at = [&](float up) {
      engine::Vec2 p = camera.WorldToScreenPoint({centre.x, centre.y + up, centre.z});
      const int x = static_cast<int>(std::lround(p.x));
      const int y = shot.height - 1 - static_cast<int>(std::lround(p.y));
      const uint8_t* px = &shot.rgba[(static_cast<size_t>(y) * shot.width + x) * 4];
      return engine::Color{px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1};
    };
    // Up from the centre across the top edge, a pixel at a time, where the band crosses it:
    // its lightest and darkest pixels, and how many pixels stand out from the cell.
    const engine::Color cell = at(0.4f);
    const float pixel = camera.UnitsPerPixel();
    engine::Color light{0, 0, 0, 1}, dark{1, 1, 1, 1};
    int standing = 0;
    for (float up = 0.6f; up < 1.1f; up += pixel) {
      engine::Color p = at(up);
      if (Luminance(p) > Luminance(light)) light = p;
      if (Luminance(p) < Luminance(dark)) dark = p;
      standing += Contrast(p, cell) >= 3;
    }
    EXPECT_GE(std::max(Contrast(light, cell), Contrast(dark, cell)), 3);
    EXPECT_GE(Contrast(light, dark), 3);
    // A hairline does not count as seen: across the band, six pixels or more of this half-size
    // phone's screen stand out from the cell.
    EXPECT_GE(standing, 6);
  }
}

}  // namespace
}  // namespace quorila::testing
