// The window's remembered place: what is written is read back, and a place that no longer suits
// the displays there are now falls back or moves onto one.
#include "platform/sdl/window_geometry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace quorila::sdl {
namespace {

// The screen size is written into the text and must match the size given on reading, in the same
// order: 1920 by 1080 is not taken for 1080 by 1920. The negative x checks that a window left of
// the origin survives the round trip.
TEST(WindowPlace, ReadsBackWhatItWroteForTheSameGameScreenOnly) {
  Place p{-40, 25, 518, 922};
  EXPECT_EQ(ParsePlace(FormatPlace(p, 1080, 1920), 1080, 1920), p);
  // A window sized for a landscape game would letterbox a portrait one into a strip.
  EXPECT_EQ(ParsePlace(FormatPlace(p, 1920, 1080), 1080, 1920), std::nullopt);
  // One bad part refuses the whole text. Among these are a header with nothing after it, another
  // format number, a zero width, a word for a number, lines in the wrong order and a leading plus
  // sign. 2147483648 and -2147483649 lie one step outside a 32-bit int, and the long height does
  // not fit 64 bits either, so neither kind may wrap round into a usable number.
  for (const char* text :
       {"", "quorila-window 1\n", "quorila-window 2\nscreen 1080 1920\nplace 0 0 5 5\n",
        "quorila-window 1\nscreen 1080 1920\nplace 0 0 0 500\n",
        "quorila-window 1\nscreen 1080 1920\nplace 0 0 wide 500\n",
        "quorila-window 1\nplace 0 0 500 500\nscreen 1080 1920\n",
        "quorila-window 1\nscreen 1080 1920\nplace 2147483648 0 500 500\n",
        "quorila-window 1\nscreen 1080 1920\nplace 0 -2147483649 500 500\n",
        "quorila-window 1\nscreen 1080 1920\nplace 0 0 500 99999999999999999999\n",
        "quorila-window 1\nscreen 1080 1920\nplace 0 0 +500 500\n"})
    EXPECT_EQ(ParsePlace(text, 1080, 1920), std::nullopt) << text;
}

// The display holding the window's centre is the one it must fit. If no display holds it, the
// first in the list serves as the primary.
TEST(WindowPlace, FitsOnTheDisplayThatHoldsItsCentre) {
  // A laptop's panel and, to its right, a taller monitor.
  const std::vector<Place> displays{{0, 0, 1280, 770}, {1280, 0, 1920, 1050}};
  struct Case {
    const char* name;
    Place remembered;
    std::optional<Place> fitted;
  };
  // Fitting moves a window but keeps its size. At {100, 600, 400, 300} the centre is (300, 750),
  // inside the 770 high panel, so y becomes 770 - 300 = 470. At x 3500 the centre is past the last
  // right edge, 3200, so the window is pushed to the primary's far corner: 1280 - 400 = 880 and
  // 770 - 700 = 70. One 900 high on the panel is refused, though the monitor could hold it.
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
           // Sums of these overflow an int.
           Case{"at the far end of the numbers",
                {INT_MAX - 100, INT_MAX - 100, 400, 700},
                Place{880, 70, 400, 700}},
           Case{"at the near end", {INT_MIN, INT_MIN, 400, 700}, Place{0, 0, 400, 700}},
       }) {
    EXPECT_EQ(FitPlace(c.remembered, displays), c.fitted) << c.name;
  }
  // With no displays there is nothing to fit onto, whatever the size.
  EXPECT_EQ(FitPlace({0, 0, 100, 100}, {}), std::nullopt);
}

TEST(WindowPlace, FileFollowsTheXdgStateFolder) {
  const char* home = std::getenv("HOME");
  const char* state = std::getenv("XDG_STATE_HOME");
  // The values are copied before the first setenv, which may invalidate what getenv returned. From
  // here on the two pointers only tell whether a variable was set at all.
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
  // Both variables are unset by now, so one that was missing at the start stays missing instead of
  // coming back empty.
  if (home) setenv("HOME", savedHome.c_str(), 1);
  if (state) setenv("XDG_STATE_HOME", savedState.c_str(), 1);
}

class PlaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's real name over the six X's, so it needs a writable buffer, and
    // dir_ can be taken from it only after the call.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quorila-place-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

