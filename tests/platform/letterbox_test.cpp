// Fitting the game's screen into a window of any shape, and back from the window to the game.
#include "platform/sdl/letterbox.h"

#include <gtest/gtest.h>

namespace quorila::sdl {
namespace {

TEST(Letterbox, FitsKeepingTheShapeAndCentres) {
  struct Case {
    const char* name;
    int outW, outH, gameW, gameH;
    float scale, offsetX, offsetY;
  };
  // The smaller of the two ratios decides the scale, and the spare room is halved into the
  // offsets. For 1000 x 960 the ratios are 0.93 and 0.5, so the game is 540 wide and (1000 - 540)
  // / 2 = 230 is left on each side.
  for (const Case& c : {
           Case{"same shape, smaller", 540, 960, 1080, 1920, 0.5f, 0, 0},
           Case{"wider window: bars left and right", 1000, 960, 1080, 1920, 0.5f, 230, 0},
           Case{"taller window: bars above and below", 540, 1200, 1080, 1920, 0.5f, 0, 120},
           Case{"larger than the game", 2160, 3840, 1080, 1920, 2, 0, 0},
           Case{"tablet shape in a phone window", 768, 1920, 1536, 2048, 0.5f, 0, 448},
       }) {
    Letterbox box = FitLetterbox(c.outW, c.outH, c.gameW, c.gameH);
    EXPECT_FLOAT_EQ(box.scale, c.scale) << c.name;
    EXPECT_FLOAT_EQ(box.offsetX, c.offsetX) << c.name;
    EXPECT_FLOAT_EQ(box.offsetY, c.offsetY) << c.name;
  }
}

TEST(Letterbox, MapsWindowPixelsToGamePixelsWithYFlipped) {
  Letterbox box = FitLetterbox(1000, 960, 1080, 1920);  // scale 0.5, 230 px bars at the sides
  struct Case {
    float outX, outY, gameX, gameY;
  };
  // The offset comes off before dividing by the scale, and y is measured up from the bottom: (500,
  // 480) gives (500 - 230) / 0.5 = 540 and (960 - 480) / 0.5 = 960. A point on a bar is not
  // clamped, hence the negative x of -260.
  for (Case c : {Case{230, 960, 0, 0},        // bottom-left corner of the game
                 Case{770, 0, 1080, 1920},    // top-right corner
                 Case{500, 480, 540, 960},    // the middle
                 Case{230, 0, 0, 1920},       // top-left
                 Case{100, 480, -260, 960}})  // on the left bar: outside the game
  {
    engine::Vec2 g = box.ToGame(c.outX, c.outY);
    EXPECT_FLOAT_EQ(g.x, c.gameX) << c.outX << ", " << c.outY;
    EXPECT_FLOAT_EQ(g.y, c.gameY) << c.outX << ", " << c.outY;
    engine::Vec2 back = box.ToOutput(g);
    EXPECT_FLOAT_EQ(back.x, c.outX);
    EXPECT_FLOAT_EQ(back.y, c.outY);
  }
}

TEST(Letterbox, FirstWindowFillsMostOfTheUsableHeight) {
  struct Case {
    const char* name;
    int usableW, usableH, gameW, gameH;
    Size want;
  };
  // The wanted sizes take nine tenths of the side that limits the window and derive the other from
  // the game's shape: 1040 gives 936, and 936 * 1080 / 1920 = 526.5 rounds to 527. On the narrow
  // display 400 gives a width of 360 and so a height of 640.
  for (const Case& c : {
           Case{"landscape display", 1920, 1040, 1080, 1920, {527, 936}},
           Case{"narrow display: width decides", 400, 1200, 1080, 1920, {360, 640}},
           Case{"tablet shape", 2560, 1400, 1536, 2048, {945, 1260}},
       }) {
    Size s = FitWindow(c.usableW, c.usableH, c.gameW, c.gameH);
    EXPECT_EQ(s.width, c.want.width) << c.name;
    EXPECT_EQ(s.height, c.want.height) << c.name;
  }
}

}  // namespace
}  // namespace quorila::sdl
