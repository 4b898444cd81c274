// Where the how-to pictures put their cells, shared by the paintings and the symbol layers that
// lie over them, which must match them cell for cell.
#pragma once

#include "engine/math.h"

namespace quorila::art::howto {

// The first two pictures: one fragment of board, a centre cell of colour 5 and its ring, in a
// 512 x 400 picture.
inline constexpr engine::Vec2 kFragmentCentre{256, 200};
inline constexpr float kFragmentRadius = 60;
inline constexpr int kRing[6] = {1, 2, 3, 4, 6, 7};

// The third: a group before it leaves and after, in a 512 x 310 picture. Centre first, then the
// ring clockwise from the upper right; colour 1 only in the group.
inline constexpr float kGroupRadius = 35;
inline constexpr engine::Vec2 kBefore{122, 163}, kAfter{390, 163};
inline constexpr int kBeforeColors[7] = {1, 1, 1, 2, 3, 5, 7};
inline constexpr int kAfterColors[7] = {3, 7, 2, 2, 3, 5, 7};
inline constexpr bool kInGroup[7] = {true, true, true, false, false, false, false};

}  // namespace quorila::art::howto
