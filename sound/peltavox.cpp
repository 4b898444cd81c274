#include "sound/peltavox.h"

#include "game/host_player.h"

namespace quorila {

std::string SoundPath(const std::string& soundName) {
  return "Resources/Sounds/" + soundName + ".wav";
}

Peltavox::~Peltavox() {
  // A bridge that is gone no longer counts as the instance; the plugin object stays for the run.
  Shared& s = player().Shared<Shared>();
  if (s.instance == this) s.instance = nullptr;
}

void Peltavox::Awake() {
  Shared& s = player().Shared<Shared>();
  if (s.instance && s.instance != this && !s.instance->destroyed()) {  // the first bridge stays
    player().Destroy(*this);
    return;
  }
  s.instance = this;
  s.hostActivityClass = player().java().FindClass(kHostPlayerClass);
  engine::JavaValue activity = s.hostActivityClass->GetStatic(kHostActivityField);
  if (auto* obj = std::get_if<engine::JavaObjectRef>(&activity)) s.activityObj = *obj;
  s.soundObj = player().java().New(kSoundPluginClass, {int32_t{5}, s.activityObj});
}

namespace {
engine::JavaValue Forward(engine::Player& player, std::string_view method, engine::JavaArgs args) {
  return player.Shared<Peltavox::Shared>().soundObj->Call(method, args);
}
}  // namespace

int Peltavox::loadSound(engine::Player& player, const std::string& soundName) {
  engine::JavaValue id = Forward(player, "loadSound", {SoundPath(soundName)});
  auto* value = std::get_if<int32_t>(&id);
  return value ? *value : 0;
}

void Peltavox::unloadSound(engine::Player& player, int soundId) {
  Forward(player, "unloadSound", {int32_t{soundId}});
}

void Peltavox::playSound(engine::Player& player, int soundId, float volume) {
  Forward(player, "playSound", {int32_t{soundId}, volume});
}

void Peltavox::pauseAll(engine::Player& player) {
  Forward(player, "pauseAll", {});
}
void Peltavox::resumeAll(engine::Player& player) {
  Forward(player, "resumeAll", {});
}
void Peltavox::stopAll(engine::Player& player) {
  Forward(player, "stopAll", {});
}

}  // namespace quorila
