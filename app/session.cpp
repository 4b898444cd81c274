/*
 * Puts a game together from a SessionConfig and runs it. The constructor fills each service the
 * config left out with a default and moves them all into the player, keeping raw pointers to the
 * recorders so that draws and URLs can be read back later. UseRecordingJava and UseJava register
 * the Java classes, Start builds the scene and finds the game in it, and Frames advances it.
 * game() dereferences a pointer that Start sets, so it must not be called earlier.
 */
#include "app/session.h"

#include <map>
#include <stdexcept>

#include "engine/clock.h"
#include "engine/store.h"
#include "game/host_player.h"
#include "sound/peltavox.h"

namespace quorila {

Session::Session(SessionConfig config) : sceneOptions_(config.scene) {
  if (!config.fonts) throw std::invalid_argument("a session needs fonts");
  // A generator in the config wins over the seed. The seed test asks whether one is present, so
  // seed 0 is used as given.
  source_ = config.random ? std::move(config.random)
                          : std::make_unique<engine::Pcg32Random>(
                                config.seed ? *config.seed : engine::EntropySeed());
  std::unique_ptr<engine::Random> random;
  if (config.drawLog > 0) {
    auto recording = std::make_unique<engine::RecordingRandom>(*source_, config.drawLog);
    // The pointer is taken before the recorder moves into the services. The generator it draws
    // from stays in source_, declared before player_ and so destroyed after it.
    random_ = recording.get();
    random = std::move(recording);
  }
  std::unique_ptr<engine::UrlOpener> urls = std::move(config.urls);
  // An opener of the config's own that also records (the web page's) is read back too.
  urls_ = dynamic_cast<engine::RecordingUrlOpener*>(urls.get());
  // Casting a null pointer gives null, so urls_ is set here when no opener came. An opener that
  // does not record leaves it null, and urls() then returns an empty list.
  if (!urls) {
    auto recorder = std::make_unique<engine::RecordingUrlOpener>(config.pages);
    urls_ = recorder.get();
    urls = std::move(recorder);
  }

  engine::PlayerServices services;
  // Without a log the generator is handed over itself; the session keeps nothing of it.
  services.random = random ? std::move(random) : std::move(source_);
  services.store = config.store ? std::move(config.store) : engine::MakeMemoryStore();
  // Moving the pointer leaves the clock at its address, which ConfigFromOptions has already handed
  // to the store.
  services.clock = config.clock ? std::move(config.clock) : engine::MakeSystemClock();
  services.urls = std::move(urls);
  services.haptics = config.haptics ? std::move(config.haptics)
                                    : std::make_unique<engine::RecordingHaptics>(false);
  services.fonts = std::move(config.fonts);
  services.texts = std::move(config.texts);
  player_ = std::make_unique<engine::Player>(config.screenWidth, config.screenHeight,
                                             config.version, std::move(services));
}

const std::vector<engine::RecordingRandom::Draw>& Session::draws() const {
  static const std::vector<engine::RecordingRandom::Draw> none;
  return random_ ? random_->draws() : none;
}

void Session::UseRecordingJava() {
  plugin_ = std::make_shared<engine::RecordingJavaObject>(
      std::map<std::string, engine::RecordingJavaObject::Handler, std::less<>>{
          {"loadSound", [next = int32_t{0}](const engine::JavaArgs&) mutable -> engine::JavaValue {
             // The counter lives in the handler: the first call returns 1, the second 2.
             return ++next;
           }}});
  activity_ = std::make_shared<engine::RecordingJavaObject>(
      std::map<std::string, engine::RecordingJavaObject::Handler, std::less<>>{
          {"moveTaskToBack", [](const engine::JavaArgs&) -> engine::JavaValue { return true; }}});
  UseJava(plugin_, activity_);
}

void Session::UseJava(std::shared_ptr<engine::RecordingJavaObject> plugin,
                      std::shared_ptr<engine::RecordingJavaObject> activity) {
  plugin_ = std::move(plugin);
  activity_ = std::move(activity);
  // The factory holds its own reference, and each construction returns this one object with its
  // constructorArgs overwritten.
  auto shared = plugin_;
  player_->java().Register(std::string(kSoundPluginClass),
                           engine::MakeJavaClass([shared](const engine::JavaArgs& args) {
                             shared->constructorArgs = args;
                             return engine::JavaObjectRef(shared);
                           }));
  player_->java().Register(std::string(kHostPlayerClass), MakeHostPlayerClass(activity_));
}

engine::Texts GameTexts(const std::string& dataFolder) {
  if (dataFolder.empty()) return {};
  return engine::Texts(dataFolder + "locale", "quorila");
}

const std::vector<std::string>& Session::urls() const {
  static const std::vector<std::string> none;
  return urls_ ? urls_->opened() : none;
}

// The scene comes first because Find looks up the "Game" object in it.
void Session::Start() {
  BuildScene(*player_, sceneOptions_);
  game_ = player_->Find("Game")->Get<Game>();
  player_->Start();
}

void Session::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) player_->Frame(dt);
}

}  // namespace quorila
