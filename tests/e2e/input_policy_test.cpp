// What a held key or pad button does, decided in the engine for every backend and read here to
// the frame through the headless runner, which feeds the facts as the window and the page do.
#include <gtest/gtest.h>

#include <string>

#include "run_binary.h"

namespace quorila::testing {
namespace {

using nlohmann::json;

// Level 1 of pack 1 in play, the cursor shown by a first arrow.
const std::string kInPlay =
    "frames 300\nlevel 1 2 1\nframes 1\nclick Menu/mHowTo/Continue\nframes 1\n"
    "click Menu/mHowTo2/Continue\nframes 60\nkey up\nframes 1\n";

json Game(const std::string& script) {
  RunResult r = RunQuorila({"--headless", "--seed", "5"}, script + "dump -\n");
  EXPECT_EQ(r.status, 0) << r.err;
  return r.status == 0 ? r.Json()["game"] : json();
}

// The system repeats a held key; Q and E take the first press only, so a held E holds the ring
// one sixth on, as a held Enter settles one turn.
TEST(InputPolicy, AHeldQOrETurnsTheRingOnce) {
  for (const char* key : {"e", "q"}) {
    std::string held = kInPlay + "keydown " + key + "\nframes 1\n";
    for (int i = 0; i < 5; ++i) held += std::string("keydown ") + key + " repeat\nframes 2\n";
    json g = Game(held + "frames 60\n");
    EXPECT_EQ(g["sel"].size(), 7u) << key;
    EXPECT_EQ(g["rotSector"], key == std::string("e") ? 1 : 5) << key;

    json settled = Game(held + "keydown return\nframes 1\nkeydown return repeat\nframes 60\n");
    EXPECT_EQ(settled["game_stepsTotal"], 1) << key;
    EXPECT_TRUE(settled["sel"].empty()) << key;
  }
  // A held arrow walks on: each repeat is a step.
  json walked = Game(kInPlay + "keydown up\nframes 1\nkeydown up repeat\nframes 1\n");
  json stepped = Game(kInPlay + "key up\nframes 1\nkey up\nframes 1\n");
  EXPECT_EQ(walked["keyCursor"], stepped["keyCursor"]);
  EXPECT_NE(walked["keyCursor"], Game(kInPlay + "key up\nframes 2\n")["keyCursor"]);
}

// A held d-pad: the first step with its press, the second 24 frames of 1/60 s later (0.4 s),
// then one every 6 frames (0.1 s).
TEST(InputPolicy, AHeldDpadWalksOnToTheFrame) {
  const std::string menu = "frames 300\npad down down\nframes 1\n";
  struct Case {
    int frames;  // held for this many frames more
    const char* focus;
  };
  const Case cases[] = {
      {0, "Canvas/Menu/mMain/Play"},      // the first press shows the focus
      {23, "Canvas/Menu/mMain/Play"},     // the pause: no step before 0.4 s
      {24, "Canvas/Menu/mMain/Scores"},   // 0.4 s
      {29, "Canvas/Menu/mMain/Scores"},   // no faster than a step a tenth of a second
      {30, "Canvas/Menu/mMain/Settings"}  // 0.5 s
  };
  for (const Case& c : cases) {
    json g = Game(menu + "frames " + std::to_string(c.frames) + "\n");
    EXPECT_EQ(g["keyFocus"], c.focus) << c.frames;
  }
  json let = Game(menu + "frames 10\npad up down\nframes 60\n");
  EXPECT_EQ(let["keyFocus"], "Canvas/Menu/mMain/Play") << "let go before the pause, no walk";
}

}  // namespace
}  // namespace quorila::testing
