/*
 * Carries the game's sound calls to a Java plugin object. Awake looks up the host's activity and
 * builds the plugin with it; the other methods reach that object through Forward, so Awake must
 * run before any of them.
 */
#include "sound/peltavox.h"

#include "game/host_player.h"

namespace quorila {

// "Win" gives "Resources/Sounds/Win.wav", so callers pass a bare name without folder or extension.
std::string SoundPath(const std::string& soundName) {
  return "Resources/Sounds/" + soundName + ".wav";
}

void Peltavox::Awake() {
  hostActivityClass_ = player().java().FindClass(kHostPlayerClass);
  engine::JavaValue activity = hostActivityClass_->GetStatic(kHostActivityField);
  if (auto* obj = std::get_if<engine::JavaObjectRef>(&activity)) activityObj_ = *obj;
  soundObj_ = player().java().New(kSoundPluginClass, {int32_t{5}, activityObj_});
}

void Peltavox::OnApplicationPause(bool paused) {
  if (paused)
    pauseAll();
  else
    resumeAll();
}

engine::JavaValue Peltavox::Forward(std::string_view method, engine::JavaArgs args) {
  return soundObj_->Call(method, args);
}

int Peltavox::loadSound(const std::string& soundName) {
  engine::JavaValue id = Forward("loadSound", {SoundPath(soundName)});
  auto* value = std::get_if<int32_t>(&id);
  // A reply that holds no int32 becomes id 0 instead of throwing.
  return value ? *value : 0;
}

void Peltavox::unloadSound(int soundId) {
  Forward("unloadSound", {int32_t{soundId}});
}

void Peltavox::playSound(int soundId, float volume) {
  Forward("playSound", {int32_t{soundId}, volume});
}

void Peltavox::pauseAll() {
  Forward("pauseAll", {});
}
void Peltavox::resumeAll() {
  Forward("resumeAll", {});
}
void Peltavox::stopAll() {
  Forward("stopAll", {});
}

}  // namespace quorila
