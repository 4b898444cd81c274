// Reading screenshots back and comparing them with reference pictures, for the tests that check
// what the game draws.
#pragma once

#include <string>

#include "engine/picture.h"

namespace quorila::testing {

// The PNG at `path` as straight RGBA; an empty bitmap when it cannot be read.
engine::Bitmap ReadPng(const std::string& path);

struct ImageDifference {
  bool sameSize = false;
  // Pixels where some channel differs by more than the per-channel tolerance.
  long differing = 0;
  long pixels = 0;
  int largest = 0;  // the largest channel difference anywhere
  double Fraction() const { return pixels ? static_cast<double>(differing) / pixels : 1; }
};

ImageDifference Compare(const engine::Bitmap& a, const engine::Bitmap& b, int channelTolerance);

// Where `a` and `b` differ, in red over a faded copy of `a`: what a person looks at when a
// comparison fails.
engine::Bitmap DifferenceImage(const engine::Bitmap& a, const engine::Bitmap& b,
                               int channelTolerance);

}  // namespace quorila::testing
