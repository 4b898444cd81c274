// The authored scene: every named object, template, text, look, animation clip and button
// binding that the game works on, built in code and read like a scene file.
#pragma once

#include "engine/player.h"

namespace quorila {

struct SceneOptions {
  bool fps = false;  // carry the frame-rate overlay
  // Name the keys on the how-to screens from the start (a desktop has a keyboard); without,
  // the lines wait for the first key or gamepad button (a phone has neither).
  bool keys = true;
  // Leaving ends the program (a desktop window): the back key on the main menu asks first.
  bool quitAsks = false;
};

void BuildScene(engine::Player& player, const SceneOptions& options);

// The markers of play by keys, the menu focus "KeyFocus" and the board cursor "KeyCursor", both
// hidden until a key is used.
void BuildKeyMarkers(engine::Player& player);
// The how-to screens' lines that name the keys, under `menu`'s how-to screens, shown from the
// start with `keys`.
void BuildKeysLines(engine::Object& menu, const SceneOptions& options);

class Game;

// The undo and hint buttons under the status bar's root, the hint's marker "HintMarker" and the
// board's effects "Effects", with their pictures. Call after the status bar and the key markers.
void BuildPlayControls(engine::Player& player, Game& game);

// The cell template: a hexagon whose colour clips grow in and shrink out, and its marker.
void BuildCellTemplate(engine::Object& cell);

// How much of its slot a resting hexagon fills; the rest is the gap between cells.
inline constexpr float kCellScale = 0.92f;

}  // namespace quorila
