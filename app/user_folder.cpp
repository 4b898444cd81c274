#include "app/user_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quorila {

std::string UserDataFolder(const char* xdgDataHome, const char* home,
                           const std::string& organisation, const std::string& application) {
  namespace fs = std::filesystem;
  fs::path base;
  // An empty value counts as unset; taken as a folder it would put the files under the root.
  if (xdgDataHome != nullptr && *xdgDataHome != '\0')
    base = xdgDataHome;
  else if (home != nullptr && *home != '\0')
    base = fs::path(home) / ".local" / "share";
  else
    return "";
  return (base / organisation / application).lexically_normal().string() + "/";
}

std::string MakeUserDataFolder(const std::string& organisation, const std::string& application) {
  std::string folder =
      UserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), organisation, application);
  if (folder.empty()) return "";
  // Each missing level is made owner-only, as the progress in it is nobody else's business.
  for (size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    std::string level = folder.substr(0, slash);
    if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return "";
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
  return folder;
}

// The file is shell, but only its plain form is read, never run: a value that would make the
// shell do anything more than put $HOME in front is passed over.
std::string PicturesFolder(const std::string& userDirs, const char* home) {
  namespace fs = std::filesystem;
  if (home == nullptr || *home != '/') return "";
  std::string folder = (fs::path(home) / "Pictures").string();
  std::istringstream lines(userDirs);
  const std::string key = "XDG_PICTURES_DIR=\"";
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.find_first_of("\"`\\") != std::string::npos) continue;
    if (value == "$HOME" || value.starts_with("$HOME/"))
      folder = home + value.substr(5);
    else if (value.starts_with("/") && value.find('$') == std::string::npos)
      folder = value;
  }
  std::string normal = fs::path(folder).lexically_normal().string();
  return normal.ends_with('/') ? normal : normal + "/";
}

std::string UserPicturesFolder() {
  namespace fs = std::filesystem;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  fs::path file;
  // The XDG rule: a relative path in the variable is to be ignored.
  if (config != nullptr && *config == '/')
    file = fs::path(config) / "user-dirs.dirs";
  else if (home != nullptr && *home == '/')
    file = fs::path(home) / ".config" / "user-dirs.dirs";
  std::ifstream in(file);
  std::stringstream text;
  if (in) text << in.rdbuf();
  return PicturesFolder(text.str(), home);
}

}  // namespace quorila
