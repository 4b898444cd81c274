// Drawing pieces shared by the pictures: hexagon outlines, the cell tile look, arrows, the touch
// dot, check marks and soft shadows. Canvas coordinates: pixels, y down.
#pragma once

#include <functional>

#include "engine/raster.h"

namespace quorila::art {

constexpr float kPi = 3.14159265358979f;
constexpr float kSqrt3 = 1.7320508f;

// The point at angle `a` (radians, clockwise on screen) and distance `r` from `c`. Out of line,
// so that every compiler takes the sine and cosine from the library at run time: one that
// folds them from constant angles with its own would move a point by a bit, and the picture
// by a few pixels' worth of shading.
engine::Vec2 Polar(engine::Vec2 c, float r, float a);

// A flat-topped hexagon with circumradius `radius` (corners at angle 0, 60, ... degrees, turned
// by `turn` radians), its corners rounded with radius `round`.
engine::Contour Hexagon(engine::Vec2 centre, float radius, float round = 0, float turn = 0);

// Centre of a flat-topped hexagon's neighbour in direction k (0 = upper right, clockwise on
// screen), for cells of circumradius `radius` that touch.
engine::Vec2 Neighbour(engine::Vec2 centre, float radius, int k, float turn = 0);

// Scales the red, green and blue of a colour, keeping alpha.
engine::Color Shade(engine::Color c, float k);
engine::Color WithAlpha(engine::Color c, float a);
// Moves a colour towards white by t.
engine::Color Lighten(engine::Color c, float t);

// A board cell as the game shows it: the grey "hex" look multiplied by `tint`.
void DrawTile(engine::Canvas& canvas, engine::Vec2 centre, float radius, engine::Color tint,
              float turn = 0);

// Paints what `shapes` draws (in any colour) as a soft dark shadow.
void DropShadow(engine::Canvas& canvas, const std::function<void(engine::Canvas&)>& shapes,
                float sigma, float opacity);

// An arc from angle a0 to a1 (radians, clockwise on screen when a1 > a0) ending in an arrow
// head at a1.
void ArcArrow(engine::Canvas& canvas, engine::Vec2 centre, float radius, float a0, float a1,
              float width, const engine::Paint& paint);
// A straight arrow from `from` to the tip `to`.
void LineArrow(engine::Canvas& canvas, engine::Vec2 from, engine::Vec2 to, float width,
               const engine::Paint& paint);

// A check mark fitted in a square of side `size` centred on `centre`.
void CheckMark(engine::Canvas& canvas, engine::Vec2 centre, float size, float width,
               const engine::Paint& paint);

// A fingertip resting on the glass: a soft halo, a ring and a bright dot.
void TouchDot(engine::Canvas& canvas, engine::Vec2 centre, float radius);

// Painters of the illustrated pictures (the emblem and the how-to pictures).
// The emblem on a transparent square of side `size`, painted at that size rather than scaled, so
// that the desktop's small icons stay sharp; the logo is the 512-pixel one.
engine::Bitmap PaintEmblem(int size);
// The emblem smaller, on an opaque square of the game's background, for launchers that cut an
// icon to their own shape (a circle, a rounded square) or show it on a field of their own.
engine::Bitmap PaintOpaqueEmblem(int size);
engine::Bitmap PaintLogo();
engine::Bitmap PaintHowTo1();
engine::Bitmap PaintHowToRing();
engine::Bitmap PaintHowTo2();

}  // namespace quorila::art
