// The game's artwork, with the colours of its surfaces and cells (those of text and the accent
// are the game's, in game/palette.h). Every picture is painted by our own code the first time
// it is needed; the names registered here are what the scene refers to.
#pragma once

#include <cstdint>

#include "engine/math.h"
#include "engine/picture.h"
#include "engine/widgets.h"
#include "game/palette.h"

namespace quorila {

// Surfaces, from the darkest: buttons, level tiles; and the colour of success.
inline constexpr engine::Color kButtonColor = Rgb(0x262D42);
inline constexpr engine::Color kSlateColor = Rgb(0x2A3147);
inline constexpr engine::Color kSuccessColor = Rgb(0x1DB38C);

// The look of cell colour 1 to 8 (anything else is transparent). Colours 1 to 7 are the
// Okabe-Ito palette, told apart by colour-blind players too; colour 8 is a neutral grey, since
// it is also how the whole board looks while the game is paused.
constexpr engine::Color CellColor(int color) {
  constexpr uint32_t kCodes[8] = {0xE69F00, 0x56B4E9, 0x009E73, 0xF0E442,
                                  0x0072B2, 0xD55E00, 0xCC79A7, 0xBBBBBB};
  if (color < 1 || color > 8) return {0, 0, 0, 0};
  return Rgb(kCodes[color - 1]);
}

// Registers every picture of the game: "hex", "hex_select", "logo", "icon_back", "icon_pause",
// "icon_points", "level_done", "level_open", "button", "pixel", "howto1", "howto_ring" and
// "howto2"; the buttons' pictures ("level_done", "level_open", "button") also with their looks
// "@hover" and "@pressed", as have "icon_pause" and "plate", the look of a bare caption under
// the pointer, which is clear at rest.
void RegisterArt(engine::Pictures& pictures);

// The border of "button" that keeps its shape when the picture is drawn in nine pieces.
inline constexpr engine::SliceInsets kButtonSlice{44, 44, 44, 44};

// Where the check mark of "level_done" stands, in fractions of the tile (origin bottom-left).
engine::Rect LevelCheckBox();

}  // namespace quorila
