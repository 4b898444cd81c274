// Screenshots as files: the row-by-row PNG writer and the screenshot drawn in strips.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/fonts.h"
#include "engine/drawlist.h"
#include "engine/picture.h"
#include "engine/prepared_pictures.h"
#include "platform/sdl/offscreen.h"
#include "tests/platform/image_compare.h"

namespace quorila::testing {
namespace {

namespace fs = std::filesystem;
using engine::Bitmap;

// The process id in the folder's name keeps test processes running at the same time out of each
// other's files. Only this folder is created, not a subfolder named in `name`.
fs::path Scratch(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("quorila_png_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir / name;
}

// Noise over a gradient, so every row filter gets its turn and the compressed data spans many
// chunks.
Bitmap Noisy(int w, int h, bool translucent) {
  Bitmap b;
  b.width = w;
  b.height = h;
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A fixed seed and wrapping unsigned arithmetic give the same noise on every run. The top
      // byte is used because the low bits of such a generator repeat after short cycles.
      seed = seed * 1664525u + 1013904223u;
      uint8_t noise = static_cast<uint8_t>(seed >> 24);
      // Bands of 16 rows alternate: green is noise in rows 0 to 15, the row number in rows 16 to
      // 31, and so on.
      bool rough = (y / 16) % 2 == 0;
      b.rgba.insert(b.rgba.end(),
                    {static_cast<uint8_t>(x), static_cast<uint8_t>(rough ? noise : y),
                     static_cast<uint8_t>(x + y), translucent ? noise : uint8_t{255}});
    }
  return b;
}

class PngRoundTrip : public ::testing::TestWithParam<bool> {};

TEST_P(PngRoundTrip, ReadsBackExactlyWhatWasWritten) {
  // Both sides exceed 256, so the gradients wrap within the picture: at x = 300 red is 44. ReadPng
  // always returns four channels, so the opaque case compares byte for byte too.
  Bitmap written = Noisy(301, 257, GetParam());
  fs::path path = Scratch(GetParam() ? "rgba.png" : "rgb.png");
  std::string error;
  ASSERT_TRUE(sdl::SavePng(written, path.string(), &error)) << error;
  Bitmap read = ReadPng(path.string());
  EXPECT_EQ(read.width, written.width);
  EXPECT_EQ(read.height, written.height);
  EXPECT_TRUE(read.rgba == written.rgba);
  EXPECT_FALSE(fs::exists(path.string() + ".part"));
}

INSTANTIATE_TEST_SUITE_P(Channels, PngRoundTrip, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "Rgba" : "Rgb";
                         });

TEST(Png, UnwritablePathFailsWithOneLineAndLeavesNothing) {
  // Scratch does not create this inner folder, so the file cannot be opened for writing.
  fs::path path = Scratch("no-such-folder") / "shot.png";
  std::string error;
  EXPECT_FALSE(sdl::SavePng(Noisy(8, 8, false), path.string(), &error));
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_FALSE(fs::exists(path));
}

TEST(Png, ScreenshotInStripsMatchesTheScreenDrawnWhole) {
  // Taller than several strips, with a turned picture, an upright one and text across the
  // strips' edges: drawn in strips it must be the very pixels drawn in one go.
  engine::Pictures pictures;
  pictures.Register("noise", [] { return Noisy(64, 64, true); });
  engine::DrawList list;
  list.screenWidth = 310;
  list.screenHeight = 1000;
  list.clear = {0.1f, 0.1f, 0.2f, 1};
  list.commands.push_back(
      engine::DrawQuad{"noise", {{20, 700}, {150, 690}, {160, 820}, {30, 830}}, {1, 1, 1, 1}});
  list.commands.push_back(
      engine::DrawQuad{"noise", {{100, 200}, {300, 200}, {300, 560}, {100, 560}}, {1, 0.5f, 1, 1}});
  // A half transparent band two pixels high: in rows counted from the top it covers 479 and 480,
  // so a strip ending after 480 rows would cut it in two.
  list.commands.push_back(
      engine::DrawQuad{"", {{0, 519}, {310, 519}, {310, 521}, {0, 521}}, {1, 0, 0, 0.5f}});
  FontCache fonts;
  std::string error;
  auto faces = fonts.Get("", &error);
  ASSERT_TRUE(faces) << error;
  engine::DrawText text;
  // The draw command holds a plain pointer to the font, so `faces` has to outlive every drawing of
  // the list.
  text.font = faces->bold.get();
  text.size = 60;
  text.color = {1, 1, 0.5f, 1};
  text.origin = {10, 500};
  text.glyphs = engine::LayOutText(*text.font, "Strips", 60, 300, 80, engine::HAlign::Left,
                                   engine::VAlign::Bottom, false)
                    .glyphs;
  list.commands.push_back(text);

  engine::DrawAssets assets(pictures);
  Bitmap whole;
  {
    // This renderer lives only in the inner block; its pixels are copied to `whole` first, while
    // the assets stay and serve the strips as well.
    sdl::OffscreenRenderer r(list.screenWidth, list.screenHeight, assets);
    ASSERT_TRUE(r.ok()) << r.error();
    r.Draw(list);
    whole = r.Read();
  }
  fs::path path = Scratch("strips.png");
  ASSERT_TRUE(sdl::SaveScreenshot(list, assets, path.string(), &error)) << error;
  Bitmap strips = ReadPng(path.string());
  ImageDifference d = Compare(strips, whole, 0);
  // Compare returns early with `differing` at 0 when the sizes do not match, so the check below
  // proves nothing without this one.
  EXPECT_TRUE(d.sameSize);
  EXPECT_EQ(d.differing, 0) << "largest difference " << d.largest;
}

}  // namespace
}  // namespace quorila::testing
