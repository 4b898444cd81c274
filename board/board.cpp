// The hexagonal board: its cell objects, the fit of board and status bar to the screen, and the
// geometric questions the rest of the game asks of it (which cell was touched, the ring of a
// cell, which cells belong to the field).
#include <algorithm>
#include <cmath>

#include "board/bar_place.h"
#include "cells/cell.h"
#include "engine/player.h"
#include "engine/widgets.h"
#include "game/game.h"

namespace quorila {

void Game::GameCreate() {
  engine::Object& self = object();
  for (size_t i = 0; i < self.childCount(); ++i) player().Destroy(self.child(i));

  w = packs[game_pack - 1][0];
  h = packs[game_pack - 1][1];
  cells.clear();
  cellsCols.clear();
  for (int i = 0; i < h; ++i) {
    for (int j = 0; j < w; ++j) {
      float x = dx * j - dx * (w - 1) / 2;
      float y = dy * i - dy * h / 2;
      if (j % 2 == 1) y += dy / 2;
      engine::Object& cell = player().Instantiate(*cellPrefab, self);
      cell.SetPosition({x, y, 0});
      cell.SetRotation(engine::Quat::Identity());
      if (i == 0 && j % 2 == 0) cell.Get<engine::SpriteRenderer>()->enabled = false;
      cells.push_back(cell.Get<Cell>());
      cellsCols.push_back(0);
    }
  }

  // On a screen narrower than 9:16 the bar keeps the pixel height it would have on a 9:16
  // screen of the same width, so it does not eat into the board.
  scrStateHeight = 0.14f;
  if (scrRatio < scrDefaultRatio) scrStateHeight = 0.14f * scrRatio / scrDefaultRatio;
  scrBottomHeight = 0.01f;
  if (scrRatio < scrDefaultRatio) scrBottomHeight = 0.01f * scrRatio / scrDefaultRatio;
  const float area = 1 - scrStateHeight - scrBottomHeight;
  const float A = scrRatio / area;

  // 0.866 rather than the exact root: the board's outline is measured with the same constant
  // the artwork was drawn with.
  const float R = (dy / 2) / 0.866f;
  const float B = dy * h + dy / 4;
  const float W = 2 * (dx * (w - 1) / 2 + R) + 2 * (R - 0.866f);
  const float S = W / B;
  const float k = A < S ? S / A : 1;

  const float screenW = static_cast<float>(player().screenWidth());
  const float screenH = static_cast<float>(player().screenHeight());
  scrState.width = screenW;
  if (A > S) scrState.width = scrState.width * S / A;
  scrState.height = scrStateHeight * screenH;
  scrState.x = (screenW - scrState.width) / 2;
  scrState.y = screenH - scrState.height;

  if (engine::Camera* camera = player().mainCamera()) {
    const float V = B * k / area;
    camera->orthographicSize = V / 2;
    engine::Object& cam = camera->object();
    engine::Vec3 p = cam.position();
    p.y = (B - V) / 2 + V * scrStateHeight;
    cam.SetPosition(p);
  }

  const float row = static_cast<float>(static_cast<int>(scrState.height * BarPlace::kRow));
  for (size_t i = 0; i < goState->childCount(); ++i) {
    engine::Object& item = goState->child(i);
    if (const BarPlace* place = item.Get<BarPlace>()) StatePlace(item, *place, row);
  }
  auto label = [this](const char* item) { return goState->Find(item)->Get<engine::Label>(); };
  txtScoresTotal = label("ScoresTotal");
  txtScores = label("Scores");
  txtTime = label("Time");
  txtLevel = label("Level");
  txtColors = label("Colors");
  txtSteps = label("Steps");

  state = StateInit;
}

engine::Rect Game::StatePos(float x, float y, float x2, float y2) const {
  engine::Rect r;
  r.x = scrState.x + scrState.width * x;
  r.y = scrState.y + scrState.height * y;
  r.width = (x2 - x) * scrState.width;
  r.height = std::abs((y2 - y) * scrState.height);
  return r;
}

void Game::StatePlace(engine::Object& item, const BarPlace& place, float row) const {
  const engine::Rect r = StatePos(place.x, place.y, place.x2, place.y2);
  if (place.side > 0) {
    item.SetScreenPosition({r.x, r.y + row * place.raise});
    item.SetSize({row * place.side, row * place.side});
    return;
  }
  if (auto* text = item.Get<engine::Label>(); text && place.font > 0)
    text->fontSize = static_cast<int>(scrState.height * place.font);
  item.SetScreenPosition({r.x, r.y});
  item.SetSize({r.width, place.hairline ? 1 : r.height});
}

int Game::FindCellByCoord(engine::Vec3 p) const {
  int k = w;
  for (int j = 0; j < w; ++j) {
    if (cells[j]->object().position().x > p.x) {
      k = j;
      break;
    }
  }
  int r = h;
  for (int i = 0; i < h; ++i) {
    if (cells[i * w]->object().position().y > p.y) {
      r = i;
      break;
    }
  }
  // The cell whose inner circle holds p lies in this window of at most 2 x 2 cells.
  const int row0 = std::max(r - 1, 0), row1 = r == h ? h - 1 : r;
  const int col0 = std::max(k - 1, 0), col1 = k == w ? w - 1 : k;

  // Diagonal neighbours' inner circles overlap by a hair: a later row overrides an earlier hit,
  // and within a row the left cell wins.
  int result = -1;
  for (int i = row0; i <= row1; ++i) {
    for (int j = col0; j <= col1; ++j) {
      engine::Vec3 c = cells[i * w + j]->object().position();
      float ddx = c.x - p.x, ddy = c.y - p.y;
      if (ddx * ddx + ddy * ddy < r2) {
        result = i * w + j;
        break;
      }
    }
  }
  if (result < 0) return -1;
  const int col = result % w, row = result / w;
  if (col == 0 || col == w - 1 || row == 0 || row == h - 1) return -1;
  if (row == 1 && col % 2 == 0) return -1;
  return result;
}

void Game::CircleCells(int ci, IntList& clist) const {
  const int c = ci % w;
  const int r = ci / w;
  // The row holding the two diagonal neighbours: above for an odd (raised) column, below for
  // an even one. b == ci marks it as missing.
  int b = c % 2 == 1 ? ci + w : ci - w;
  if (b < 0 || b >= w * h) b = ci;
  auto add = [&](int cell) {
    if (CheckCell(cell)) clist.push_back(cell);
  };
  if (c < w - 1) {
    if (c % 2 == 1) {
      if (b != ci) add(b + 1);
      add(ci + 1);
    } else {
      add(ci + 1);
      if (b != ci) add(b + 1);
    }
  }
  if (r > 0) add(ci - w);
  if (c > 0) {
    if (c % 2 == 1) {
      add(ci - 1);
      if (b != ci) add(b - 1);
    } else {
      if (b != ci) add(b - 1);
      add(ci - 1);
    }
  }
  if (r < h - 1) add(ci + w);
}

bool Game::CheckCell(int ci) const {
  return ci >= w || ci % 2 == 1;
}

}  // namespace quorila
