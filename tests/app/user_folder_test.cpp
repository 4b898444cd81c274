// The per-user data folder, by the XDG rule.
#include "app/user_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace quorila::testing {
namespace {

namespace fs = std::filesystem;

TEST(UserDataFolder, AnEmptyXdgDataHomeCountsAsUnset) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string folder;
  } cases[] = {
      {"/data", "/home/ann", "/data/Tamberlyn/Quorila/"},
      {"/data/", "/home/ann", "/data/Tamberlyn/Quorila/"},
      {nullptr, "/home/ann", "/home/ann/.local/share/Tamberlyn/Quorila/"},
      {"", "/home/ann", "/home/ann/.local/share/Tamberlyn/Quorila/"},
      {"/data", nullptr, "/data/Tamberlyn/Quorila/"},
      // Nothing to go by: no folder rather than one under the root.
      {"", "", ""},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(UserDataFolder(c.xdg, c.home, "Tamberlyn", "Quorila"), c.folder);
  }
}

// user-dirs.dirs is read as xdg-user-dir reads it, but never run as the shell would: anything
// beyond "$HOME/..." or an absolute path is passed over.
TEST(PicturesFolder, ReadsUserDirsAndFallsBackOnPictures) {
  struct Case {
    std::string text;
    const char* home;
    std::string folder;
  } cases[] = {
      {"# a comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/home/ann", "/home/ann/Bilder/"},
      {"XDG_PICTURES_DIR=\"/srv/photos/\"\n", "/home/ann", "/srv/photos/"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ann", "/home/ann/"},
      {"", "/home/ann", "/home/ann/Pictures/"},
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "/home/ann", "/home/ann/Pictures/"},
      // What only a shell would make sense of.
      {"XDG_PICTURES_DIR=\"$(rm -rf ~)\"\n", "/home/ann", "/home/ann/Pictures/"},
      {"XDG_PICTURES_DIR=\"/x/$USER\"\n", "/home/ann", "/home/ann/Pictures/"},
      {"XDG_PICTURES_DIR=\"$HOME/`id`\"\n", "/home/ann", "/home/ann/Pictures/"},
      {"XDG_PICTURES_DIR=relative\n", "/home/ann", "/home/ann/Pictures/"},
      // No home to go by.
      {"XDG_PICTURES_DIR=\"/srv/photos\"\n", nullptr, ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PicturesFolder(c.text, c.home), c.folder);
  }
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserDataFolder, IsMadeUnderHomeWhenXdgDataHomeIsEmptyAndOnlyTheOwnerMayEnter) {
  std::string pattern = (fs::temp_directory_path() / "quorila-home-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path home = pattern;
  {
    ScopedEnv xdg("XDG_DATA_HOME", "");
    ScopedEnv homeVar("HOME", home.string());
    mode_t old = umask(0);
    std::string folder = MakeUserDataFolder("Tamberlyn", "Quorila");
    umask(old);
    EXPECT_EQ(folder, (home / ".local/share/Tamberlyn/Quorila/").string());
    for (const char* level :
         {".local", ".local/share", ".local/share/Tamberlyn", ".local/share/Tamberlyn/Quorila"}) {
      SCOPED_TRACE(level);
      ASSERT_TRUE(fs::is_directory(home / level));
      EXPECT_EQ(fs::status(home / level).permissions() & fs::perms::all, fs::perms::owner_all);
    }
    // Made once, found again.
    EXPECT_EQ(MakeUserDataFolder("Tamberlyn", "Quorila"), folder);
  }
  fs::remove_all(home);
}

}  // namespace
}  // namespace quorila::testing
