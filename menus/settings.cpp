// The settings screen: the volume step, the colour symbols and vibration, stored on every press,
// and the reset of all results, which can only be pressed while there is something to reset and
// asks before it wipes them.
#include <cmath>
#include <string>
#include <vector>

#include "cells/cell.h"
#include "engine/player.h"
#include "game/game.h"
#include "game/languages.h"
#include "game/palette.h"
#include "game/sayings.h"
#include "game/text.h"
#include "menus/fixed_place.h"

namespace quorila {

namespace {

// A value button's label and background, as the sound's and the symbols' show theirs: the way
// of its Sayings that `way` chooses, filled with `values`.
void ShowValue(const Game& g, const char* path, int way,
               const std::vector<std::string>& values = {}) {
  engine::Object& button = *g.MenuItem(path);
  engine::Label& label = *button.GetInChildren<engine::Label>();
  Say(button, way, values);
  // The background fits the new text, with half its height to spare on either side of it; a
  // text too long for the background (and the focus ring round it, half a font size out) to
  // stay on the screen is drawn smaller in it instead. The height and the size to fit from are
  // the layout's, whatever the value shown before needed.
  const int fs = g.MenuFontSize(path);
  const float height = 1.5f * static_cast<float>(fs);
  label.fontSize = g.FitToScreen(label, fs, 4, button.ScreenPosition().x, button.rectTransform());
  button.SetSize({label.preferredWidth() + height, height});
}

// The ways of a setting's value button: off, then on (a volume step, a language's name).
constexpr int kOff = 0, kOn = 1;

// The vibration setting is offered only where something can vibrate; a gamepad may have come or
// gone since the screen was last opened.
void VibrationShow(Game& g) {
  const bool offered = g.player().haptics().CanVibrate();
  const bool on = g.game_vibration > 0;
  for (const char* path : {"mSettings/Vibration", "mSettings/VibrationVal"})
    if (engine::Object* o = g.MenuItem(path)) o->SetActive(offered);
  if (g.MenuItem("mSettings/VibrationVal")) ShowValue(g, "mSettings/VibrationVal", on ? kOn : kOff);
}

// The language's row comes last, one row lower where vibration is shown above it.
void PlaceLanguageRow(Game& g) {
  const bool belowVibration = g.player().haptics().CanVibrate();
  for (const char* path : {"mSettings/Language", "mSettings/LanguageVal"})
    if (engine::Object* o = g.MenuItem(path))
      g.MenuCreatePlaced(*o, {.place = belowVibration ? 1 : 0});
}

}  // namespace

void Game::MenuSettings() {
  MenuSound(game_sound);
  SymbolsShow();
  VibrationShow(*this);
  PlaceLanguageRow(*this);
  if (MenuItem("mSettings/LanguageVal")) {
    const Language* chosen = LanguageOfSetting(game_language);
    if (chosen)
      ShowValue(*this, "mSettings/LanguageVal", kOn, Values(chosen->name));
    else
      ShowValue(*this, "mSettings/LanguageVal", kOff);
  }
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

  if (game_sound <= 0)
    ShowValue(*this, "mSettings/SoundVal", kOff);
  else
    ShowValue(*this, "mSettings/SoundVal", kOn, Values(game_sound));
}

void Game::MenuSymbols(int val) {
  if (val < 0) val = game_symbols > 0 ? 0 : 1;
  game_symbols = val > 0 ? 1 : 0;
  player().store().SetInt("sy", game_symbols);
  SymbolsShow();
}

void Game::SymbolsShow() {
  for (Cell* cell : cells) cell->RefreshSymbol();
  // Screens not made yet show it as they are made (MenusMade).
  if (!goMenu || !goMenu->childrenLater()) SymbolsShowScreens();
}

void Game::SymbolsShowScreens() {
  const bool on = game_symbols > 0;
  if (MenuItem("mSettings/SymbolsVal")) ShowValue(*this, "mSettings/SymbolsVal", on ? kOn : kOff);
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
