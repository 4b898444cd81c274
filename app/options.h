// The command line: what a person can ask of the quorila binary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorila {

struct Options {
  bool headless = false;
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::optional<uint64_t> seed;  // without it, entropy
  std::string storePath;         // empty: in memory (headless) or the per-user folder (window)
  std::string scriptPath;        // "-" for standard input
  float dt = 1.0f / 60.0f;
  bool dtGiven = false;  // --dt was on the command line (the window then keeps to it too)
  bool fps = false;
  bool vibrates = false;       // headless: stand for a device that can vibrate
  std::string fontPath;        // empty: searched for in the system's font folders
  std::string screenshotPath;  // window: save one screenshot of the first settled frame and exit
  std::string language;        // a shipped language's code, before the setting and the system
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

// A person's input as an error message shows it: in single quotes, control characters and bytes
// outside printable ASCII escaped (so a script cannot set the terminal's title) and at most 80
// characters of it, marked "..." when cut (so a huge line is not echoed whole).
std::string Quoted(std::string_view input);

// A decimal number read whole as std::from_chars reads it (no sign, no spaces); false when
// `text` is not one.
bool ReadFloat(std::string_view text, float& value);

// A frame time in seconds from 0 to 10, as --dt and the script's `dt` both take it: a decimal
// number without sign or spaces ("0.016", "1e-2"). Nothing when `text` is not one.
std::optional<float> ParseFrameTime(std::string_view text);

}  // namespace quorila
