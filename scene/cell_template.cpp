// The board cell's looks: colour clips and the selection marker's fades.
#include <algorithm>
#include <string>

#include "cells/cell.h"
#include "scene/art.h"
#include "scene/scene.h"

namespace quorila {

namespace {

// A little overshoot makes a new colour pop in rather than fade in.
float EaseOutBack(float t) {
  const float c1 = 1.4f, c3 = c1 + 1;
  float u = t - 1;
  return 1 + c3 * u * u * u + c1 * u * u;
}

float EaseIn(float t) {
  return t * t;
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
                       [c](engine::Object& o, float t) {
                         auto* s = o.Get<engine::SpriteRenderer>();
                         s->color = c;
                         s->scale = kCellScale * EaseOutBack(std::clamp(t, 0.0f, 1.0f));
                       },
                       nullptr});
    animator.AddState("UnsetColor" + std::to_string(color),
                      {0.16f,
                       [c](engine::Object& o, float t) {
                         auto* s = o.Get<engine::SpriteRenderer>();
                         s->color = c;
                         s->scale = kCellScale * (1 - EaseIn(t));
                       },
                       [](engine::Object& o) { o.Get<Cell>()->ActionColorSet(0); }});
  }
  cell.Add<Cell>();

  engine::Object& marker = cell.AddChild("Select");
  marker.SetLocalPosition({0, 0, -0.01f});  // over its own cell, under a lifted ring
  auto& ring = marker.Add<engine::SpriteRenderer>();
  ring.picture = "hex_select";
  ring.size = sprite.size;
  ring.scale = kCellScale;
  ring.color = {1, 1, 1, 0};
  ring.enabled = false;
  auto& fades = marker.Add<engine::Animator>();
  fades.AddState(
      "Select",
      {0.14f, [](engine::Object& o, float t) { o.Get<engine::SpriteRenderer>()->color.a = t; },
       nullptr});
  fades.AddState(
      "Unselect",
      {0.14f, [](engine::Object& o, float t) { o.Get<engine::SpriteRenderer>()->color.a = 1 - t; },
       [](engine::Object& o) { o.Get<Select>()->ActionUnselectOk(); }});
  marker.Add<Select>();
}

}  // namespace quorila
