// The settings screen: the volume step, stored on every press, and the reset of all results,
// which can only be pressed while there is something to reset.
#include <string>

#include "engine/player.h"
#include "game/game.h"

namespace quorila {

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kOrange{1, 0.6f, 0.20392157f, 1};
constexpr engine::Color kGrey{0.60784316f, 0.60784316f, 0.60784316f, 1};

}  // namespace

void Game::MenuSettings() {
  MenuSound(game_sound);
  const bool progress = CheckProgress();
  engine::Object& reset = *MenuItem("mSettings/Reset");
  reset.GetInChildren<engine::Label>()->color = progress ? kWhite : kGrey;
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
    label.color = kWhite;
  } else {
    label.text = std::to_string(game_sound);
    label.color = kOrange;
  }
  // The background fits the new text, with half its height to spare on either side of it.
  const float height = button.Size().y;
  button.SetSize({label.preferredWidth() + height, height});
}

}  // namespace quorila
