// The Java classes the game asks for, as the desktop provides them: the sound plugin played
// through SDL_mixer and the host player whose activity can send the game to the background.
#pragma once

#include <functional>
#include <string>

#include "engine/java.h"

namespace quorila::sdl {

// The names the game asks for the classes by, which are the game's to say (the app hands them
// on): the sound plugin's class, the host player's, and its static field that holds the activity.
struct JavaClassNames {
  std::string soundPlugin;
  std::string hostPlayer;
  std::string activityField;
};

// Registers the sound plugin and the host player class on `java` under those names. The plugin
// reads sound files relative to `dataFolder` (with its trailing separator). `moveTaskToBack` is
// what the activity's "moveTaskToBack" does, e.g. minimise the window.
void RegisterDesktopJava(engine::JavaBridge& java, const JavaClassNames& names,
                         std::string dataFolder, std::function<void()> moveTaskToBack);

// The mixer volume (0 to 128) for a plugin volume, which is clamped to 0..1.
int MixerVolume(float volume);

}  // namespace quorila::sdl
