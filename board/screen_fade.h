// The level-complete screen's fade-in. The screen is up and its buttons answer from the first
// frame; only its drawing comes in over a few tenths of a second, so the winning match is seen
// through it.
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/widgets.h"

namespace quorila {

class ScreenFade : public engine::ComponentOf<ScreenFade> {
 public:
  static constexpr float kDuration = 0.4f;

  // Starts the fade from nothing; the screen's looks as they stand now are where it ends.
  void Restart();
  void Update() override;
  bool running() const { return running_; }

 private:
  struct Faded {
    engine::Watched<engine::Color>* color;
    float alpha;
  };
  void Apply(float k);
  std::vector<Faded> faded_;
  float time_ = 0;
  bool running_ = false;
};

}  // namespace quorila
