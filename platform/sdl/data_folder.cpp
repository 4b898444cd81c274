#include "platform/sdl/data_folder.h"

#include <SDL.h>

#include <system_error>

// The installed data folder as seen from the installed binary; the build sets it from the
// install layout.
#ifndef QUORILA_DATA_FROM_BINARY
#define QUORILA_DATA_FROM_BINARY "../share/quorila"
#endif

namespace quorila::sdl {

namespace {

namespace fs = std::filesystem;

// What the game loads, relative to the data folder.
constexpr const char* kDataFiles[] = {"Resources/Sounds/Rotate.wav", "Resources/Sounds/Match.wav",
                                      "Resources/Sounds/Win.wav"};

// The first file the folder lacks, or nullptr when it has them all.
const char* Missing(const fs::path& folder) {
  for (const char* file : kDataFiles) {
    std::error_code ec;
    if (!fs::is_regular_file(folder / file, ec)) return file;
  }
  return nullptr;
}

std::string WithSeparator(const fs::path& folder) {
  std::string s = folder.lexically_normal().string();
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

}  // namespace

std::string DataFolderFor(const fs::path& binaryFolder, std::string* error) {
  if (!Missing(binaryFolder)) return WithSeparator(binaryFolder);
  fs::path installed = (binaryFolder / QUORILA_DATA_FROM_BINARY).lexically_normal();
  const char* missing = Missing(installed);
  if (!missing) return WithSeparator(installed);
  *error = "quorila: the game's data folder " + WithSeparator(installed) + " has no " + missing +
           " (is the game installed completely?)";
  return "";
}

std::string FindDataFolder(std::string* error) {
  char* base = SDL_GetBasePath();
  if (!base) {
    *error = std::string("quorila: cannot tell where the game is installed: ") + SDL_GetError();
    return "";
  }
  fs::path folder = base;
  SDL_free(base);
  return DataFolderFor(folder, error);
}

}  // namespace quorila::sdl
