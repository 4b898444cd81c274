// The game with no backend at all: the engine, the game and the scene, linked on their own, run
// from the intro to the main menu. It is built from those three libraries only, so it links
// wherever they do (the web build's machine has no SDL), and CI reads its shared libraries to
// prove no backend crept into the core.
#include <charconv>
#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/clock.h"
#include "engine/font.h"
#include "engine/java.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/store.h"
#include "engine/url.h"
#include "game/host_player.h"
#include "scene/scene.h"
#include "sound/peltavox.h"

namespace {

// The Java classes the game asks for at start-up, as stand-ins that only answer.
void RegisterJava(engine::Player& player) {
  auto plugin = std::make_shared<engine::RecordingJavaObject>(
      std::map<std::string, engine::RecordingJavaObject::Handler, std::less<>>{
          {"loadSound", [next = int32_t{0}](const engine::JavaArgs&) mutable -> engine::JavaValue {
             return ++next;
           }}});
  player.java().Register(
      std::string(quorila::kSoundPluginClass),
      engine::MakeJavaClass([plugin](const engine::JavaArgs&) { return plugin; }));
  player.java().Register(
      std::string(quorila::kHostPlayerClass),
      quorila::MakeHostPlayerClass(std::make_shared<engine::RecordingJavaObject>()));
}

// The frame count from the command line; 0 when it is not a whole number above 0.
int Frames(std::string_view arg) {
  int n = 0;
  auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), n);
  return ec == std::errc() && end == arg.data() + arg.size() && n > 0 ? n : 0;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = argc == 2 ? Frames(argv[1]) : 300;  // by 300 frames the intro has played out
  if (argc > 2 || frames == 0) {
    std::cerr << "usage: quorila_core_smoke [FRAMES]  (a whole number above 0)\n";
    return 2;
  }
  engine::FontError error;
  engine::FontSet fonts = engine::LoadFonts("", &error);
  if (!fonts.regular) {
    std::cerr << "quorila_core_smoke: no font found\n";
    return 2;
  }

  engine::PlayerServices services;
  services.random = std::make_unique<engine::Pcg32Random>(1);
  services.store = engine::MakeMemoryStore();
  services.clock = engine::MakeSystemClock();
  services.urls = std::make_unique<engine::RecordingUrlOpener>();
  services.fonts = std::make_shared<const engine::FontSet>(std::move(fonts));
  engine::Player player(1080, 1920, "core", std::move(services));
  RegisterJava(player);
  quorila::BuildScene(player, {});
  player.Start();
  for (int i = 0; i < frames; ++i) player.Frame(1.0f / 60.0f);

  engine::Object* menu = player.FindPath("Canvas/Menu/mMain");
  size_t commands = player.BuildDrawList().commands.size();
  if (!menu || !menu->activeInHierarchy() || commands == 0) {
    std::cerr << "quorila_core_smoke: after " << frames << " frames the main menu is "
              << (menu && menu->activeInHierarchy() ? "shown" : "not shown") << " and " << commands
              << " draw commands\n";
    return 1;
  }
  std::cout << "main menu after " << frames << " frames, " << commands << " draw commands\n";
  return 0;
}
