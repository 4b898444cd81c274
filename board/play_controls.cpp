// The play controls beside the board: undo and hint by their buttons, by keys and by the pad,
// and the hint's marker on the board until the next press.
#include <algorithm>
#include <string>

#include "cells/cell.h"
#include "engine/player.h"
#include "engine/widgets.h"
#include "game/game.h"

namespace quorila {

namespace {

// A button that cannot be pressed now shows so.
void ShowPressable(engine::Object& o, bool pressable) {
  o.Get<engine::Button>()->interactable = pressable;
  engine::Color c = o.Get<engine::Image>()->color;
  c.a = pressable ? 1 : 0.35f;
  o.Get<engine::Image>()->color = c;
}

}  // namespace

void Game::PlayControlsLayout() {
  if (!goState) return;
  const float W = static_cast<float>(player().screenWidth());
  const float H = static_cast<float>(player().screenHeight());
  // A fingertip's size on a phone, held in the lower corners, where a thumb rests and the
  // board's cells cannot be turned about (edge cells, and the hidden cells of the bottom row).
  const float unit = std::min(W, H * scrDefaultRatio);
  const float size = unit * 0.12f, margin = unit * 0.015f;
  if (engine::Object* undo = goState->FindChild("Undo")) {
    undo->SetScreenPosition({margin, margin});
    undo->SetSize({size, size});
  }
  if (engine::Object* hint = goState->FindChild("Hint")) {
    hint->SetScreenPosition({W - margin, margin});
    hint->SetSize({size, size});
  }
}

void Game::PlayControls() {
  const bool playing = state == StatePlay;
  if (playing) {
    if (std::optional<engine::Key> key = player().input().keyPressed()) {
      if (*key == engine::Key::Undo) MenuUndo();
      if (*key == engine::Key::Hint) MenuHint();
    }
  }
  if (goState) {
    const bool board = !cells.empty();
    if (engine::Object* undo = goState->FindChild("Undo")) {
      undo->SetActive(board);
      ShowPressable(*undo, playing && !undoTurns.empty());
    }
    if (engine::Object* hint = goState->FindChild("Hint")) {
      hint->SetActive(board);
      ShowPressable(*hint, playing && !hintShown);
    }
  }
  if (engine::Object* marker = player().Find("HintMarker")) {
    const bool show = hintShown && playing && activeMenu.value_or("x").empty() &&
                      static_cast<size_t>(hintShown->cell) < cells.size();
    marker->SetActive(show);
    if (show) {
      const engine::Vec3 p = cells[static_cast<size_t>(hintShown->cell)]->pos;
      marker->SetPosition({p.x, p.y, -1.8f});
      marker->FindChild("Arrow")->Get<engine::SpriteRenderer>()->picture =
          "hint_arc" + std::to_string(hintShown->sector);
    }
  }
}

}  // namespace quorila
