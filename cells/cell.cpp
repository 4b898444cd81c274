// A cell shows its colour only through the animation states of its template, and its marker
// fades only through the marker's own states; the clips call back here when they end.
#include "cells/cell.h"

#include "game/game.h"

namespace quorila {

namespace {

bool IsColor(int col) {
  return col >= 1 && col <= 8;
}

}  // namespace

void Cell::Start() {
  engine::Object* marker = object().FindChild("Select");
  select = marker ? marker->Get<Select>() : nullptr;
  animator = object().Get<engine::Animator>();
  state = 0;
  color = 0;
  pos = object().position();
  engine::Object* mark = object().FindChild("Symbol");
  symbol = mark ? mark->Get<engine::SpriteRenderer>() : nullptr;
  game = object().parent() ? object().parent()->Get<Game>() : nullptr;
}

bool Cell::ShowsSymbol() const {
  return game && game->game_symbols > 0 && !pausedLook;
}

void Cell::RefreshSymbol() {
  if (symbol) symbol->enabled = ShowsSymbol();
}

void Cell::ActionColorPaused() {
  ActionColorSet(8);
  pausedLook = true;
  RefreshSymbol();
}

void Cell::ActionNudge() {
  if (state == 0 && select) select->ActionNudge();
}

void Cell::ActionColor(int col) {
  const bool paused = pausedLook;
  pausedLook = false;
  if (color <= 0) {
    color = col;
    ActionColorSet(0);
  } else if (IsColor(color)) {
    // The new colour appears when this clip ends and calls ActionColorSet(0); storing it now
    // lets the game see at once which colour the cell is heading for. A colour shown steadily
    // is the first frame of its own going already, which spares a turn that recolours the
    // whole board a look worked out for every cell.
    const bool steady = !paused && animator->playingState() == setColorState[color] &&
                        animator->normalizedTime() >= 1;
    if (steady)
      animator->PlayFromShown(unsetColorState[color]);
    else
      animator->Play(unsetColorState[color], 0);
    color = col;
  } else {
    color = col;
  }
}

void Cell::ActionColorSet(int col) {
  pausedLook = false;
  float start = 0;
  if (col > 0) {
    color = col;
    start = 1;  // the steady look at once, without the appearance
  } else {
    col = color;
  }
  if (IsColor(col)) animator->Play(setColorState[col], start);
}

void Cell::ActionSelect() {
  if (state == 1) {
    state = 0;
    select->ActionUnselect();
  } else if (state == 0) {
    state = 1;
    select->ActionSelect();
  }
}

void Select::Start() {
  animator = object().Get<engine::Animator>();
  render = object().Get<engine::SpriteRenderer>();
}

// Starting the opposite fade at 1 - t makes an interrupted fade run back from where it was; a
// finished one (t = 1) starts its opposite from the beginning. A pulse cut short is no fade to
// run back from: its time says nothing of how far the marker had come in.
void Select::ActionSelect() {
  render->enabled = true;
  float t = animator->playingState() == nudgeState ? 0 : animator->normalizedTime();
  animator->Play(selectState, t > 0 && t < 1 ? 1 - t : 0);
}

void Select::ActionUnselect() {
  float t = animator->normalizedTime();
  animator->Play(unselectState, t < 1 ? 1 - t : 0);
}

void Select::ActionUnselectOk() {
  render->enabled = false;
}

void Select::ActionNudge() {
  render->enabled = true;
  animator->Play(nudgeState, 0);
}

}  // namespace quorila
