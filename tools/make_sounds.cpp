// Writes the game's sound effects as 16-bit mono WAV files, so the repository carries the
// recipe instead of binary samples. Output is identical on every run and every machine.
//
//   make_sounds <folder>   ->   <folder>/Rotate.wav, <folder>/Match.wav, <folder>/Win.wav

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Our own generator: the standard distributions may differ between library versions.
class Noise {
 public:
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  uint32_t state_ = 0x5eed1234u;
};

std::vector<double> Silence(double seconds) {
  return std::vector<double>(static_cast<size_t>(std::lround(seconds * kRate)), 0.0);
}

// Scales to a fixed peak well below full scale, so the mixer can add both effects at once and
// still stay clear of clipping.
void Normalize(std::vector<double>& samples, double peak) {
  double loudest = 0.0;
  for (double s : samples) loudest = std::max(loudest, std::abs(s));
  if (loudest <= 0.0) return;
  for (double& s : samples) s *= peak / loudest;
}

// Short ramps at both ends, so the first and last samples are zero and the player hears no
// click of its own when the sound starts or is cut.
void Fade(std::vector<double>& samples, double inSeconds, double outSeconds) {
  size_t in = static_cast<size_t>(inSeconds * kRate);
  size_t out = static_cast<size_t>(outSeconds * kRate);
  size_t n = samples.size();
  for (size_t i = 0; i < std::min(in, n); ++i) samples[i] *= static_cast<double>(i) / in;
  for (size_t i = 0; i < std::min(out, n); ++i) samples[n - 1 - i] *= static_cast<double>(i) / out;
}

// A soft tick: a noise burst through a band-pass round 2.5 kHz, under a quickly dying sine of
// the same pitch. The band-pass takes the hiss off the noise; the sine gives the tick a body.
std::vector<double> Rotate() {
  std::vector<double> samples = Silence(0.040);
  Noise noise;
  const double centre = 2500.0;
  // Two-pole resonator; r sets a bandwidth of about 600 Hz.
  const double r = std::exp(-std::numbers::pi * 600.0 / kRate);
  const double a1 = 2.0 * r * std::cos(kTwoPi * centre / kRate);
  const double a2 = -r * r;
  const double gain = 1.0 - r;
  double y1 = 0.0;
  double y2 = 0.0;
  for (size_t i = 0; i < samples.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double band = gain * noise.Next() + a1 * y1 + a2 * y2;
    y2 = y1;
    y1 = band;
    double burst = band * std::exp(-t / 0.004);
    double body = 0.35 * std::sin(kTwoPi * centre * t) * std::exp(-t / 0.007);
    samples[i] = burst + body;
  }
  Fade(samples, 0.0008, 0.008);
  Normalize(samples, 0.35);
  return samples;
}

// One bell-like note: a fundamental and two overtones, each higher one dying sooner, as in a
// struck bar. The overtones are slightly off the exact harmonics to sound struck, not played.
void AddBell(std::vector<double>& samples, double start, double frequency, double level) {
  struct Partial {
    double ratio, level, decay;
  };
  constexpr Partial kPartials[] = {{1.0, 1.0, 0.22}, {2.01, 0.35, 0.11}, {3.98, 0.12, 0.05}};
  size_t first = static_cast<size_t>(start * kRate);
  for (size_t i = first; i < samples.size(); ++i) {
    double t = static_cast<double>(i - first) / kRate;
    double strike = std::min(1.0, t / 0.003);
    double sum = 0.0;
    for (const Partial& p : kPartials) {
      sum += p.level * std::sin(kTwoPi * frequency * p.ratio * t) * std::exp(-t / p.decay);
    }
    samples[i] += level * strike * sum;
  }
}

// A rising major third, C6 then E6, the second note struck before the first has died away.
std::vector<double> Match() {
  std::vector<double> samples = Silence(0.600);
  const double c6 = 1046.50;
  AddBell(samples, 0.0, c6, 0.8);
  AddBell(samples, 0.09, c6 * 1.25, 1.0);
  Fade(samples, 0.001, 0.060);
  Normalize(samples, 0.5);
  return samples;
}

// A won level: the match's bells climbing on through a major chord to the octave, the last note
// left to ring. Short, so the level-complete screen is not held up by it.
std::vector<double> Win() {
  std::vector<double> samples = Silence(0.900);
  const double c6 = 1046.50;
  const double steps[] = {1.0, 1.25, 1.5, 2.0};  // C, E, G, C
  for (size_t i = 0; i < std::size(steps); ++i)
    AddBell(samples, 0.075 * static_cast<double>(i), c6 * steps[i],
            i + 1 == std::size(steps) ? 1.0 : 0.7);
  Fade(samples, 0.001, 0.120);
  Normalize(samples, 0.5);
  return samples;
}

void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xffu);
}

bool WriteWav(const std::filesystem::path& path, const std::vector<double>& samples) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out;
  out += "RIFF";
  PutLe(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLe(out, 16, 4);         // fmt chunk size
  PutLe(out, 1, 2);          // PCM
  PutLe(out, 1, 2);          // mono
  PutLe(out, kRate, 4);      // sample rate
  PutLe(out, kRate * 2, 4);  // byte rate
  PutLe(out, 2, 2);          // block align
  PutLe(out, 16, 2);         // bits per sample
  out += "data";
  PutLe(out, dataBytes, 4);
  for (double s : samples) {
    long value = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
    PutLe(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(value))), 2);
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  file.close();
  return !file.fail();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sounds <folder>\n");
    return 2;
  }
  std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "make_sounds: cannot create %s: %s\n", folder.c_str(),
                 ec.message().c_str());
    return 1;
  }
  const std::pair<const char*, std::vector<double>> sounds[] = {
      {"Rotate.wav", Rotate()}, {"Match.wav", Match()}, {"Win.wav", Win()}};
  for (const auto& [name, samples] : sounds) {
    std::filesystem::path path = folder / name;
    if (!WriteWav(path, samples)) {
      std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
