#include "app/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace quorila {

namespace {

template <class T>
bool ParseNumber(std::string_view s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool ParseFloat(std::string_view s, float& out) {
  try {
    size_t used = 0;
    std::string str(s);
    out = std::stof(str, &used);
    return used == str.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

bool ParseScreen(std::string_view s, int& w, int& h) {
  size_t x = s.find('x');
  if (x == std::string_view::npos) return false;
  return ParseNumber(s.substr(0, x), w) && ParseNumber(s.substr(x + 1), h) && w >= 64 && h >= 64 &&
         w <= 8192 && h <= 8192;
}

}  // namespace

const char* UsageText() {
  return "usage: quorila [--headless] [--screen WxH] [--seed N] [--store PATH] [--script FILE|-]\n"
         "               [--dt SECONDS] [--fps] [--font PATH] [--screenshot FILE.png]\n"
         "               [--level PACK COLORS LEVEL] [--frames N]\n"
         "  --headless     run without a window, driven by --script (default: standard input)\n"
         "  --screen WxH   the game's screen in pixels (default 1080x1920)\n"
         "  --seed N       seed the random generator (default: entropy)\n"
         "  --store PATH   the saved progress file (default: in memory when headless, the\n"
         "                 per-user data folder in the window)\n"
         "  --script FILE  headless script, one command a line ('-' for standard input)\n"
         "  --dt SECONDS   headless frame time (default 1/60)\n"
         "  --fps          show the frame-rate overlay (the window also prints its frame\n"
         "                 times when it closes)\n"
         "  --font PATH    the font file to use instead of searching the system's fonts\n"
         "  --screenshot FILE.png  window: save the screen once the intro has ended (or the\n"
         "                 --level has started), then quit; F12 saves one any time\n"
         "  --level PACK COLORS LEVEL  window: play this level once the intro has ended, as\n"
         "                 the headless 'level' command does\n"
         "  --frames N     window: quit once N frames have been shown (for measuring)\n";
}

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string* error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        *error = "quorila: " + std::string(flag) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--fps") {
      o.fps = true;
    } else if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else if (flag == "--screen") {
      if (!value(v)) return std::nullopt;
      if (!ParseScreen(v, o.screenWidth, o.screenHeight)) {
        *error = "quorila: --screen wants WIDTHxHEIGHT in pixels (64 to 8192), not '" +
                 std::string(v) + "'";
        return std::nullopt;
      }
    } else if (flag == "--seed") {
      if (!value(v)) return std::nullopt;
      uint64_t seed = 0;
      if (!ParseNumber(v, seed)) {
        *error = "quorila: --seed wants a whole number, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.seed = seed;
    } else if (flag == "--store") {
      if (!value(v)) return std::nullopt;
      o.storePath = v;
    } else if (flag == "--script") {
      if (!value(v)) return std::nullopt;
      o.scriptPath = v;
    } else if (flag == "--font") {
      if (!value(v)) return std::nullopt;
      o.fontPath = v;
    } else if (flag == "--screenshot") {
      if (!value(v)) return std::nullopt;
      o.screenshotPath = v;
    } else if (flag == "--level") {
      if (i + 3 >= argc) {
        *error = "quorila: --level needs PACK COLORS LEVEL";
        return std::nullopt;
      }
      Options::Level l;
      if (!ParseNumber(std::string_view(argv[i + 1]), l.pack) ||
          !ParseNumber(std::string_view(argv[i + 2]), l.colors) ||
          !ParseNumber(std::string_view(argv[i + 3]), l.level)) {
        *error = "quorila: --level wants three whole numbers: PACK COLORS LEVEL";
        return std::nullopt;
      }
      i += 3;
      o.level = l;
    } else if (flag == "--frames") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, o.frames) || o.frames < 1) {
        *error = "quorila: --frames wants a whole number above 0, not '" + std::string(v) + "'";
        return std::nullopt;
      }
    } else if (flag == "--dt") {
      if (!value(v)) return std::nullopt;
      if (!ParseFloat(v, o.dt) || o.dt < 0 || o.dt > 10) {
        *error = "quorila: --dt wants seconds from 0 to 10, not '" + std::string(v) + "'";
        return std::nullopt;
      }
    } else {
      *error = "quorila: unknown flag '" + std::string(flag) + "' (see --help)";
      return std::nullopt;
    }
  }
  if (o.headless && o.level) {
    *error = "quorila: --level is for the window; a headless script uses 'level'";
    return std::nullopt;
  }
  if (o.headless && o.frames > 0) {
    *error = "quorila: --frames is for the window; a headless script says how many frames";
    return std::nullopt;
  }
  if (!o.headless && !o.scriptPath.empty()) {
    *error = "quorila: --script goes with --headless";
    return std::nullopt;
  }
  return o;
}

}  // namespace quorila
