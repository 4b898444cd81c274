// The game's colours, named by what they are for. The game's code and the scene's looks both
// take them from here, so a colour changes in one place.
#pragma once

#include <cstdint>

#include "engine/math.h"

namespace quorila {

// A colour from its 0xRRGGBB code.
constexpr engine::Color Rgb(uint32_t rgb, float alpha = 1) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255, static_cast<float>((rgb >> 8) & 0xFF) / 255,
          static_cast<float>(rgb & 0xFF) / 255, alpha};
}

// Given to the menu builders: the label keeps the colour the scene gave it.
inline constexpr engine::Color kKeep{0, 0, 0, 0};
// Behind every screen and the board.
inline constexpr engine::Color kBackground = Rgb(0x141826);
// Text at rest.
inline constexpr engine::Color kText{1, 1, 1, 1};
// The one bright colour: points, values that a press changes, links.
inline constexpr engine::Color kAccent{1, 0.6f, 0.20392157f, 1};
// Captions and small print that stand beside what matters more.
inline constexpr engine::Color kMuted = Rgb(0x8E97AD);
// The line under a best result that names its level.
inline constexpr engine::Color kDetailGrey{0.5f, 0.5f, 0.5f, 1};
// The keyboard's focus ring and board cursor: a light band between dark edges.
inline constexpr engine::Color kFocusLight{1, 1, 1, 1};
inline constexpr engine::Color kFocusDark = Rgb(0x06070C);
// The caption of a button that cannot be pressed now.
inline constexpr engine::Color kDisabledGrey{0.60784316f, 0.60784316f, 0.60784316f, 1};

}  // namespace quorila
