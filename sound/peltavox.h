// Peltavox: the bridge to the sound plugin, a Java class reached through the engine's Java
// bridge. The bridge's state is per player (what would be static fields), so one plugin object
// serves the whole run and two players in one process never share it.
#pragma once

#include <string>
#include <string_view>

#include "engine/java.h"
#include "engine/object.h"
#include "engine/player.h"

namespace quorila {

// The sound plugin's Java class, a plugin of the game's maker that lies outside the game.
inline constexpr std::string_view kSoundPluginClass =
    "com.tamberlyn.androidplugins.peltavox.PeltavoxInterface";

class Peltavox : public engine::ComponentOf<Peltavox> {
 public:
  struct Shared {
    Peltavox* instance = nullptr;
    std::shared_ptr<engine::JavaClass> hostActivityClass;
    engine::JavaObjectRef activityObj;
    engine::JavaObjectRef soundObj;
  };

  void Awake() override;
  ~Peltavox() override;

  static int loadSound(engine::Player& player, const std::string& soundName);
  static void unloadSound(engine::Player& player, int soundId);
  static void playSound(engine::Player& player, int soundId, float volume);
  static void pauseAll(engine::Player& player);
  static void resumeAll(engine::Player& player);
  static void stopAll(engine::Player& player);
};

// Where the packaged sound files live, relative to the game's data folder.
std::string SoundPath(const std::string& soundName);

}  // namespace quorila
