/*
 * Turns the command line into an Options or a single error line. ParseOptions walks the words from
 * left to right, trying the plain switches, then --level with its three words, then the table of
 * flags with one value, and stops at the first problem. Flags that exclude each other are checked
 * only after the walk, because they may come in any order. The text helpers at the end also serve
 * the script commands, so both word errors and read frame times alike.
 */
#include "app/options.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "game/languages.h"

namespace quorila {

namespace {

template <class T>
bool ParseNumber(std::string_view s, T& out) {
  // from_chars stops at the first character it cannot use, so the test of `end` is what refuses
  // "12x". Empty text and numbers too large for T come back as an error in `ec`.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool ParseScreen(std::string_view s, int& w, int& h) {
  size_t x = s.find('x');
  if (x == std::string_view::npos) return false;
  // "1080x1920" splits at index 4 into 1080 and 1920; in "100x200x300" the second part is
  // "200x300", which is not read whole and so fails. `w` may already be written when the height is
  // bad, which does no harm as ParseOptions then drops the whole Options.
  return ParseNumber(s.substr(0, x), w) && ParseNumber(s.substr(x + 1), h) && w >= 64 && h >= 64 &&
         w <= 8192 && h <= 8192;
}

// A flag with no value; false when `flag` is not one.
bool SetSwitch(std::string_view flag, Options& o) {
  if (flag == "--headless")
    o.headless = true;
  else if (flag == "--fps")
    o.fps = true;
  else if (flag == "--vibrates")
    o.vibrates = true;
  else if (flag == "--help" || flag == "-h")
    o.help = true;
  else if (flag == "--version")
    o.version = true;
  else
    return false;
  return true;
}

// A flag with one value, and what it does with it: "" when the value is good, otherwise the
// reason it is not.
struct ValueFlag {
  std::string_view name;
  // A plain function pointer, so the setters in the table must be lambdas without captures;
  // whatever they change goes through `o`.
  std::string (*set)(std::string_view value, Options& o);
};

constexpr ValueFlag kValueFlags[] = {
    {"--screen",
     [](std::string_view v, Options& o) -> std::string {
       if (ParseScreen(v, o.screenWidth, o.screenHeight)) return "";
       return "--screen wants WIDTHxHEIGHT in pixels (64 to 8192), not " + Quoted(v);
     }},
    {"--seed",
     [](std::string_view v, Options& o) -> std::string {
       // Unsigned, so from_chars takes no minus sign and "-1" is refused rather than wrapped
       // round.
       uint64_t seed = 0;
       if (!ParseNumber(v, seed)) return "--seed wants a whole number, not " + Quoted(v);
       o.seed = seed;
       return "";
     }},
    {"--store",
     [](std::string_view v, Options& o) -> std::string {
       o.storePath = v;
       return "";
     }},
    {"--script",
     [](std::string_view v, Options& o) -> std::string {
       o.scriptPath = v;
       return "";
     }},
    {"--font",
     [](std::string_view v, Options& o) -> std::string {
       o.fontPath = v;
       return "";
     }},
    {"--screenshot",
     [](std::string_view v, Options& o) -> std::string {
       o.screenshotPath = v;
       return "";
     }},
    {"--language",
     [](std::string_view v, Options& o) -> std::string {
       if (FindLanguage(v)) {
         o.language = v;
         return "";
       }
       // Built from the language table, so the message keeps up when a language is added.
       std::string codes;
       for (const Language& l : Languages())
         codes += std::string(codes.empty() ? "" : ", ") + l.code;
       return "--language wants one of " + codes + ", not " + Quoted(v);
     }},
    {"--frames",
     [](std::string_view v, Options& o) -> std::string {
       // Zero is refused because in Options it means that no limit was given.
       if (ParseNumber(v, o.frames) && o.frames >= 1) return "";
       return "--frames wants a whole number above 0, not '" + std::string(v) + "'";
     }},
    {"--dt",
     [](std::string_view v, Options& o) -> std::string {
       if (std::optional<float> dt = ParseFrameTime(v)) {
         o.dt = *dt;
         // The value alone cannot show this, since --dt may repeat the default.
         o.dtGiven = true;
         return "";
       }
       return "--dt wants seconds from 0 to 10, not " + Quoted(v);
     }},
};

const ValueFlag* FindValueFlag(std::string_view flag) {
  for (const ValueFlag& f : kValueFlags)
    if (f.name == flag) return &f;
  return nullptr;
}

// --level's three numbers, from the `count` words in `words`.
std::string SetLevel(int count, const char* const* words, Options& o) {
  // Must come before the words are read: `count` is all that is left of argv after the flag.
  if (count < 3) return "--level needs PACK COLORS LEVEL";
  // Filled apart from `o`, so a level is set only when all three numbers are good. Only their form
  // is checked here, not whether such a level exists.
  Options::Level l;
  if (!ParseNumber(std::string_view(words[0]), l.pack) ||
      !ParseNumber(std::string_view(words[1]), l.colors) ||
      !ParseNumber(std::string_view(words[2]), l.level))
    return "--level wants three whole numbers: PACK COLORS LEVEL";
  o.level = l;
  return "";
}

// Flags that are each fine but do not go together.
std::string CombinationProblem(const Options& o) {
  // An unset level, zero frames or an empty path stands for a flag that was not given.
  if (o.headless && o.level) return "--level is for the window; a headless script uses 'level'";
  if (o.headless && o.frames > 0)
    return "--frames is for the window; a headless script says how many frames";
  if (!o.headless && !o.scriptPath.empty()) return "--script goes with --headless";
  // Taken and then ignored it would fail unseen: a headless run's pictures come from its script.
  if (o.headless && !o.screenshotPath.empty())
    return "--screenshot is for the window; a headless script uses 'screenshot'";
  return "";
}

}  // namespace

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string* error) {
  Options o;
  std::string problem;
  for (int i = 1; i < argc && problem.empty(); ++i) {
    std::string_view flag = argv[i];
    if (SetSwitch(flag, o)) continue;
    if (flag == "--level") {
      // For "quorila --level 0 1 5", argc is 5 and i is 1, so 3 words are left, starting at
      // argv[2]; the step of 3 and the loop's own then bring i to 5. With too few words i may pass
      // argc, but `problem` is set by then and ends the loop.
      problem = SetLevel(argc - i - 1, argv + i + 1, o);
      i += 3;
    } else if (const ValueFlag* f = FindValueFlag(flag)) {
      // The next word is taken as it stands, even with a leading dash, which is how "--script -"
      // works.
      problem = i + 1 < argc ? f->set(argv[++i], o) : std::string(flag) + " needs a value";
    } else {
      problem = "unknown flag " + Quoted(flag) + " (see --help)";
    }
  }
  if (problem.empty()) problem = CombinationProblem(o);
  if (!problem.empty()) {
    *error = "quorila: " + problem;
    return std::nullopt;
  }
  return o;
}

