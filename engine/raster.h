// A small anti-aliased software canvas that the game's artwork is painted on. Coordinates are in
// pixels with the origin at the top-left corner of the bitmap and y growing downwards; pixel
// (i, j) covers the square [i, i + 1] x [j, j + 1]. Coverage is computed exactly (signed area
// accumulation per scanline), so a shape's edge is as smooth as its outline is accurate.
#pragma once

#include <span>
#include <vector>

#include "engine/math.h"
#include "engine/picture.h"

namespace engine {

// What a shape is filled with: one colour, or a linear or radial blend between two colours
// (straight alpha, interpolated per pixel centre, clamped beyond the two ends).
struct Paint {
  enum class Kind { kSolid, kLinear, kRadial };
  Kind kind = Kind::kSolid;
  Color from, to;
  Vec2 p0, p1;  // linear: from at p0 to `to` at p1; radial: centre p0, `to` at radius p1.x

  Paint() = default;
  Paint(Color c) : from(c), to(c) {}  // NOLINT: a colour is the common paint
  static Paint Linear(Vec2 a, Color ca, Vec2 b, Color cb);
  // From `top` at y0 to `bottom` at y1.
  static Paint Vertical(float y0, Color top, float y1, Color bottom);
  static Paint Radial(Vec2 centre, float radius, Color inner, Color outer);
};

enum class FillRule { kNonZero, kEvenOdd };

using Contour = std::vector<Vec2>;

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  void Clear(Color c = {0, 0, 0, 0});

  // Any simple or self-intersecting polygon; the closing edge is implied.
  void FillPolygon(std::span<const Vec2> points, const Paint& paint,
                   FillRule rule = FillRule::kNonZero);
  // Several outlines filled as one shape: with the non-zero rule an outline that winds the other
  // way cuts a hole.
  void FillContours(std::span<const Contour> contours, const Paint& paint,
                    FillRule rule = FillRule::kNonZero);
  void FillCircle(Vec2 centre, float radius, const Paint& paint);
  void FillRing(Vec2 centre, float outer, float inner, const Paint& paint);
  void FillRoundedRect(float x, float y, float w, float h, float radius, const Paint& paint);
  // A line of the given width through the points with round caps and round joins. Overlaps of
  // the pieces are painted once, so a translucent stroke stays even.
  void StrokePolyline(std::span<const Vec2> points, float width, const Paint& paint,
                      bool closed = false);

  // A soft blur of the alpha alone (three box passes, close to a Gaussian with this standard
  // deviation), leaving a white picture: the soft masks that shadows and glows are made of (see
  // FillMask and MaskBy).
  void BlurCoverage(float sigma);
  // `src` (same size) laid over this canvas with its alpha scaled by `opacity`.
  void Draw(const Canvas& src, float opacity = 1);
  // Paints `paint` wherever `coverage` (same size) has alpha, at that alpha times `opacity`: a
  // blurred silhouette becomes a shadow or a glow of any colour.
  void FillMask(const Canvas& coverage, const Paint& paint, float opacity = 1);
  // Keeps only what lies inside `mask`: every pixel's alpha is multiplied by the mask's alpha.
  void MaskBy(const Canvas& mask);

  Color Pixel(int x, int y) const;
  Bitmap ToBitmap() const;

 private:
  // The bounds of what is drawn, widened by `reach`; false for an empty canvas.
  bool BlurRegion(int reach, int& x0, int& y0, int& x1, int& y1) const;
  // Takes the rectangle into drawn_.
  void Drawn(int x0, int y0, int x1, int y1);
  void AddLine(Vec2 a, Vec2 b);
  void AddEdge(Vec2 a, Vec2 b);
  void AddContour(std::span<const Vec2> points);
  // Turns the accumulated edges into coverage: painted with `paint` at once, or without one
  // merged into the shape mask as a union, for the pieces of a stroke.
  void ResolveEdges(FillRule rule, const Paint* paint = nullptr);
  // Paints the shape mask and clears it.
  void Composite(const Paint& paint);

  int width_, height_;
  std::vector<float> pixels_;  // premultiplied RGBA
  std::vector<float> accum_;   // signed area per cell, rows of width_ + 2
  // The cells each row's edges touched: from first to one past the last.
  std::vector<int> rowFirst_, rowEnd_;
  std::vector<float> mask_;  // coverage of the stroke being drawn, made by its first piece
  // Bounds of what accum_ and mask_ hold, in pixels (inclusive min, exclusive max).
  int ax0_, ay0_, ax1_, ay1_;
  int mx0_, my0_, mx1_, my1_;
  // Every pixel outside this rectangle is transparent black, so whole-canvas work (blurring,
  // laying one canvas over another, the final bitmap) keeps to it.
  int dx0_, dy0_, dx1_, dy1_;
};

// Points of a circle, in the order of growing angle as with ArcPoints; the radius is adjusted so
// that the polygon has the circle's area.
Contour CirclePoints(Vec2 centre, float radius);
// Points of an arc from angle a0 to a1 (radians, 0 = +x, growing clockwise on screen since y is
// down), spaced for smoothness at this radius.
Contour ArcPoints(Vec2 centre, float radius, float a0, float a1);

}  // namespace engine
