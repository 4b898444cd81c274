// The rotation gesture: press a centre cell, drag round it, release. The colours never move
// while the finger is down; the visible turn is the seven cell objects' own rotation, and the
// colours move in one go on release.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "board/selection.h"
#include "cells/cell.h"
#include "engine/player.h"
#include "engine/widgets.h"
#include "game/game.h"

namespace quorila {

namespace {

constexpr size_t kRing = 6;

// 0 up, 90 right, 180 down, 270 left.
float ClockwiseAngle(float x, float y) {
  float len = std::sqrt(x * x + y * y);
  float a = 0;
  if (len >= 1e-15f) {
    float c = std::clamp(y / len, -1.0f, 1.0f);
    a = std::acos(c) * (180.0f / std::numbers::pi_v<float>);
  }
  if (x < 0) a = 360 - a;
  return a;
}

// Sector s spans 60 s - 30 (included) to 60 s + 30 (excluded), 0 up, counting clockwise.
int SectorOfAngle(float a) {
  int n = static_cast<int>(std::floor(a / 30)) + 1;
  int s = n / 2;
  return s == 6 ? 0 : s;
}

int SectorOfRotation(engine::Quat q) {
  return SectorOfAngle(360 - q.EulerZ());
}

engine::Object& ObjectOf(Game& g, int ci) {
  return g.cells[static_cast<size_t>(ci)]->object();
}

engine::Vec3 WorldPoint(Game& g, engine::Vec2 screen) {
  return g.player().mainCamera()->ScreenToWorldPoint({screen.x, screen.y, 0});
}

// A press that cannot start a turn (an edge cell, or the gap between cells) answers on the
// nearest cell of the field, so the player sees it was taken and where; nothing else changes.
void Nudge(Game& g, engine::Vec3 at) {
  const float reach = (g.dy / 2) / 0.866f;  // a cell's corner radius
  int nearest = -1;
  float best = reach * reach;
  for (size_t i = 0; i < g.cells.size(); ++i) {
    if (!g.CheckCell(static_cast<int>(i)) || g.cellsCols[i] <= 0) continue;
    engine::Vec3 p = g.cells[i]->pos;
    float d2 = (p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y);
    if (d2 < best) {
      best = d2;
      nearest = static_cast<int>(i);
    }
  }
  if (nearest != -1) g.cells[static_cast<size_t>(nearest)]->ActionNudge();
}

// The play controls lie over the board's corners: a press on one is the control's alone.
bool OnPlayControl(Game& g, engine::Vec2 screen) {
  const engine::Button* b = g.player().ButtonAt(screen);
  for (const engine::Object* o = b ? &b->object() : nullptr; o; o = o->parent())
    if (o == g.goState) return b->object().name() != "Pause";
  return false;
}

// byKeys: the press a key turn makes on its cell's centre, which is the board's even where a
// play control reaches over that cell.
void Press(Game& g, engine::Vec2 screen, bool byKeys) {
  if (!byKeys && OnPlayControl(g, screen)) return;
  g.hintShown.reset();
  // A press while a selection is still held means its release was lost (a dropped event, a
  // second finger's confusion): drop it first, so the selection never grows past seven cells.
  if (!g.sel.empty()) AbandonSelection(g);
  const engine::Vec3 at = WorldPoint(g, screen);
  int ci = g.FindCellByCoord(at);
  if (ci == -1) {
    Nudge(g, at);
    return;
  }
  g.sel.push_back(ci);
  g.CircleCells(ci, g.sel);
  for (int si : g.sel) {
    g.cells[static_cast<size_t>(si)]->ActionSelect();
    engine::Object& o = ObjectOf(g, si);
    engine::Vec3 p = o.position();
    o.SetPosition({p.x, p.y, -1});  // in front of the rest of the board
  }
  g.rotStart = -1;
}

void Drag(Game& g, engine::Vec2 screen) {
  engine::Vec3 p = WorldPoint(g, screen);
  engine::Vec3 c = g.cells[static_cast<size_t>(g.sel[0])]->pos;
  float vx = p.x - c.x, vy = p.y - c.y;
  float d2 = engine::Vec3{vx, vy, -c.z}.SqrMagnitude();
  int s = SectorOfAngle(ClockwiseAngle(vx, vy));
  if (g.rotStart == -1) {
    if (d2 > g.r2) {
      g.rotStart = s;
      g.rotSector = 0;
    }
  } else if (d2 > g.rotTh2) {
    g.rotSector = ((s - g.rotStart) % 6 + 6) % 6;
  }
}

void Release(Game& g) {
  const bool turned = g.rotStart != -1;
  if (turned) {
    if (g.rotSector > 0 && g.sel.size() == 1 + kRing) {
      g.UndoRecord();
      int ring[kRing];
      for (size_t i = 0; i < kRing; ++i) ring[i] = g.cellsCols[static_cast<size_t>(g.sel[i + 1])];
      for (size_t i = 0; i < kRing; ++i) {
        size_t j = (i + static_cast<size_t>(g.rotSector)) % kRing;
        auto ci = static_cast<size_t>(g.sel[j + 1]);
        g.cellsCols[ci] = ring[i];
        // Equal neighbours keep their look: only a real change is redrawn.
        if (g.cells[ci]->color != ring[i]) g.cells[ci]->ActionColorSet(ring[i]);
      }
      ++g.game_steps;
      ++g.game_stepsTotal;
      g.StateText();
    }
    // The ring had not arrived at its sixth: the snap passes a click the drag never played.
    if (g.game_sound > 0 && SectorOfRotation(ObjectOf(g, g.sel[0]).rotation()) != g.rotSector)
      g.SoundPlay(SoundRotate);
    for (size_t i = 0; i < g.sel.size(); ++i) {
      engine::Object& o = ObjectOf(g, g.sel[i]);
      o.SetRotation(engine::Quat::Identity());
      if (i > 0) o.SetPosition(g.cells[static_cast<size_t>(g.sel[i])]->pos);
    }
  }
  for (int si : g.sel) {
    Cell* cell = g.cells[static_cast<size_t>(si)];
    cell->ActionSelect();
    cell->object().SetPosition(cell->pos);
  }
  g.sel.clear();
  if (turned && g.rotSector > 0) {
    g.CellsColors(0);
    g.UndoCommit();
  }
}

// The ring eases towards its chosen sixth by a fixed share of the remaining angle each frame.
void Turn(Game& g) {
  float dt = g.player().deltaTime();
  engine::Quat target = engine::Quat::AngleZ(-60.0f * static_cast<float>(g.rotSector));
  engine::Object& centre = ObjectOf(g, g.sel[0]);
  engine::Quat cur = centre.rotation();
  engine::Quat next = engine::Quat::Slerp(cur, target, std::min(10 * dt, 1.0f));
  if (g.game_sound > 0 && SectorOfRotation(cur) != SectorOfRotation(next)) g.SoundPlay(SoundRotate);
  engine::Vec3 home = g.cells[static_cast<size_t>(g.sel[0])]->pos;
  engine::Vec3 at = centre.position();
  for (size_t i = 0; i < g.sel.size(); ++i) {
    Cell* cell = g.cells[static_cast<size_t>(g.sel[i])];
    cell->object().SetRotation(next);
    if (i > 0) cell->object().SetPosition(at + next.Rotate(cell->pos - home));
  }
}

}  // namespace

void AbandonSelection(Game& g) {
  for (int si : g.sel) {
    Cell* cell = g.cells[static_cast<size_t>(si)];
    cell->object().SetRotation(engine::Quat::Identity());
    cell->object().SetPosition(cell->pos);
    cell->ActionSelect();
  }
  g.sel.clear();
  g.KeyTurnReset();
}

void Game::GamePlay_Touch() {
  float dt = player().deltaTime();
  game_time += dt;
  game_timeTotal += dt;
  StateTime();

  // A key turn stands in for the finger, so that it is scored, clicked and eased as one.
  std::optional<engine::Touch> keys = KeyTouch();
  const engine::Input& input = player().input();
  if (keys || input.touchCount() > 0) {
    engine::Touch touch = keys ? *keys : input.GetTouch(0);
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        Press(*this, touch.position, keys.has_value());
        break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled:
        if (!sel.empty()) Release(*this);
        break;
      case engine::TouchPhase::Moved:
        if (!sel.empty()) Drag(*this, touch.position);
        break;
      case engine::TouchPhase::Stationary:
        break;
    }
  }
  if (!sel.empty() && rotStart != -1) Turn(*this);
}

}  // namespace quorila