std::string Quoted(std::string_view input) {
  constexpr size_t kShown = 80;
  static const char kHex[] = "0123456789abcdef";
  std::string out = "'";
  // The limit counts input bytes before escaping, so the result can be longer: 80 control bytes
  // become 320 characters between the quotes.
  for (size_t i = 0; i < input.size() && i < kShown; ++i) {
    // Where char is signed, a byte from 0x80 up would be negative and would index before the start
    // of kHex.
    auto c = static_cast<unsigned char>(input[i]);
    // The backslash is escaped too, so a typed "\n" shows as "\\n" and cannot be mistaken for a
    // real newline.
    if (c == '\\' || c == '\'') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c >= 0x7f) {
      // Two hex digits, high half first: byte 0x1b gives 1 and 11, written "\x1b".
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '\'';
  if (input.size() > kShown) out += "...";
  return out;
}

bool ReadFloat(std::string_view text, float& value) {
#if defined(__cpp_lib_to_chars)
  // "inf", "nan" and "-1" are read successfully here, so a caller that needs a finite number or a
  // range must check for it, as ParseFrameTime does.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
#else
  // Emscripten's libc++ reads only integers with from_chars. strtof takes a little more (a
  // leading '+' or blank), which is turned away here.
  if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0])))
    return false;
  // strtof needs a terminating zero, which a string_view does not promise.
  std::string s(text);
  char* end = nullptr;
  // strtof sets errno on a range error but does not clear it on success, so an older error would
  // look like a failure of this number.
  errno = 0;
  value = std::strtof(s.c_str(), &end);
  return errno == 0 && end == s.c_str() + s.size();
#endif
}

std::optional<float> ParseFrameTime(std::string_view text) {
  float v = 0;
  // NaN compares false with both bounds, so without the isfinite test it would pass as a frame
  // time.
  if (!ReadFloat(text, v) || !std::isfinite(v) || v < 0 || v > 10) return std::nullopt;
  return v;
}

// This text is fixed: new flags, changed defaults and the language codes have to be edited here by
// hand, unlike the list in the --language error.
const char* UsageText() {
  return "usage: quorila [--headless] [--screen WxH] [--seed N] [--store PATH] [--script FILE|-]\n"
         "               [--dt SECONDS] [--fps] [--font PATH] [--screenshot FILE.png]\n"
         "               [--level PACK COLORS LEVEL] [--frames N] [--vibrates]\n"
         "               [--language CODE]\n"
         "       quorila --help | --version\n"
         "  --headless     run without a window, driven by --script (default: standard input)\n"
         "  --screen WxH   the game's screen in pixels (default 1080x1920)\n"
         "  --seed N       seed the random generator (default: entropy)\n"
         "  --store PATH   the saved progress file (default: in memory when headless, the\n"
         "                 per-user data folder in the window)\n"
         "  --script FILE  headless script, one command a line ('-' for standard input)\n"
         "  --dt SECONDS   the frame time (headless: default 1/60); in the window every frame\n"
         "                 takes this much game time, whatever the clock says\n"
         "  --fps          show the frame-rate overlay (the window also prints its frame\n"
         "                 times when it closes)\n"
         "  --font PATH    the font file to use instead of searching the system's fonts\n"
         "  --screenshot FILE.png  window: save the screen once the intro has ended (or the\n"
         "                 --level has started), then quit; F12 saves one any time\n"
         "  --level PACK COLORS LEVEL  window: play this level once the intro has ended,\n"
         "                 skipping the how-to screens that the headless 'level' command\n"
         "                 shows on a first run\n"
         "  --frames N     window: quit once N frames have been shown (for measuring)\n"
         "  --vibrates     headless: stand for a device that can vibrate (the setting shows\n"
         "                 and the snapshot lists every buzz)\n"
         "  --language CODE  show the game in this language (en, de, fr, es, it, pt_BR, pl,\n"
         "                 ru, uk) whatever the setting; the window otherwise follows the\n"
         "                 setting, then LANGUAGE, LC_ALL, LC_MESSAGES and LANG, the\n"
         "                 headless runner the setting, then English\n"
         "  -h, --help     print this and exit\n"
         "  --version      print the game's version and exit\n";
}

}  // namespace quorila
