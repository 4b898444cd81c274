// What the fixed screens look like, through the headless runner's own screenshot command,
// compared with reference pictures in tests/data/screens. A layout or drawing change shows up
// here as a failure with a picture of where the pixels moved; when the change is meant, run the
// tests with QUORILA_UPDATE_GOLDEN=1 to take the new pictures as the reference, and look at
// them before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image_compare.h"
#include "platform/sdl/offscreen.h"
#include "run_binary.h"

namespace quorila::testing {
namespace {

namespace fs = std::filesystem;

// Half the phone sizes keeps the reference pictures small; the layout works in fractions of
// the screen, so what it places is the same.
constexpr const char* kPhone = "540x960";
constexpr const char* kTallPhone = "540x1170";
constexpr const char* kTablet = "768x1024";

// A channel may be this far off (rounding in blending), and this share of the pixels may
// differ beyond it, before a screen counts as changed.
constexpr int kChannelTolerance = 24;
constexpr double kDifferingShare = 0.002;

struct Screen {
  std::string name;
  std::string size;
  std::string script;  // what leads to the screen; the screenshot follows
};

void PrintTo(const Screen& s, std::ostream* out) {
  *out << s.name << " at " << s.size;
}

std::vector<Screen> AllScreens() {
  const std::string mainMenu = "frames 300\n";
  const std::string howTo = mainMenu + "level 1 2 1\nframes 1\n";
  const std::string howTo2 = howTo + "click Menu/mHowTo/Continue\nframes 1\n";
  const std::string board = howTo2 + "click Menu/mHowTo2/Continue\nframes 60\n";
  const std::string settings = mainMenu + "click Menu/mMain/Settings\nframes 1\n";
  // With the colour symbols on, the smallest and the largest board of eight colours.
  const std::string symbolsOn = settings + "click Menu/mSettings/SymbolsVal\nframes 1\n";
  auto symbolsBoard = [&](const char* pack) {
    return symbolsOn + "level " + pack +
           " 8 1\nframes 1\nclick Menu/mHowTo/Continue\nframes 1\n"
           "click Menu/mHowTo2/Continue\nframes 60\n";
  };
  return {
      {"intro", kPhone, "frames 150\n"},
      {"main", kPhone, mainMenu},
      {"main_tall", kTallPhone, mainMenu},
      {"main_tablet", kTablet, mainMenu},
      // The mouse over "Best results", then held down on "Settings".
      {"main_hover", kPhone, mainMenu + "mouse move 270 480\nframes 1\n"},
      {"main_pressed", kPhone, mainMenu + "mouse down 270 383\nframes 1\n"},
      {"packs", kPhone, mainMenu + "click Menu/mMain/Play\nframes 1\n"},
      {"levels", kPhone,
       mainMenu + "click Menu/mMain/Play\nframes 1\nclick Menu/mPlayPacks/PackName1\nframes 1\n"},
      {"scores", kPhone, mainMenu + "click Menu/mMain/Scores\nframes 1\n"},
      {"settings", kPhone, settings},
      {"settings_tablet", kTablet, settings},
      // The keyboard's focus ring round a setting's name and value.
      {"settings_focus", kPhone, settings + "key down\nframes 1\n"},
      {"about", kPhone, mainMenu + "click Menu/mMain/About\nframes 1\n"},
      {"howto", kPhone, howTo},
      {"howto2", kPhone, howTo2},
      {"board", kPhone, board},
      {"pause", kPhone, board + "click State/Pause\nframes 1\n"},
      {"howto_symbols", kPhone, symbolsOn + "level 1 2 1\nframes 1\n"},
      {"howto2_symbols", kPhone,
       symbolsOn + "level 1 2 1\nframes 1\nclick Menu/mHowTo/Continue\nframes 1\n"},
      {"symbols_5x9", kPhone, symbolsBoard("1")},
      {"symbols_21x39", kPhone, symbolsBoard("9")},
  };
}

class Screens : public ::testing::TestWithParam<Screen> {};

TEST_P(Screens, LookAsTheReferenceShows) {
  const Screen& s = GetParam();
  fs::path dir = TempDir("screens-" + s.name);
  fs::path shot = dir / (s.name + ".png");
  RunResult r =
      RunQuorila({"--headless", "--screen", s.size, "--seed", "3"},
                 s.script + "screenshot " + shot.string() + "\n", "screens-run-" + s.name);
  ASSERT_EQ(r.status, 0) << r.err;
  engine::Bitmap actual = ReadPng(shot.string());
  ASSERT_GT(actual.width, 0) << "no screenshot at " << shot;

  fs::path reference = fs::path(QUORILA_SOURCE_DIR) / "tests/data/screens" / (s.name + ".png");
  const char* update = std::getenv("QUORILA_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    fs::create_directories(reference.parent_path());
    fs::copy_file(shot, reference, fs::copy_options::overwrite_existing);
    fs::remove_all(dir);
    GTEST_SKIP() << "reference taken: " << reference;
  }
  engine::Bitmap expected = ReadPng(reference.string());
  ASSERT_GT(expected.width, 0) << "no reference picture " << reference
                               << "; take it with QUORILA_UPDATE_GOLDEN=1";

  ImageDifference d = Compare(actual, expected, kChannelTolerance);
  ASSERT_TRUE(d.sameSize) << actual.width << "x" << actual.height << " against " << expected.width
                          << "x" << expected.height;
  if (d.Fraction() > kDifferingShare) {
    // Kept for a person to look at: the new screen and where it differs.
    std::string error;
    fs::path diff = dir / (s.name + ".diff.png");
    sdl::SavePng(DifferenceImage(actual, expected, kChannelTolerance), diff.string(), &error);
    FAIL() << s.name << ": " << d.differing << " of " << d.pixels << " pixels differ (largest "
           << d.largest << "); see " << shot << " and " << diff;
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Headless, Screens, ::testing::ValuesIn(AllScreens()),
                         [](const ::testing::TestParamInfo<Screen>& p) { return p.param.name; });

TEST(ImageCompare, CountsPixelsBeyondTheTolerance) {
  engine::Bitmap a;
  a.width = 4;
  a.height = 1;
  a.rgba.assign(16, 100);
  engine::Bitmap b = a;
  b.rgba[0] = 120;  // within 24
  b.rgba[5] = 130;  // beyond
  b.rgba[15] = 0;   // alpha counts too
  ImageDifference d = Compare(a, b, kChannelTolerance);
  EXPECT_TRUE(d.sameSize);
  EXPECT_EQ(d.differing, 2);
  EXPECT_EQ(d.largest, 100);
  b.width = 2;
  b.height = 2;
  EXPECT_FALSE(Compare(a, b, kChannelTolerance).sameSize);
}

}  // namespace
}  // namespace quorila::testing
