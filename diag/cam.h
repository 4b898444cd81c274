// cam: the frame-rate overlay. It reads only the frame time and the screen width.
#pragma once

#include "engine/object.h"

namespace quorila {

class cam : public engine::ComponentOf<cam> {
 public:
  int fps = 0;
  float dt = 0;

  void Update() override;
  void OnGUI() override;
};

}  // namespace quorila
