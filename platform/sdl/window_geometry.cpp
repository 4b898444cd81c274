#include "platform/sdl/window_geometry.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/sdl/letterbox.h"

namespace quorila::sdl {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeader = "quorila-window 1";
// The file holds three short lines; anything longer is not one we wrote.
constexpr size_t kMaxPlaceFile = 4096;

// In 64 bits: a remembered place may lie anywhere an int reaches, and its far edge beyond.
bool Contains(const Place& area, int64_t x, int64_t y) {
  return x >= area.x && y >= area.y && x < int64_t{area.x} + area.width &&
         y < int64_t{area.y} + area.height;
}

// Reads whitespace-separated words and whole numbers in order; a number that does not fit an
// int, or anything else where one should be, fails the whole reading.
class Words {
 public:
  explicit Words(std::string_view text) : text_(text) {}
  bool Word(std::string_view expected) { return Next() == expected; }
  bool Number(int* out) {
    std::string_view w = Next();
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), *out);
    return !w.empty() && ec == std::errc() && end == w.data() + w.size();
  }

 private:
  std::string_view Next() {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (at_ < text_.size() && space(text_[at_])) ++at_;
    size_t start = at_;
    while (at_ < text_.size() && !space(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }

  std::string_view text_;
  size_t at_ = 0;
};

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
  std::string_view all(text);
  size_t lineEnd = all.find('\n');
  if (lineEnd == std::string_view::npos || all.substr(0, lineEnd) != kHeader) return std::nullopt;
  Words in(all.substr(lineEnd + 1));
  int w = 0, h = 0;
  Place p;
  if (!(in.Word("screen") && in.Number(&w) && in.Number(&h) && in.Word("place") &&
        in.Number(&p.x) && in.Number(&p.y) && in.Number(&p.width) && in.Number(&p.height)))
    return std::nullopt;
  if (w != gameWidth || h != gameHeight || p.width <= 0 || p.height <= 0) return std::nullopt;
  return p;
}

std::optional<Place> FitPlace(const Place& remembered, std::span<const Place> displays) {
  if (displays.empty()) return std::nullopt;
  const Place* display = &displays[0];
  const int64_t cx = int64_t{remembered.x} + remembered.width / 2;
  const int64_t cy = int64_t{remembered.y} + remembered.height / 2;
  for (const Place& d : displays)
    if (Contains(d, cx, cy)) {
      display = &d;
      break;
    }
  if (remembered.width > display->width || remembered.height > display->height) return std::nullopt;
  // Within the display, so the results fit an int again.
  Place p = remembered;
  p.x = static_cast<int>(
      std::clamp<int64_t>(p.x, display->x, int64_t{display->x} + display->width - p.width));
  p.y = static_cast<int>(
      std::clamp<int64_t>(p.y, display->y, int64_t{display->y} + display->height - p.height));
  return p;
}

std::optional<Place> ReadPlace(const std::string& file, int gameWidth, int gameHeight) {
  // Looked at before it is opened, so that no pipe is waited on and no device opened; and again
  // once open, in case it changed between the two.
  struct stat st;
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<uintmax_t>(st.st_size) <= kMaxPlaceFile) {
    char buffer[kMaxPlaceFile + 1];
    size_t got = 0;
    for (;;) {
      ssize_t n = ::read(fd, buffer + got, sizeof buffer - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
      if (got == sizeof buffer) break;
    }
    // A file that grew past the bound while being read is not ours either.
    if (got <= kMaxPlaceFile) text.assign(buffer, got);
  }
  ::close(fd);
  return ParsePlace(text, gameWidth, gameHeight);
}

bool WritePlaceFile(const std::string& file, const std::string& text) {
  // The folders made here are for the owner only, as the XDG rules ask; those already there
  // keep theirs.
  fs::path folder;
  for (const fs::path& part : fs::path(file).parent_path()) {
    folder /= part;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // Written aside and renamed, so that a crash mid-write leaves the last place, not half of one.
  const std::string aside = file + ".part";
  int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // One left by a crash keeps the mode it was made with.
  bool written = ::fchmod(fd, 0600) == 0;
  for (size_t done = 0; written && done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) done += static_cast<size_t>(n);
  }
  written = ::close(fd) == 0 && written;
  if (written && std::rename(aside.c_str(), file.c_str()) == 0) return true;
  std::remove(aside.c_str());
  return false;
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
  if (std::string file = PlaceFile(); !file.empty())
    if (auto remembered = ReadPlace(file, gameWidth, gameHeight))
      if (auto fitted = FitPlace(*remembered, displays)) return *fitted;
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
  if (!WritePlaceFile(file, FormatPlace(p, gameWidth, gameHeight)))
    std::cerr << "quorila: cannot remember the window's place in " << file << '\n';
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
