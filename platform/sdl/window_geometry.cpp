#include "platform/sdl/window_geometry.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "platform/sdl/letterbox.h"

namespace quorila::sdl {

namespace {

namespace fs = std::filesystem;

constexpr const char* kHeader = "quorila-window 1";

bool Contains(const Place& area, int x, int y) {
  return x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height;
}

std::vector<Place> UsableDisplays() {
  std::vector<Place> displays;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
  }
  return displays;
}

}  // namespace

std::string FormatPlace(const Place& place, int gameWidth, int gameHeight) {
  std::ostringstream out;
  out << kHeader << "\nscreen " << gameWidth << ' ' << gameHeight << "\nplace " << place.x << ' '
      << place.y << ' ' << place.width << ' ' << place.height << '\n';
  return out.str();
}

std::optional<Place> ParsePlace(const std::string& text, int gameWidth, int gameHeight) {
  std::istringstream in(text);
  std::string header, screen, place;
  std::getline(in, header);
  int w = 0, h = 0;
  Place p;
  if (header != kHeader || !(in >> screen >> w >> h) || screen != "screen" ||
      !(in >> place >> p.x >> p.y >> p.width >> p.height) || place != "place")
    return std::nullopt;
  if (w != gameWidth || h != gameHeight || p.width <= 0 || p.height <= 0) return std::nullopt;
  return p;
}

std::optional<Place> FitPlace(const Place& remembered, std::span<const Place> displays) {
  if (displays.empty()) return std::nullopt;
  const Place* display = &displays[0];
  for (const Place& d : displays)
    if (Contains(d, remembered.x + remembered.width / 2, remembered.y + remembered.height / 2)) {
      display = &d;
      break;
    }
  if (remembered.width > display->width || remembered.height > display->height) return std::nullopt;
  Place p = remembered;
  p.x = std::clamp(p.x, display->x, display->x + display->width - p.width);
  p.y = std::clamp(p.y, display->y, display->y + display->height - p.height);
  return p;
}

std::string PlaceFile() {
  // The XDG rule: a relative path in the variable is to be ignored.
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return (fs::path(state) / "quorila" / "window").string();
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return "";
  return (fs::path(home) / ".local" / "state" / "quorila" / "window").string();
}

Place InitialPlace(int gameWidth, int gameHeight) {
  std::vector<Place> displays = UsableDisplays();
  if (std::string file = PlaceFile(); !file.empty()) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    if (auto remembered = ParsePlace(text.str(), gameWidth, gameHeight))
      if (auto fitted = FitPlace(*remembered, displays)) return *fitted;
  }
  Place primary = displays.empty() ? Place{0, 0, 1280, 800} : displays[0];
  Size size = FitWindow(primary.width, primary.height, gameWidth, gameHeight);
  return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height};
}

void RememberPlace(SDL_Window* window, int gameWidth, int gameHeight) {
  if (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) return;
  std::string file = PlaceFile();
  if (file.empty()) return;
  Place p;
  SDL_GetWindowPosition(window, &p.x, &p.y);
  SDL_GetWindowSize(window, &p.width, &p.height);
  std::error_code ec;
  fs::create_directories(fs::path(file).parent_path(), ec);
  // Written aside and renamed, so that a crash mid-write leaves the last place, not half of one.
  std::string aside = file + ".part";
  bool written = false;
  {
    std::ofstream out(aside, std::ios::trunc);
    out << FormatPlace(p, gameWidth, gameHeight);
    written = static_cast<bool>(out.flush());
  }
  if (!written || std::rename(aside.c_str(), file.c_str()) != 0) {
    std::remove(aside.c_str());
    std::cerr << "quorila: cannot remember the window's place in " << file << '\n';
  }
}

void SetWindowIcon(SDL_Window* window, const engine::Bitmap& icon) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width,
                                         icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace quorila::sdl
