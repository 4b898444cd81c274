// The colour symbols: one shape per cell colour, so that cells can be told apart without
// telling their colours apart. Each shape differs from the others in outline, not only in size.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/picture.h"
#include "engine/raster.h"

namespace quorila {

// The picture of colour 1 to 8's symbol: "symbol1" .. "symbol8", white on transparent.
std::string SymbolPicture(int color);

// The tone a symbol is drawn in on a cell of this colour: dark on light colours, light on dark
// ones, whichever stands out more.
engine::Color SymbolTone(int color);

// Registers "symbol1" .. "symbol8" and the how-to pictures' symbol layers "howto1_symbols",
// "howto_ring_symbols" and "howto2_symbols", which lie over "howto1", "howto_ring" and "howto2".
void RegisterSymbolArt(engine::Pictures& pictures);

namespace art {

// Colour `color`'s symbol centred on `centre`, fitted in a square of side `size` and turned by
// `turn` radians.
void DrawSymbol(engine::Canvas& canvas, int color, engine::Vec2 centre, float size,
                const engine::Paint& paint, float turn = 0);

}  // namespace art

}  // namespace quorila
