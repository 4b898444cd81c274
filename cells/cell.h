// Cell shows one board cell's colour through its animation states and owns its selection
// marker. The game's truth about colours is Game::cellsCols; a Cell only shows a colour and
// remembers which one it shows or is about to show.
#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/widgets.h"

namespace quorila {

class Game;
class Select;

class Cell : public engine::ComponentOf<Cell> {
 public:
  Select* select = nullptr;
  engine::Animator* animator = nullptr;
  int state = 0;     // 0 marker off, 1 marker on
  int color = 0;     // shown or about to be shown, 1..8; 0 none yet
  engine::Vec3 pos;  // home position, recorded at start-up
  // The colour's symbol, drawn over the cell by its colour clips, and the game whose setting
  // says whether it shows (none for a cell outside a game).
  engine::SpriteRenderer* symbol = nullptr;
  const Game* game = nullptr;
  bool pausedLook = false;  // showing the paused board's look, which carries no symbol
  // The animator's states for showing colour 1..8 and for taking it away, by index.
  int setColorState[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  int unsetColorState[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};

  void Start() override;
  void SetColor(int col) { color = col; }
  void ActionColor(int col);
  void ActionColorSet(int col);
  void ActionSelect();
  // ActionColorSet(8) as the paused board shows it: no colour's symbol on it.
  void ActionColorPaused();
  // A short pulse of the marker: the press here cannot start a turn. Nothing else changes.
  void ActionNudge();
  // Whether the symbol shows now: the setting is on and the cell shows its own colour.
  bool ShowsSymbol() const;
  // Brings the symbol's visibility up to date after the setting changed.
  void RefreshSymbol();
};

class Select : public engine::ComponentOf<Select> {
 public:
  engine::Animator* animator = nullptr;
  engine::SpriteRenderer* render = nullptr;
  int selectState = -1, unselectState = -1, nudgeState = -1;

  void Start() override;
  void ActionSelect();
  void ActionUnselect();
  void ActionUnselectOk();
  // The marker's brief pulse for a press that cannot turn; only while it is not selected.
  void ActionNudge();
};

}  // namespace quorila
