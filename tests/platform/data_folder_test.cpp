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

// The folder goes into a "file:" address that a browser reads back as the same path: a "#" or
// a "%" left as it is would end the path or start an escape.
TEST(DataFolder, FileUrlEscapesWhatAPathMayHoldButAnAddressMayNot) {
  struct Case {
    const char* folder;
    const char* url;
  } cases[] = {
      {"/usr/share/quorila/", "file:///usr/share/quorila/"},
      {"/home/a b/games#2/50%/", "file:///home/a%20b/games%232/50%25/"},
      {"/opt/jeu-\xC3\xA9t\xC3\xA9/x?y/", "file:///opt/jeu-%C3%A9t%C3%A9/x%3Fy/"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileUrl(c.folder), c.url) << c.folder;
}

}  // namespace
}  // namespace quorila::sdl
