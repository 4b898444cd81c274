#include <iostream>

#include "app/headless.h"
#include "app/options.h"
#include "app/window.h"
#include "platform/sdl/data_folder.h"
#include "platform/sdl/offscreen.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = quorila::ParseOptions(argc, argv, &error);
  if (!options) {
    std::cerr << error << '\n';
    return 2;
  }
  if (options->help) {
    std::cout << quorila::UsageText();
    return 0;
  }
  if (options->version) {
    std::cout << "quorila " << QUORILA_VERSION << '\n';
    return 0;
  }
  if (options->headless) {
    // Without its data folder a run is still a run, in English; it only names the game's pages
    // by file.
    std::string noData;
    return quorila::RunHeadless(
        *options,
        [](const engine::Player& player, const std::string& path, std::string* why) {
          return quorila::sdl::SaveScreenshot(player, path, why);
        },
        quorila::sdl::FindDataFolder(&noData));
  }
  return quorila::RunWindow(*options);
}
