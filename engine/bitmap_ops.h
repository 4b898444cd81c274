// Preparing pictures for drawing: smaller copies, exact-size copies and clean transparent
// edges. Straight RGBA in and out; the averaging is done with premultiplied alpha, so that
// transparent texels never darken the edges they border.
#pragma once

#include <optional>

#include "engine/math.h"
#include "engine/picture.h"

namespace engine {

// Half the size (rounded up), each texel the average of the two by two it covers.
Bitmap Halve(const Bitmap& src);

// The bitmap at `width` x `height`: area-averaged where it shrinks, interpolated where it grows.
Bitmap Resample(const Bitmap& src, int width, int height);

// Fully transparent texels take the colour of their visible neighbours (alpha stays 0), so a
// filter that mixes in a transparent texel mixes in the right colour, not black.
void BleedEdges(Bitmap& b);

// The one colour of a bitmap whose texels are all alike, or nothing.
std::optional<Color> UniformColor(const Bitmap& b);

}  // namespace engine
