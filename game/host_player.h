// The host player: the Java class of ours that the game runs inside. Its static field holds the
// current activity, whose "moveTaskToBack" sends the game to the background and which the sound
// plugin is built with.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/java.h"

namespace quorila {

inline constexpr std::string_view kHostPlayerClass = "org.quorila.host.QuorilaPlayer";
inline constexpr std::string_view kHostActivityField = "currentActivity";

// The host player class as a native stand-in registers it: `activity` in its static field.
inline std::shared_ptr<engine::JavaClass> MakeHostPlayerClass(engine::JavaObjectRef activity) {
  return engine::MakeJavaHolderClass(std::string(kHostActivityField), std::move(activity));
}

}  // namespace quorila
