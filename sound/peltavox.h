// Peltavox: the bridge to the sound plugin, a Java class reached through the engine's Java
// bridge. The scene makes one and hands it to the game, which plays through it; the plugin
// object it makes serves the whole run.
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
  void Awake() override;
  // Nothing goes on sounding while the game is in the background, on any backend.
  void OnApplicationPause(bool paused) override;

  int loadSound(const std::string& soundName);
  void unloadSound(int soundId);
  void playSound(int soundId, float volume);
  void pauseAll();
  void resumeAll();
  void stopAll();

 private:
  engine::JavaValue Forward(std::string_view method, engine::JavaArgs args);

  std::shared_ptr<engine::JavaClass> hostActivityClass_;
  engine::JavaObjectRef activityObj_;
  engine::JavaObjectRef soundObj_;
};

// Where the packaged sound files live, relative to the game's data folder.
std::string SoundPath(const std::string& soundName);

}  // namespace quorila