// Whatever stands at the path, the start goes on at once: a pipe is not waited on, a device or
// a huge file is not read into memory.
TEST_F(PlaceFileTest, OnlyASmallRegularFileIsRead) {
  const std::filesystem::path file = dir_ / "window";
  const Place p{10, 20, 518, 922};
  const std::string text = FormatPlace(p, 1080, 1920);
  struct Case {
    const char* name;
    void (*make)(const std::filesystem::path& file, const std::string& text);
    std::optional<Place> read;
  };
  // Each lambda captures nothing, so it converts to the plain function pointer in Case. The
  // temporary ofstream closes at the end of its statement, so the text is in the file before the
  // next step.
  for (const Case& c : {
           Case{"ours", [](auto&f, auto&t) { std::ofstream(f) << t; }, p},
           Case{"a link to ours",
                [](auto&f, auto&t) {
                  std::ofstream(f.string() + "-real") << t;
                  std::filesystem::create_symlink(f.string() + "-real", f);
                },
                p},
           Case{"missing", [](auto&, auto&) {}, std::nullopt},
           Case{"a folder", [](auto&f, auto&) { std::filesystem::create_directory(f); },
                std::nullopt},
           Case{"a pipe", [](auto&f, auto&) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
                std::nullopt},
           Case{"a link to /dev/zero",
                [](auto&f, auto&) { std::filesystem::create_symlink("/dev/zero", f); },
                std::nullopt},
           Case{"ours, then a gigabyte",
                [](auto&f, auto&t) {
                  std::ofstream(f) << t;
                  // The file grows with zero bytes to 1073741824 in all. Its start is still a
                  // valid text, so the start alone must not get it accepted.
                  std::filesystem::resize_file(f, uintmax_t{1} << 30);
                },
                std::nullopt},
       }) {
    SCOPED_TRACE(c.name);
    // The case before may have left a folder, a pipe or a link under the same name, which would
    // make the next mkfifo or create_symlink fail. remove_all deletes a link itself and leaves its
    // target alone.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directory(dir_);
    c.make(file, text);
    EXPECT_EQ(ReadPlace(file.string(), 1080, 1920), c.read);
  }
}

TEST_F(PlaceFileTest, FoldersItMakesAndTheFileAreTheOwnersOnly) {
  const std::filesystem::path file = dir_ / "state" / "quorila" / "window";
  std::filesystem::create_directory(dir_ / "state");
  // Set outright, because the mode create_directory gives depends on the umask.
  std::filesystem::permissions(dir_ / "state", std::filesystem::perms(0755));
  // A umask of 0 takes nothing away, so the 0700 and 0600 expected below must come from
  // WritePlaceFile itself.
  const mode_t old = umask(0);
  // A write cut short by a crash left this behind, open to all.
  ASSERT_TRUE(WritePlaceFile(file.string(), "first"));
  std::ofstream(file.string() + ".part") << "half";
  // If the next write kept this leftover with its mode, the finished file would show 0666.
  std::filesystem::permissions(file.string() + ".part", std::filesystem::perms(0666));
  const Place p{-40, 25, 518, 922};
  const bool written = WritePlaceFile(file.string(), FormatPlace(p, 1080, 1920));
  umask(old);
  ASSERT_TRUE(written);
  auto mode = [](const std::filesystem::path& f) {
    // perms::all is 0777. The mask drops the set-group bit, which a new folder can inherit from
    // its parent, and which would spoil the comparison.
    return std::filesystem::status(f).permissions() & std::filesystem::perms::all;
  };
  EXPECT_EQ(mode(dir_ / "state"), std::filesystem::perms(0755)) << "a folder already there";
  EXPECT_EQ(mode(dir_ / "state" / "quorila"), std::filesystem::perms(0700));
  EXPECT_EQ(mode(file), std::filesystem::perms(0600));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
  EXPECT_EQ(ReadPlace(file.string(), 1080, 1920), p);
  // A folder where the file should go: it cannot be written, and says so.
  EXPECT_FALSE(WritePlaceFile((dir_ / "state").string(), "x"));
}

}  // namespace
}  // namespace quorila::sdl
