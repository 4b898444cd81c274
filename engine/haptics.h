// Vibration: a phone's motor or a gamepad's rumble, whichever the device has.
#pragma once

#include <vector>

namespace engine {

class Haptics {
 public:
  virtual ~Haptics() = default;
  // Whether anything here can vibrate now (a gamepad may come and go).
  virtual bool CanVibrate() const = 0;
  // A short buzz: `ms` milliseconds at `strength` from 0 to 1. Returns at once.
  virtual void Vibrate(int ms, float strength) = 0;
};

// Remembers every buzz instead of making it: tests and the headless runner, which can be told
// to stand for a device that vibrates.
class RecordingHaptics : public Haptics {
 public:
  struct Buzz {
    int ms;
    float strength;
  };
  explicit RecordingHaptics(bool canVibrate = false) : canVibrate_(canVibrate) {}
  bool CanVibrate() const override { return canVibrate_; }
  void Vibrate(int ms, float strength) override { buzzes_.push_back({ms, strength}); }
  const std::vector<Buzz>& buzzes() const { return buzzes_; }

 private:
  bool canVibrate_;
  std::vector<Buzz> buzzes_;
};

}  // namespace engine
