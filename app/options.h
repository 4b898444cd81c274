// The command line: what a person can ask of the quorila binary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorila {

struct Options {
  bool headless = false;
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::optional<uint64_t> seed;  // without it, entropy
  std::string storePath;         // empty: in memory (headless) or the per-user folder (window)
  std::string scriptPath;        // "-" for standard input
  float dt = 1.0f / 60.0f;
  bool fps = false;
  std::string fontPath;        // empty: searched for in the system's font folders
  std::string screenshotPath;  // window: save one screenshot of the first settled frame and exit
  // window: start this level (pack, colour count, level) once the intro has ended
  struct Level {
    int pack = 0, colors = 0, level = 0;
  };
  std::optional<Level> level;
  long frames = 0;  // window: quit after this many frames have been shown (0: run on)
  bool help = false;
  bool version = false;
};

// Parses argv; on a bad flag returns nothing and puts a one-line reason in `error`.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string* error);

const char* UsageText();

}  // namespace quorila
