// The settings screen: the volume step, the colour symbols and vibration, stored on every press,
// and the reset of all results, which can only be pressed while there is something to reset and
// asks before it wipes them.
#include <string>
#include <vector>

#include "cells/cell.h"
#include "engine/player.h"
#include "game/game.h"
#include "game/palette.h"

namespace quorila {

namespace {

// A value button's label and background, as the sound's and the symbols' show theirs.
void ShowValue(engine::Object& button, const std::string& text, engine::Color color) {
  engine::Label& label = *button.GetInChildren<engine::Label>();
  label.text = text;
  label.color = color;
  // The background fits the new text, with half its height to spare on either side of it.
  const float height = button.Size().y;
  button.SetSize({label.preferredWidth() + height, height});
}

// A setting that is on or off, as the symbols' and vibration's value buttons show it.
void ShowSwitch(engine::Object& button, bool on) {
  ShowValue(button, on ? "On" : "Off", on ? kAccent : kText);
}

}  // namespace

namespace {

// The vibration setting is offered only where something can vibrate; a gamepad may have come or
// gone since the screen was last opened.
void VibrationShow(Game& g) {
  const bool offered = g.player().haptics().CanVibrate();
  const bool on = g.game_vibration > 0;
  for (const char* path : {"mSettings/Vibration", "mSettings/VibrationVal"})
    if (engine::Object* o = g.MenuItem(path)) o->SetActive(offered);
  if (engine::Object* button = g.MenuItem("mSettings/VibrationVal")) ShowSwitch(*button, on);
}

}  // namespace

void Game::MenuSettings() {
  MenuSound(game_sound);
  SymbolsShow();
  VibrationShow(*this);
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
  if (game_sound <= 0)
    ShowValue(button, "Off", kText);
  else
    ShowValue(button, std::to_string(game_sound), kAccent);
}

void Game::MenuSymbols(int val) {
  if (val < 0) val = game_symbols > 0 ? 0 : 1;
  game_symbols = val > 0 ? 1 : 0;
  player().store().SetInt("sy", game_symbols);
  SymbolsShow();
}

void Game::SymbolsShow() {
  const bool on = game_symbols > 0;
  if (engine::Object* button = MenuItem("mSettings/SymbolsVal")) ShowSwitch(*button, on);
  for (Cell* cell : cells) cell->RefreshSymbol();
  // The how-to's pictures carry the symbols as a layer of their own.
  for (const char* path : {"mHowTo/Img1/Symbols", "mHowTo/Img2/Symbols", "mHowTo2/Img1/Symbols"})
    if (engine::Object* layer = MenuItem(path))
      layer->Get<engine::Image>()->color.edit().a = on ? 1 : 0;
}

void Game::MenuVibration(int val) {
  if (val < 0) val = game_vibration > 0 ? 0 : 1;
  game_vibration = val > 0 ? 1 : 0;
  player().store().SetInt("vb", game_vibration);
  VibrationShow(*this);
  // Turned on, it answers with a buzz of its own.
  Buzz(40, 0.6f);
}

void Game::MenuResetAsk() {
  MenuSelect("mReset");
}

void Game::MenuResetNo() {
  MenuSettings();
  const engine::Object* reset = MenuItem("mSettings/Reset");
  const std::vector<engine::Object*> buttons = KeyButtons();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i] == reset) {
      keyFocusMenu = "mSettings";
      keyFocus = static_cast<int>(i);
    }
}

}  // namespace quorila
