#include "diag/cam.h"

#include <cmath>

#include "engine/player.h"

namespace quorila {

void cam::Update() {
  dt = dt + (player().deltaTime() - dt) * 0.1f;
  // Until a frame with time has been seen the average is 0, and 1 / 0 has no integer value.
  float rate = dt > 0 ? 1.0f / dt : 0.0f;
  fps = std::isfinite(rate) && rate < 2e9f ? static_cast<int>(rate) : 0;
}

void cam::OnGUI() {
  engine::Gui& gui = player().gui();
  engine::GuiStyle style = gui.DefaultLabelStyle();
  style.hAlign = engine::HAlign::Center;
  style.vAlign = engine::VAlign::Middle;
  style.fontSize = 60;
  style.color = {1, 0, 0, 1};
  gui.Label({0, 0, static_cast<float>(player().screenWidth()), 200}, "FPS: " + std::to_string(fps),
            style);
}

}  // namespace quorila
