// The keyboard's focus ring: how its picture stands round the buttons, which the scene paints
// and the game places. The ring is two-toned, light between two dark edges, so that one of its
// tones stands out from whatever it lies on, the dark board and every cell colour alike.
#pragma once

namespace quorila {

// The ring's picture stands round a faced button's picture (kFocusButtonHeight pixels high)
// with kFocusRingPad pixels to spare on every side, so that drawn at that button's scale it
// follows the button's rounded corners at a small distance.
inline constexpr float kFocusButtonHeight = 128;
inline constexpr float kFocusRingPad = 16;
// A level tile's picture (kFocusTileSize square) leaves kFocusTileMargin round its face: there
// the ring lies, on the tile's own rectangle, clear of the neighbours that stand close.
inline constexpr float kFocusTileSize = 160;
inline constexpr float kFocusTileMargin = 13;

}  // namespace quorila
