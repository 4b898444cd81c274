// Every picture the game paints, pixel for pixel: each registered picture as painted, each of
// its prepared levels (halved and edge-bled), and the emblem at every icon size, checked against
// a table of hashes in tests/data/pictures.txt. The painting code may be made faster or clearer,
// but one changed byte anywhere fails here with the name of the picture and level. When a
// picture is changed on purpose, run the tests with QUORILA_UPDATE_GOLDEN=1 to take the new
// table, and look at the screens before committing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prepared_pictures.h"
#include "fixture.h"
#include "scene/art_kit.h"

namespace quorila::testing {
namespace {

// FNV-1a over the size and the bytes: any change of a byte or of the shape changes it.
uint64_t Hash(const engine::Bitmap& b) {
  uint64_t h = 14695981039346656037ull;
  auto add = [&h](uint8_t byte) {
    h ^= byte;
    h *= 1099511628211ull;
  };
  for (int v : {b.width, b.height})
    for (int shift = 0; shift < 32; shift += 8) add(static_cast<uint8_t>(v >> shift));
  for (uint8_t byte : b.rgba) add(byte);
  return h;
}

std::string Line(const std::string& name, const std::string& what, const engine::Bitmap& b) {
  std::ostringstream s;
  s << name << ' ' << what << ' ' << b.width << 'x' << b.height << ' ' << std::hex << Hash(b);
  return s.str();
}

// The sizes the desktop's icon theme, the window and the web manifest ask the emblem for
// (tools/make_icons.cpp, app/window.cpp, cmake/WebDist.cmake).
constexpr int kEmblemSizes[] = {16, 22, 24, 32, 48, 64, 128, 192, 256, 512};
constexpr int kOpaqueEmblemSizes[] = {180, 512};

class PicturePixelsTest : public GameTest {};

TEST_F(PicturePixelsTest, EveryPictureAndLevelIsPaintedAsItsRecordedHashSays) {
  StartGame();
  engine::Pictures& pictures = player().pictures();
  engine::PreparedPictures prepared(pictures);
  std::vector<std::string> lines;
  for (const std::string& name : pictures.Names()) {
    const engine::Bitmap* painted = pictures.Get(name);
    ASSERT_NE(painted, nullptr) << name;
    lines.push_back(Line(name, "painted", *painted));
    const engine::PreparedPicture& p = prepared.Get(name);
    lines.push_back(name + (p.flat ? " flat" : "") + (p.opaque ? " opaque" : "") + " levels " +
                    std::to_string(p.levels.size()));
    for (size_t i = 0; i < p.levels.size(); ++i)
      lines.push_back(Line(name, "level" + std::to_string(i), p.levels[i]));
  }
  for (int size : kEmblemSizes)
    lines.push_back(Line("emblem" + std::to_string(size), "painted", art::PaintEmblem(size)));
  for (int size : kOpaqueEmblemSizes)
    lines.push_back(
        Line("opaque_emblem" + std::to_string(size), "painted", art::PaintOpaqueEmblem(size)));

  const std::string path = std::string(QUORILA_SOURCE_DIR) + "/tests/data/pictures.txt";
  const char* update = std::getenv("QUORILA_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream out(path);
    out << "# Name, what (the painted picture or a prepared level), size and FNV-1a hash of every\n"
           "# picture the game paints (tests/scene/picture_pixels_test.cpp).\n";
    for (const std::string& line : lines) out << line << '\n';
    GTEST_SKIP() << "table taken: " << path;
  }

  std::ifstream in(path);
  ASSERT_TRUE(in) << "no table " << path << "; take it with QUORILA_UPDATE_GOLDEN=1";
  // Keyed by everything before the hash, so that a failure names the picture and its level.
  auto key = [](const std::string& line) { return line.substr(0, line.rfind(' ')); };
  std::map<std::string, std::string> expected;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') expected[key(line)] = line;
  size_t differing = 0;
  for (const std::string& line : lines) {
    auto it = expected.find(key(line));
    if (it == expected.end()) {
      ADD_FAILURE() << "not in the table: " << line;
      ++differing;
      continue;
    }
    if (it->second != line) {
      ADD_FAILURE() << "painted " << line << ", recorded " << it->second;
      ++differing;
    }
    expected.erase(it);
  }
  for (const auto& [k, line] : expected) ADD_FAILURE() << "no longer painted: " << line;
  EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace quorila::testing
