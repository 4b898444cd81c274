// Paints the desktop icons from the game's own emblem, one picture per size of the hicolor
// theme, so that the repository carries the recipe and not the pixels.
//
//   make_icons [--opaque] <folder> <application id> [N...]
//       ->   <folder>/<N>x<N>/apps/<application id>.png
//
// Without sizes, those of the hicolor theme; the web build asks for the manifest's 192 and 512,
// and with --opaque (the emblem on a field of its own, for masks) for 512 and the iPhone's 180.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/sdl/offscreen.h"
#include "scene/art_kit.h"

int main(int argc, char** argv) {
  const bool opaque = argc > 1 && std::string(argv[1]) == "--opaque";
  if (opaque) {
    --argc;
    ++argv;
  }
  // The sizes desktops ask the hicolor theme for: menus and panels, launchers, software centres.
  std::vector<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};
  if (argc > 3) sizes.clear();
  bool bad = argc < 3;
  for (int i = 3; i < argc; ++i) {
    sizes.push_back(std::atoi(argv[i]));
    bad = bad || sizes.back() < 1 || sizes.back() > 4096;
  }
  if (bad) {
    std::cerr << "usage: make_icons [--opaque] FOLDER APPLICATION_ID [SIZE...]  (sizes 1 to "
                 "4096)\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const std::string id = argv[2];
  for (int size : sizes) {
    std::string name = std::to_string(size) + "x" + std::to_string(size);
    std::filesystem::path dir = folder / name / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string error;
    const engine::Bitmap icon =
        opaque ? quorila::art::PaintOpaqueEmblem(size) : quorila::art::PaintEmblem(size);
    if (ec || !quorila::sdl::SavePng(icon, (dir / (id + ".png")).string(), &error)) {
      std::cerr << (ec ? "make_icons: cannot make " + dir.string() : error) << '\n';
      return 1;
    }
  }
  return 0;
}
