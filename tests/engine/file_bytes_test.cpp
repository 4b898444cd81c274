#include "engine/file_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path Scratch() {
  fs::path dir = fs::path(::testing::TempDir()) / "quorila_file_bytes";
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string Bytes(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// The file is read in pieces: every size around a piece's end comes back whole, in either kind
// of buffer.
TEST(ReadFileBytesTest, ReadsTheWholeFileAtAnySize) {
  const fs::path dir = Scratch();
  for (size_t size : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537},
                      size_t{3 * 65536 + 11}}) {
    const fs::path path = dir / ("f" + std::to_string(size));
    const std::string written = Bytes(size);
    std::ofstream(path, std::ios::binary) << written;
    std::string text = "left over";
    ASSERT_TRUE(ReadFileBytes(path.string(), &text, 1 << 20)) << size;
    EXPECT_EQ(text, written) << size;
    std::vector<unsigned char> raw(5, 1);
    ASSERT_TRUE(ReadFileBytes(path.string(), &raw, 1 << 20)) << size;
    EXPECT_EQ(std::string(raw.begin(), raw.end()), written) << size;
  }
}

TEST(ReadFileBytesTest, RefusesWhatIsNoFileOrTooLarge) {
  const fs::path dir = Scratch();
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
