// The one source of random integers. The platform seeds it (from entropy in the game, from
// --seed in the headless runner); the game only draws from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Everything a generator needs to draw the same numbers again from some point on.
struct RandomState {
  uint64_t a = 0, b = 0;
  bool operator==(const RandomState&) const = default;
};

class Random {
 public:
  virtual ~Random() = default;
  // A random integer in [a, b): a included, b excluded. Returns a when b <= a.
  virtual int Range(int a, int b) = 0;
  // As many draws of Range(a, b) as `out` holds, in order: the same numbers as one call each,
  // for a caller that wants thousands at once.
  virtual void Ranges(int a, int b, std::span<int> out) {
    for (int& r : out) r = Range(a, b);
  }
  // Taking back a turn puts the generator back too, so the same turn made again draws the same.
  virtual RandomState SaveState() const = 0;
  virtual void RestoreState(const RandomState& state) = 0;
};

// PCG32 with Lemire's unbiased bounded draw: the same seed gives the same draws on every
// compiler and standard library, which the committed board catalogue relies on.
class Pcg32Random : public Random {
 public:
  explicit Pcg32Random(uint64_t seed);
  int Range(int a, int b) override;
  void Ranges(int a, int b, std::span<int> out) override;
  RandomState SaveState() const override { return {state_, inc_}; }
  void RestoreState(const RandomState& s) override {
    state_ = s.a;
    inc_ = s.b;
  }
  uint32_t Next();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

// Wraps another generator and remembers the first `limit` draws as (a, b, result), so that a
// run can be checked draw by draw; the draws after those are only counted.
class RecordingRandom : public Random {
 public:
  struct Draw {
    int a, b, result;
  };
  RecordingRandom(Random& source, size_t limit) : source_(source), limit_(limit) {}
  int Range(int a, int b) override;
  void Ranges(int a, int b, std::span<int> out) override;
  // The record keeps every draw made, also those a restored state makes again.
  RandomState SaveState() const override { return source_.SaveState(); }
  void RestoreState(const RandomState& s) override { source_.RestoreState(s); }
  const std::vector<Draw>& draws() const { return draws_; }
  size_t dropped() const { return dropped_; }

 private:
  Random& source_;
  size_t limit_;
  std::vector<Draw> draws_;
  size_t dropped_ = 0;
};

// Hands out prepared results in order, for tests whose outcome depends on the order of draws.
// Once the script is used up it falls back to the lower bound. Each result is clamped into
// its range so a mistaken script cannot produce an out-of-range index.
class ScriptedRandom : public Random {
 public:
  explicit ScriptedRandom(std::vector<int> results = {}) : results_(std::move(results)) {}
  int Range(int a, int b) override;
  void Ranges(int a, int b, std::span<int> out) override;
  RandomState SaveState() const override { return {next_, 0}; }
  void RestoreState(const RandomState& s) override { next_ = static_cast<size_t>(s.a); }
  size_t used() const { return next_; }

 private:
  std::vector<int> results_;
  size_t next_ = 0;
};

// Entropy for a fresh game.
uint64_t EntropySeed();

}  // namespace engine
