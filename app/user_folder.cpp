#include "app/user_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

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

}  // namespace quorila
