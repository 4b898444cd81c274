// The settings screen: the volume step, stored on every press, and the reset of all results,
// which can only be pressed while there is something to reset.
#include <string>

#include "engine/player.h"
#include "game/game.h"
#include "game/palette.h"

namespace quorila {

void Game::MenuSettings() {
  MenuSound(game_sound);
  const bool progress = CheckProgress();
  engine::Object& reset = *MenuItem("mSettings/Reset");
  reset.GetInChildren<engine::Label>()->color = progress ? kText : kDisabledGrey;
  reset.Get<engine::Button>()->interactable = progress;
  MenuSelect("mSettings");
}

void Game::MenuSound(int val) {
  if (val < 0) val = game_sound + 1;  // a press steps on: Off, 1 .. 5, Off
  if (val >= 6) val = 0;
  game_sound = val;
  player().store().SetInt("ss", val);

  engine::Object& button = *MenuItem("mSettings/SoundVal");
  engine::Label& label = *button.GetInChildren<engine::Label>();
  if (game_sound <= 0) {
    label.text = "Off";
    label.color = kText;
  } else {
    label.text = std::to_string(game_sound);
    label.color = kAccent;
  }
  // The background fits the new text, with half its height to spare on either side of it.
  const float height = button.Size().y;
  button.SetSize({label.preferredWidth() + height, height});
}

}  // namespace quorila
