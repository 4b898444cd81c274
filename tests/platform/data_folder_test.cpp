// Finding the game's data: beside the binary in the build tree, else in the installation the
// binary belongs to, else a one-line reason naming the installed folder.
#include "platform/sdl/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/run_binary.h"

namespace quorila::sdl {
namespace {

namespace fs = std::filesystem;

void PutSounds(const fs::path& folder) {
  fs::create_directories(folder / "Resources/Sounds");
  std::ofstream(folder / "Resources/Sounds/Rotate.wav") << "RIFF";
  std::ofstream(folder / "Resources/Sounds/Match.wav") << "RIFF";
  std::ofstream(folder / "Resources/Sounds/Win.wav") << "RIFF";
}

TEST(DataFolder, BesideTheBinaryThenInTheInstallation) {
  fs::path dir = testing::TempDir("data-folder");
  std::string error;
  // The build tree: the binary's own folder.
  PutSounds(dir / "build");
  EXPECT_EQ(DataFolderFor(dir / "build", &error), (dir / "build").string() + "/");
  // An installation: bin/ beside share/quorila/.
  PutSounds(dir / "prefix/share/quorila");
  EXPECT_EQ(DataFolderFor(dir / "prefix/bin", &error),
            (dir / "prefix/share/quorila").string() + "/");
  EXPECT_EQ(error, "");

  // One sound gone: named, with the folder it was looked for in.
  fs::remove(dir / "prefix/share/quorila/Resources/Sounds/Match.wav");
  EXPECT_EQ(DataFolderFor(dir / "prefix/bin", &error), "");
  EXPECT_EQ(error, "quorila: the game's data folder " + (dir / "prefix/share/quorila").string() +
                       "/ has no Resources/Sounds/Match.wav (is the game installed completely?)");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quorila::sdl
