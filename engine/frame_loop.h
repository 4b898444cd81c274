// One frame of the game as the window, the page and the headless runner all run it: the frame
// time taken as a clock measured it or as a script gave it, the player's frame, and whether the
// screen must be drawn again.
#pragma once

#include <cstdint>

#include "engine/drawlist.h"
#include "engine/player.h"

namespace engine {

// A measured gap longer than this (a breakpoint, a hidden tab, a suspended laptop) counts as
// this, so that the game never leaps ahead of what the player saw.
constexpr float kLongestFrame = 0.1f;

enum class FrameTime {
  Measured,  // read from a clock: capped at kLongestFrame, never negative
  Given,     // a script's or a test's, taken as it stands
};

class FrameLoop {
 public:
  explicit FrameLoop(Player& player) : player_(player) {}

  // One frame of the game: input, updates, animations, the GUI pass.
  void Frame(float dt, FrameTime kind);
  // The draw list to present when it differs from the last one presented (the player counts
  // its versions, so nothing is compared), or when the screen must be drawn whatever it shows
  // (see Invalidate); null when what is on show stays right, so that a still screen costs a
  // backend next to nothing. The list is the player's, valid until its next frame.
  const DrawList* ToPresent();
  // What is on show is gone or wrong (the window exposed or resized, the canvas refitted, the
  // GL context lost): the next ToPresent gives the list whatever it holds.
  void Invalidate() { stale_ = true; }

 private:
  Player& player_;
  uint64_t shown_ = 0;  // the version presented last
  bool stale_ = true;
};

}  // namespace engine
