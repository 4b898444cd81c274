// The board cell's looks: colour clips and the selection marker's fades.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "cells/cell.h"
#include "scene/art.h"
#include "scene/art_symbols.h"
#include "scene/scene.h"

namespace quorila {

namespace {

// The symbol's side in world units: half the height of the cell it stands on.
constexpr float kSymbolSize = 1.0f;

// A little overshoot makes a new colour pop in rather than fade in.
float EaseOutBack(float t) {
  const float c1 = 1.4f, c3 = c1 + 1;
  float u = t - 1;
  return 1 + c3 * u * u * u + c1 * u * u;
}

float EaseIn(float t) {
  return t * t;
}

// One colour's look, worked out once when the template is built and shared by every cell: the
// body's colour, and the symbol's picture and tone.
struct ColorLook {
  engine::Color body;
  std::string symbol;
  engine::Color tone;
};

// The symbol is part of the cell's look: every frame of a colour clip gives it the body's
// size and opacity, and the body's turn comes from the object they share.
void ApplyLook(engine::Object& cell, const ColorLook& look, float scale) {
  auto* body = cell.Get<engine::SpriteRenderer>();
  body->color = look.body;
  body->scale = scale;
  Cell* c = cell.Get<Cell>();
  if (!c || !c->symbol) return;
  engine::SpriteRenderer& s = *c->symbol;
  s.picture = look.symbol;
  engine::Color tone = look.tone;
  tone.a *= look.body.a;
  s.color = tone;
  s.scale = scale;
  s.enabled = c->ShowsSymbol();
}

// The marker's look at one frame of its fades.
void ApplyMarker(engine::Object& marker, float alpha, float scale) {
  auto* s = marker.Get<engine::SpriteRenderer>();
  engine::Color c = *s->color;
  c.a = alpha;
  s->color = c;
  s->scale = scale;
}

}  // namespace

void BuildCellTemplate(engine::Object& cell) {
  // A flat-topped hexagon with inner radius 1 is 2 / 0.866 wide and 2 high.
  auto& sprite = cell.Add<engine::SpriteRenderer>();
  sprite.picture = "hex";
  sprite.size = {2.0f / 0.866f, 2.0f};
  sprite.scale = 0;  // shows nothing until it gets a colour

  auto& animator = cell.Add<engine::Animator>();
  Cell& shown = cell.Add<Cell>();
  for (int color = 1; color <= 8; ++color) {
    auto look = std::make_shared<const ColorLook>(
        ColorLook{CellColor(color), SymbolPicture(color), SymbolTone(color)});
    shown.setColorState[color] = animator.AddState(
        "SetColor" + std::to_string(color),
        {0.32f,
         [look](engine::Object& o, float t) {
           ApplyLook(o, *look, kCellScale * EaseOutBack(std::clamp(t, 0.0f, 1.0f)));
         },
         nullptr});
    shown.unsetColorState[color] = animator.AddState(
        "UnsetColor" + std::to_string(color),
        {0.16f,
         [look](engine::Object& o, float t) { ApplyLook(o, *look, kCellScale * (1 - EaseIn(t))); },
         [](engine::Object& o) { o.Get<Cell>()->ActionColorSet(0); }});
  }

  // Over its own cell, under the marker.
  engine::Object& symbol = cell.AddChild("Symbol");
  symbol.SetLocalPosition({0, 0, -0.005f});
  auto& mark = symbol.Add<engine::SpriteRenderer>();
  mark.size = {kSymbolSize, kSymbolSize};
  mark.scale = 0;
  mark.enabled = false;

  engine::Object& marker = cell.AddChild("Select");
  marker.SetLocalPosition({0, 0, -0.01f});  // over its own cell, under a lifted ring
  auto& ring = marker.Add<engine::SpriteRenderer>();
  ring.picture = "hex_select";
  ring.size = sprite.size;
  ring.scale = kCellScale;
  ring.color = {1, 1, 1, 0};
  ring.enabled = false;
  auto& fades = marker.Add<engine::Animator>();
  auto& select = marker.Add<Select>();
  select.selectState = fades.AddState(
      "Select",
      {0.14f, [](engine::Object& o, float t) { ApplyMarker(o, t, kCellScale); }, nullptr});
  select.unselectState = fades.AddState(
      "Unselect", {0.14f, [](engine::Object& o, float t) { ApplyMarker(o, 1 - t, kCellScale); },
                   [](engine::Object& o) { o.Get<Select>()->ActionUnselectOk(); }});
  // A press that cannot turn: the rim lights up briefly and gives a little, then is gone.
  select.nudgeState =
      fades.AddState("Nudge", {0.26f,
                               [](engine::Object& o, float t) {
                                 float bump = std::sin(3.14159265f * std::clamp(t, 0.0f, 1.0f));
                                 ApplyMarker(o, 0.6f * bump, kCellScale * (1 - 0.07f * bump));
                               },
                               [](engine::Object& o) {
                                 o.Get<engine::SpriteRenderer>()->scale = kCellScale;
                                 o.Get<Select>()->ActionUnselectOk();
                               }});
}

}  // namespace quorila
