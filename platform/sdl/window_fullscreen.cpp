#include "platform/sdl/window_fullscreen.h"

#include <cstdio>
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
  if (file.empty()) return false;
  std::ifstream in(file);
  std::string word;
  return static_cast<bool>(in >> word) && word == "on";
}

void RememberFullScreen(bool on) {
  const std::string file = FullScreenFile();
  if (file.empty()) return;
  std::error_code ec;
  fs::create_directories(fs::path(file).parent_path(), ec);
  // Written aside and renamed, as the place is, so that a crash mid-write keeps the last choice.
  const std::string aside = file + ".part";
  bool written = false;
  {
    std::ofstream out(aside, std::ios::trunc);
    out << (on ? "on" : "off") << '\n';
    written = static_cast<bool>(out.flush());
  }
  if (!written || std::rename(aside.c_str(), file.c_str()) != 0) {
    std::remove(aside.c_str());
    std::cerr << "quorila: cannot remember full screen in " << file << '\n';
  }
}

}  // namespace quorila::sdl
