// The window's remembered place: what is written is read back, and a place that no longer suits
// the displays there are now falls back or moves onto one.
#include "platform/sdl/window_geometry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace quorila::sdl {
namespace {

TEST(WindowPlace, ReadsBackWhatItWroteForTheSameGameScreenOnly) {
  Place p{-40, 25, 518, 922};
  EXPECT_EQ(ParsePlace(FormatPlace(p, 1080, 1920), 1080, 1920), p);
  // A window sized for a landscape game would letterbox a portrait one into a strip.
  EXPECT_EQ(ParsePlace(FormatPlace(p, 1920, 1080), 1080, 1920), std::nullopt);
  for (const char* text :
       {"", "quorila-window 1\n", "quorila-window 2\nscreen 1080 1920\nplace 0 0 5 5\n",
        "quorila-window 1\nscreen 1080 1920\nplace 0 0 0 500\n",
        "quorila-window 1\nscreen 1080 1920\nplace 0 0 wide 500\n",
        "quorila-window 1\nplace 0 0 500 500\nscreen 1080 1920\n"})
    EXPECT_EQ(ParsePlace(text, 1080, 1920), std::nullopt) << text;
}

TEST(WindowPlace, FitsOnTheDisplayThatHoldsItsCentre) {
  // A laptop's panel and, to its right, a taller monitor.
  const std::vector<Place> displays{{0, 0, 1280, 770}, {1280, 0, 1920, 1050}};
  struct Case {
    const char* name;
    Place remembered;
    std::optional<Place> fitted;
  };
  for (const Case& c : {
           Case{"fits where it was", {100, 50, 400, 700}, Place{100, 50, 400, 700}},
           Case{"on the second display", {2000, 100, 500, 900}, Place{2000, 100, 500, 900}},
           Case{"too tall for the panel it was on", {100, 0, 400, 900}, std::nullopt},
           Case{"half off the bottom of the panel: moved up",
                {100, 600, 400, 300},
                Place{100, 470, 400, 300}},
           Case{"on a monitor since unplugged: onto the primary",
                {3500, 200, 400, 700},
                Place{880, 70, 400, 700}},
           Case{"from a monitor since unplugged, too tall for the primary",
                {3500, 0, 500, 1000},
                std::nullopt},
       }) {
    EXPECT_EQ(FitPlace(c.remembered, displays), c.fitted) << c.name;
  }
  EXPECT_EQ(FitPlace({0, 0, 100, 100}, {}), std::nullopt);
}

TEST(WindowPlace, FileFollowsTheXdgStateFolder) {
  const char* home = std::getenv("HOME");
  const char* state = std::getenv("XDG_STATE_HOME");
  std::string savedHome = home ? home : "", savedState = state ? state : "";
  setenv("HOME", "/home/ada", 1);
  setenv("XDG_STATE_HOME", "/var/state/ada", 1);
  EXPECT_EQ(PlaceFile(), "/var/state/ada/quorila/window");
  setenv("XDG_STATE_HOME", "relative/state", 1);  // to be ignored, as the XDG rules say
  EXPECT_EQ(PlaceFile(), "/home/ada/.local/state/quorila/window");
  unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(PlaceFile(), "/home/ada/.local/state/quorila/window");
  unsetenv("HOME");
  EXPECT_EQ(PlaceFile(), "");
  if (home) setenv("HOME", savedHome.c_str(), 1);
  if (state) setenv("XDG_STATE_HOME", savedState.c_str(), 1);
}

}  // namespace
}  // namespace quorila::sdl
