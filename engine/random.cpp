/*
 * Draws bounded integers from a seeded PCG32 stream, from a wrapped generator whose results are
 * logged, or from a script. Batch calls repeat the single draw in order. Empty ranges consume
 * neither PCG32 state nor script entries.
 */
#include "engine/random.h"

#include <random>

namespace engine {

Pcg32Random::Pcg32Random(uint64_t seed) {
  // An odd increment gives the generator its full 2^64 period.
  inc_ = (seed << 1u) | 1u;
  state_ = 0;
  Next();
  state_ += seed ^ 0x853c49e6748fea9bULL;
  Next();
}

uint32_t Pcg32Random::Next() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  // Masking keeps the left shift below 32 when rot is 0.
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Pcg32Random::Range(int a, int b) {
  if (b <= a) return a;
  // Subtracting in 64 bits avoids int overflow for widely separated bounds.
  auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
  uint64_t m = static_cast<uint64_t>(Next()) * span;
  auto low = static_cast<uint32_t>(m);
  if (low < span) {
    // This is 2^32 mod span: for span 6 it is 4, so low values 0 to 3 are redrawn to remove bias.
    uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<uint64_t>(Next()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(a + static_cast<int64_t>(m >> 32));
}

// The qualified calls are direct, so the loop keeps the draw inline.
void Pcg32Random::Ranges(int a, int b, std::span<int> out) {
  for (int& r : out) r = Pcg32Random::Range(a, b);
}

int RecordingRandom::Range(int a, int b) {
  int r = source_.Range(a, b);
  if (draws_.size() < limit_)
    draws_.push_back({a, b, r});
  else
    ++dropped_;
  return r;
}

void RecordingRandom::Ranges(int a, int b, std::span<int> out) {
  source_.Ranges(a, b, out);
  for (int r : out)
    if (draws_.size() < limit_)
      draws_.push_back({a, b, r});
    else
      ++dropped_;
}

int ScriptedRandom::Range(int a, int b) {
  if (b <= a) return a;
  // An exhausted script leaves next_ unchanged.
  int r = next_ < results_.size() ? results_[next_++] : a;
  return r < a ? a : (r >= b ? b - 1 : r);
}

uint64_t EntropySeed() {
  std::random_device rd;
  return (static_cast<uint64_t>(rd()) << 32) ^ rd();
}

void ScriptedRandom::Ranges(int a, int b, std::span<int> out) {
  for (int& r : out) r = ScriptedRandom::Range(a, b);
}

}  // namespace engine
