#include "platform/sdl/window_fullscreen.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/sdl/window_geometry.h"

namespace quorila::sdl {

namespace fs = std::filesystem;

std::string FullScreenFile() {
  const std::string place = PlaceFile();
  if (place.empty()) return "";
  return (fs::path(place).parent_path() / "fullscreen").string();
}

bool RememberedFullScreen() {
  const std::string file = FullScreenFile();
  // Only a small regular file is ours, as with the place beside it; anything else is passed over.
  struct stat st;
  if (file.empty() || ::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > 16)
    return false;
  std::ifstream in(file);
  std::string word;
  return static_cast<bool>(in >> word) && word == "on";
}

void RememberFullScreen(bool on) {
  const std::string file = FullScreenFile();
  if (file.empty()) return;
  // Written as the place is: whole or not at all, for the owner only.
  if (!WritePlaceFile(file, on ? "on\n" : "off\n"))
    std::cerr << "quorila: cannot remember full screen in " << file << '\n';
}

}  // namespace quorila::sdl
