// The board cell's looks: colour clips and the selection marker's fades.
#include <algorithm>
#include <cmath>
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

// The symbol is part of the cell's look: every frame of a colour clip gives it the body's
// size and opacity, and the body's turn comes from the object they share.
void LookOfSymbol(engine::Object& cell, int color, const engine::SpriteRenderer& body) {
  Cell* c = cell.Get<Cell>();
  if (!c || !c->symbol) return;
  engine::SpriteRenderer& s = *c->symbol;
  s.picture = SymbolPicture(color);
  s.color = SymbolTone(color);
  s.color.a *= body.color.a;
  s.scale = body.scale;
  s.enabled = c->ShowsSymbol();
}

}  // namespace

void BuildCellTemplate(engine::Object& cell) {
  // A flat-topped hexagon with inner radius 1 is 2 / 0.866 wide and 2 high.
  auto& sprite = cell.Add<engine::SpriteRenderer>();
  sprite.picture = "hex";
  sprite.size = {2.0f / 0.866f, 2.0f};
  sprite.scale = 0;  // shows nothing until it gets a colour

  auto& animator = cell.Add<engine::Animator>();
  for (int color = 1; color <= 8; ++color) {
    engine::Color c = CellColor(color);
    animator.AddState("SetColor" + std::to_string(color),
                      {0.32f,
                       [c, color](engine::Object& o, float t) {
                         auto* s = o.Get<engine::SpriteRenderer>();
                         s->color = c;
                         s->scale = kCellScale * EaseOutBack(std::clamp(t, 0.0f, 1.0f));
                         LookOfSymbol(o, color, *s);
                       },
                       nullptr});
    animator.AddState("UnsetColor" + std::to_string(color),
                      {0.16f,
                       [c, color](engine::Object& o, float t) {
                         auto* s = o.Get<engine::SpriteRenderer>();
                         s->color = c;
                         s->scale = kCellScale * (1 - EaseIn(t));
                         LookOfSymbol(o, color, *s);
                       },
                       [](engine::Object& o) { o.Get<Cell>()->ActionColorSet(0); }});
  }
  cell.Add<Cell>();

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
  fades.AddState("Select", {0.14f,
                            [](engine::Object& o, float t) {
                              auto* s = o.Get<engine::SpriteRenderer>();
                              s->color.a = t;
                              s->scale = kCellScale;  // after a cut-short nudge too
                            },
                            nullptr});
  fades.AddState("Unselect", {0.14f,
                              [](engine::Object& o, float t) {
                                auto* s = o.Get<engine::SpriteRenderer>();
                                s->color.a = 1 - t;
                                s->scale = kCellScale;
                              },
                              [](engine::Object& o) { o.Get<Select>()->ActionUnselectOk(); }});
  // A press that cannot turn: the rim lights up briefly and gives a little, then is gone.
  fades.AddState("Nudge", {0.26f,
                           [](engine::Object& o, float t) {
                             auto* s = o.Get<engine::SpriteRenderer>();
                             float bump = std::sin(3.14159265f * std::clamp(t, 0.0f, 1.0f));
                             s->color.a = 0.6f * bump;
                             s->scale = kCellScale * (1 - 0.07f * bump);
                           },
                           [](engine::Object& o) {
                             o.Get<engine::SpriteRenderer>()->scale = kCellScale;
                             o.Get<Select>()->ActionUnselectOk();
                           }});
  marker.Add<Select>();
}

}  // namespace quorila
