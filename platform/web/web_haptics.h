// Vibration in the browser: the phone's motor through navigator.vibrate, or a gamepad's rumble.
// Each buzz is remembered too, so the page's snapshot lists them as the headless runner's does.
#pragma once

#include "engine/haptics.h"

namespace quorila::web {

class WebHaptics : public engine::RecordingHaptics {
 public:
  bool CanVibrate() const override;
  void Vibrate(int ms, float strength) override;
};

}  // namespace quorila::web
