// Cell shows one board cell's colour through its animation states and owns its selection
// marker. The game's truth about colours is Game::cellsCols; a Cell only shows a colour and
// remembers which one it shows or is about to show.
#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/widgets.h"

namespace quorila {

class Select;

class Cell : public engine::ComponentOf<Cell> {
 public:
  Select* select = nullptr;
  engine::Animator* animator = nullptr;
  int state = 0;     // 0 marker off, 1 marker on
  int color = 0;     // shown or about to be shown, 1..8; 0 none yet
  engine::Vec3 pos;  // home position, recorded at start-up

  void Start() override;
  void SetColor(int col) { color = col; }
  void ActionColor(int col);
  void ActionColorSet(int col);
  void ActionSelect();
};

class Select : public engine::ComponentOf<Select> {
 public:
  engine::Animator* animator = nullptr;
  engine::SpriteRenderer* render = nullptr;

  void Start() override;
  void ActionSelect();
  void ActionUnselect();
  void ActionUnselectOk();
};

}  // namespace quorila
