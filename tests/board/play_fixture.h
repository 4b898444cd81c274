// A level being played on a board whose colours the test paints by hand, with touches fed the
// way the platform feeds them and the sound plugin's calls counted.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/widgets.h"
#include "fixture.h"

namespace quorila::testing {

class PlayTest : public GameTest {
 protected:
  // Starts a level as choosing it does, past the how-to screens. With `scripted`, every draw
  // comes from `script()`, which hands out the lower bound until the test pushes results.
  void Play(int pack, int colors, int level, bool scripted = false) {
    std::unique_ptr<engine::ScriptedRandom> random;
    if (scripted) {
      random = std::make_unique<engine::ScriptedRandom>();
      script_ = random.get();
    }
    StartGame({.random = std::move(random)});
    SkipIntro();
    StartLevel(pack, colors, level);
  }

  engine::ScriptedRandom& script() { return *script_; }

  int W() { return game().w; }
  int Index(int row, int col) { return row * game().w + col; }
  bool Hidden(int ci) { return ci < game().w && ci % 2 == 0; }

  // Gives every playable cell the colour `colorOf(index)`, shown at once as after a turn.
  void Paint(const std::function<int(int)>& colorOf) {
    Game& g = game();
    for (size_t i = 0; i < g.cellsCols.size(); ++i) {
      int ci = static_cast<int>(i);
      int c = Hidden(ci) ? 0 : colorOf(ci);
      g.cellsCols[i] = c;
      if (c > 0) g.cells[i]->ActionColorSet(c);
    }
  }

  // Rows given top row first, as they read on the screen; '.' for a hidden cell.
  void PaintRows(const std::vector<std::string>& rows) {
    const int h = game().h;
    ASSERT_EQ(static_cast<int>(rows.size()), h);
    Paint([&](int ci) {
      int r = ci / game().w, k = ci % game().w;
      return rows[static_cast<size_t>(h - 1 - r)][static_cast<size_t>(k)] - '0';
    });
  }

  engine::Vec3 Home(int ci) { return game().cells[static_cast<size_t>(ci)]->pos; }
  engine::Object& ObjectOf(int ci) { return game().cells[static_cast<size_t>(ci)]->object(); }

  engine::Vec2 Screen(engine::Vec3 world) {
    return player().mainCamera()->WorldToScreenPoint(world);
  }
  // The screen point `distance` world units from the home of `ci`, at `degrees` clockwise from
  // straight up.
  engine::Vec2 Around(int ci, float degrees, float distance) {
    float a = degrees * std::numbers::pi_v<float> / 180;
    engine::Vec3 c = Home(ci);
    return Screen({c.x + distance * std::sin(a), c.y + distance * std::cos(a), 0});
  }

  // One touch event, then `frames` frames.
  void Touch(engine::TouchPhase phase, engine::Vec2 at, int frames = 1, float dt = 1.0f / 60) {
    player().input().FeedTouch(phase, at);
    Frames(frames, dt);
  }

  // Presses `ci`, leaves its circle straight up and drags to the sector `sixths` clockwise of
  // up, then lets the ring settle for `settle` frames. Released separately.
  void Drag(int ci, int sixths, int settle = 60) {
    Touch(engine::TouchPhase::Began, Screen(Home(ci)));
    Touch(engine::TouchPhase::Moved, Around(ci, 0, 1.5f));
    Touch(engine::TouchPhase::Moved, Around(ci, static_cast<float>(60 * sixths), 1.5f), settle);
  }
  void Release(int ci) { Touch(engine::TouchPhase::Ended, Around(ci, 0, 1.5f)); }

  // The colours of the selection's ring (or of `ring`), in ring order.
  std::vector<int> Colors(const std::vector<int>& ring) {
    std::vector<int> out;
    for (int ci : ring) out.push_back(game().cellsCols[static_cast<size_t>(ci)]);
    return out;
  }

  // How often the plugin was asked to play effect `id` (0 the click, 1 the match).
  int Plays(int id) {
    int n = 0;
    for (const auto& call : session().plugin()->calls())
      if (call.method == "playSound" && std::get<int32_t>(call.args.at(0)) == game().soundsIds[id])
        ++n;
    return n;
  }

 private:
  engine::ScriptedRandom* script_ = nullptr;
};

}  // namespace quorila::testing
