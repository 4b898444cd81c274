// The command line as a person types it: every flag lands in its field, and every mistake is
// one line that names the flag.
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorila {
namespace {

// Puts the program name in front as argv[0], so the tests list only what follows it. The vector is
// taken by value, which leaves the caller's list unchanged. No null pointer ends the array; its
// length is given by the count alone.
std::optional<Options> Parse(std::vector<const char*> args, std::string* error) {
  args.insert(args.begin(), "quorila");
  return ParseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(ParseOptions, EveryFlagLandsInItsField) {
  std::string error;
  // The seed is 2^64 - 1, the largest 64-bit value, which a signed or narrower parse would lose.
  // The lone "-" after --script has to be taken as a value, not as a flag.
  auto o = Parse({"--headless", "--screen", "800x1280", "--seed", "18446744073709551615", "--store",
                  "p.db", "--script", "-", "--dt", "0.25", "--fps", "--font", "F.otf", "-h"},
                 &error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->screenWidth, 800);
  EXPECT_EQ(o->screenHeight, 1280);
  EXPECT_EQ(o->seed, 18446744073709551615u);
  EXPECT_EQ(o->storePath, "p.db");
  EXPECT_EQ(o->scriptPath, "-");
  EXPECT_EQ(o->dt, 0.25f);
  EXPECT_TRUE(o->fps);
  EXPECT_EQ(o->fontPath, "F.otf");
  EXPECT_TRUE(o->help);
  EXPECT_FALSE(o->level);

  // A second command line is needed because --level and --screenshot are refused together with
  // --headless. It also covers the long --help, where the first used -h.
  auto window = Parse(
      {"--level", "3", "4", "2", "--screenshot", "s.png", "--help", "--language", "pt_BR"}, &error);
  ASSERT_TRUE(window) << error;
  ASSERT_TRUE(window->level);
  EXPECT_EQ(window->level->pack, 3);
  EXPECT_EQ(window->level->colors, 4);
  EXPECT_EQ(window->level->level, 2);
  EXPECT_EQ(window->screenshotPath, "s.png");
  EXPECT_EQ(window->language, "pt_BR");
  EXPECT_TRUE(window->help);
  EXPECT_FALSE(window->headless);
  // An absent seed stays empty, so it can be told from a given seed of 0.
  EXPECT_FALSE(window->seed);

  // The window takes a frame time too, in place of its clock's.
  auto timed = Parse({"--dt", "0.1"}, &error);
  ASSERT_TRUE(timed) << error;
  EXPECT_TRUE(timed->dtGiven);
  EXPECT_EQ(timed->dt, 0.1f);
}

// Each case is a whole command line with its exact message, covering unknown flags, missing
// values, values out of range and flags that do not go together.
TEST(ParseOptions, MistakesGetOneLineNamingTheFlag) {
  struct Case {
    std::vector<const char*> args;
    std::string error;
  };
  // The sizes 63 and 8193 lie one step outside the limits of 64 and 8192. The "nan" case matters
  // because NaN compares false with everything: a test for below 0 or above 10 would let it
  // through.
  const Case cases[] = {
      {{"--frobnicate"}, "quorila: unknown flag '--frobnicate' (see --help)"},
      {{"--seed"}, "quorila: --seed needs a value"},
      {{"--headless", "--script"}, "quorila: --script needs a value"},
      {{"--seed", "-1"}, "quorila: --seed wants a whole number, not '-1'"},
      {{"--screen", "63x100"},
       "quorila: --screen wants WIDTHxHEIGHT in pixels (64 to 8192), not '63x100'"},
      {{"--screen", "100x8193"},
       "quorila: --screen wants WIDTHxHEIGHT in pixels (64 to 8192), not '100x8193'"},
      {{"--screen", "big"},
       "quorila: --screen wants WIDTHxHEIGHT in pixels (64 to 8192), not 'big'"},
      {{"--dt", "11"}, "quorila: --dt wants seconds from 0 to 10, not '11'"},
      {{"--dt", "nan"}, "quorila: --dt wants seconds from 0 to 10, not 'nan'"},
      {{"--level", "1", "2"}, "quorila: --level needs PACK COLORS LEVEL"},
      {{"--level", "1", "two", "1"},
       "quorila: --level wants three whole numbers: PACK COLORS LEVEL"},
      {{"--headless", "--level", "1", "2", "1"},
       "quorila: --level is for the window; a headless script uses 'level'"},
      {{"--script", "s.txt"}, "quorila: --script goes with --headless"},
      {{"--headless", "--screenshot", "s.png"},
       "quorila: --screenshot is for the window; a headless script uses 'screenshot'"},
      {{"--language", "pt-br"},
       "quorila: --language wants one of en, de, fr, es, it, pt_BR, pl, ru, uk, not 'pt-br'"},
      // The first mistake is the one reported.
      {{"--seed", "x", "--frobnicate"}, "quorila: --seed wants a whole number, not 'x'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // Made anew for each case, so a message from the case before cannot pass for this one.
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace quorila
