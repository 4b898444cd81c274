#include "engine/file_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A folder of each test's own: ctest runs the tests side by side.
fs::path Scratch(const std::string& name) {
  fs::path dir = fs::path(::testing::TempDir()) / ("quorila_file_bytes_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string Bytes(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// A file is read in one piece of the size it seeks to, or in pieces where that is no smaller
// than the limit: every size around a piece's end comes back whole either way, in either kind of
// buffer.
TEST(ReadFileBytesTest, ReadsTheWholeFileAtAnySize) {
  const fs::path dir = Scratch("sizes");
  for (size_t size : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537},
                      size_t{3 * 65536 + 11}}) {
    const fs::path path = dir / ("f" + std::to_string(size));
    const std::string written = Bytes(size);
    std::ofstream(path, std::ios::binary) << written;
    for (size_t limit : {size_t{1} << 20, size}) {
      std::string text = "left over";
      ASSERT_TRUE(ReadFileBytes(path.string(), &text, limit)) << size << " " << limit;
      EXPECT_EQ(text, written) << size << " " << limit;
      std::vector<unsigned char> raw(5, 1);
      ASSERT_TRUE(ReadFileBytes(path.string(), &raw, limit)) << size << " " << limit;
      EXPECT_EQ(std::string(raw.begin(), raw.end()), written) << size << " " << limit;
    }
  }
}

TEST(ReadFileBytesTest, RefusesWhatIsNoFileOrTooLarge) {
  const fs::path dir = Scratch("refused");
  const fs::path path = dir / "big";
  std::ofstream(path, std::ios::binary) << Bytes(100'001);
  std::string out;
  EXPECT_TRUE(ReadFileBytes(path.string(), &out, 100'001));
  EXPECT_FALSE(ReadFileBytes(path.string(), &out, 100'000));
  EXPECT_FALSE(ReadFileBytes((dir / "none").string(), &out, 1 << 20));
  // A folder opens on Linux and fails only at its first read.
  EXPECT_FALSE(ReadFileBytes(dir.string(), &out, 1 << 20));
}

}  // namespace
}  // namespace engine
