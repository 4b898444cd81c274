// Playing by keys or gamepad. A cursor stands on a turnable cell; Q and E turn its ring a sixth
// each way and Enter or Space lets go. The keys never touch the colours themselves: they make
// the touches a finger would make (press on the cell's centre, leave it straight up, point at
// the chosen sixth, lift), and the gesture reads those as it reads a finger, so a turn by key is
// scored, clicked and eased exactly as one by touch.
#include <cmath>
#include <limits>
#include <numbers>

#include "cells/cell.h"
#include "engine/player.h"
#include "engine/widgets.h"
#include "game/game.h"

namespace quorila {

namespace {

// How far from the centre the made-up finger points: past the inner circle that starts a turn
// (squared distance r2 = 1), and past the half-cell within which a drag changes nothing.
constexpr float kReach = 1.5f;

// The screen point kReach from cell ci's centre in the direction of sector s (0 up, clockwise).
engine::Vec2 PointAt(Game& g, int ci, int s) {
  engine::Vec3 c = g.cells[static_cast<size_t>(ci)]->pos;
  float a = static_cast<float>(s) * 60 * std::numbers::pi_v<float> / 180;
  engine::Vec3 p{c.x + kReach * std::sin(a), c.y + kReach * std::cos(a), 0};
  if (s < 0) p = {c.x, c.y, 0};
  return g.player().mainCamera()->WorldToScreenPoint(p);
}

// The turnable cell nearest the middle of the board, where the cursor starts.
int CursorHome(const Game& g) {
  engine::Vec3 sum{0, 0, 0};
  int n = 0;
  for (int ci = 0; ci < g.w * g.h; ++ci)
    if (g.KeyTurnable(ci)) {
      sum = sum + g.cells[static_cast<size_t>(ci)]->pos;
      ++n;
    }
  if (n == 0) return -1;
  engine::Vec3 mid{sum.x / static_cast<float>(n), sum.y / static_cast<float>(n), 0};
  int best = -1;
  float bestD = std::numeric_limits<float>::max();
  for (int ci = 0; ci < g.w * g.h; ++ci) {
    if (!g.KeyTurnable(ci)) continue;
    engine::Vec3 p = g.cells[static_cast<size_t>(ci)]->pos;
    float d = (p.x - mid.x) * (p.x - mid.x) + (p.y - mid.y) * (p.y - mid.y);
    if (d < bestD - 1e-4f) {
      bestD = d;
      best = ci;
    }
  }
  return best;
}

}  // namespace

bool Game::KeyTurnable(int ci) const {
  if (ci < 0 || ci >= w * h || static_cast<size_t>(ci) >= cells.size()) return false;
  // Exactly the cells a press on the centre would pick. The search reads the world places of
  // some sixty cells, each through its parents, on every frame of play; while nothing has moved
  // the answer stays what it was.
  const engine::Vec3 pos = cells[static_cast<size_t>(ci)]->pos;
  const uint64_t places = player().placeChanges();
  TurnableSeen& seen = turnableSeen;
  if (seen.ci != ci || seen.places != places || !(seen.pos == pos))
    seen = {ci, pos, places, FindCellByCoord(pos) == ci};
  return seen.turnable;
}

int Game::KeyStep(int ci, engine::Key key) const {
  const int col = ci % w, row = ci / w;
  if (key == engine::Key::Up || key == engine::Key::Down) {
    const int dr = key == engine::Key::Up ? 1 : -1;
    for (int r = row + dr; r >= 0 && r < h; r += dr)
      if (KeyTurnable(r * w + col)) return r * w + col;
    return ci;
  }
  if (key != engine::Key::Left && key != engine::Key::Right) return ci;
  const int dc = key == engine::Key::Right ? 1 : -1;
  // Sideways the cursor keeps its row, which zigzags half a cell up and down along the board's
  // rows; where that cell cannot turn it takes the column's other neighbour (odd columns stand
  // half a cell higher, so that is the row below from an even column, above from an odd one).
  const int other = col % 2 == 0 ? row - 1 : row + 1;
  for (int c = col + dc; c >= 0 && c < w; c += dc) {
    if (KeyTurnable(row * w + c)) return row * w + c;
    if (other >= 0 && other < h && KeyTurnable(other * w + c)) return other * w + c;
  }
  return ci;
}

void Game::KeyTurnReset() {
  keyTurning = false;
  keySector = 0;
  keyTouches.clear();
}

std::optional<engine::Touch> Game::KeyTouch() {
  const engine::Input& input = player().input();
  if (!KeyTurnable(keyCursor)) keyCursor = CursorHome(*this);
  // A finger or the mouse takes over from the keys.
  if (input.touchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began) {
    if (keyTurning) KeyTurnReset();
    return std::nullopt;
  }
  std::optional<engine::Key> key = input.keyPressed();
  // Undo and hint are the play controls' (board/play_controls.cpp), and show no cursor.
  if (key == engine::Key::Undo || key == engine::Key::Hint) key.reset();
  if (key && keyCursor >= 0) {
    if (!keysInUse) {
      // The first key only shows where the cursor is.
      keysInUse = true;
    } else if (*key == engine::Key::Q || *key == engine::Key::E) {
      // Not while a finger holds a ring of its own.
      if (!keyTurning && sel.empty()) {
        keyTurning = true;
        keySector = 0;
        keyTouches.push_back({PointAt(*this, keyCursor, -1), engine::TouchPhase::Began});
        keyTouches.push_back({PointAt(*this, keyCursor, 0), engine::TouchPhase::Moved});
      }
      if (keyTurning) {
        keySector = (keySector + (*key == engine::Key::E ? 1 : 5)) % 6;
        keyTouches.push_back({PointAt(*this, keyCursor, keySector), engine::TouchPhase::Moved});
      }
    } else if (*key == engine::Key::Return || *key == engine::Key::Space) {
      if (keyTurning) {
        keyTouches.push_back({PointAt(*this, keyCursor, keySector), engine::TouchPhase::Ended});
        keyTurning = false;
      }
    } else if (!keyTurning) {
      // The ring in hand stays where it is; arrows move the cursor only between turns.
      keyCursor = KeyStep(keyCursor, *key);
    }
  }
  if (keyTouches.empty()) return std::nullopt;
  engine::Touch t = keyTouches.front();
  keyTouches.pop_front();
  return t;
}

}  // namespace quorila
