// The settings screen: the volume step and the colour symbols, stored on every press, and the
// reset of all results, which can only be pressed while there is something to reset and asks
// before it wipes them.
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

}  // namespace

void Game::MenuSettings() {
  MenuSound(game_sound);
  SymbolsShow();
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
  if (engine::Object* button = MenuItem("mSettings/SymbolsVal"))
    ShowValue(*button, on ? "On" : "Off", on ? kAccent : kText);
  for (Cell* cell : cells) cell->RefreshSymbol();
  // The how-to's pictures carry the symbols as a layer of their own.
  for (const char* path : {"mHowTo/Img1/Symbols", "mHowTo/Img2/Symbols", "mHowTo2/Img1/Symbols"})
    if (engine::Object* layer = MenuItem(path))
      layer->Get<engine::Image>()->color.edit().a = on ? 1 : 0;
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
