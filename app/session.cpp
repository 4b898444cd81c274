#include "app/session.h"

#include <iostream>
#include <map>
#include <stdexcept>

#include "app/store_messages.h"
#include "engine/clock.h"
#include "engine/store.h"
#include "game/host_player.h"
#include "sound/peltavox.h"

namespace quorila {

std::optional<SessionConfig> ConfigFromOptions(const Options& options,
                                               std::shared_ptr<const engine::FontSet> fonts,
                                               const std::string& defaultStore,
                                               std::string* error) {
  SessionConfig config;
  config.screenWidth = options.screenWidth;
  config.screenHeight = options.screenHeight;
  config.seed = options.seed;
  config.fonts = std::move(fonts);
  config.scene.fps = options.fps;
  const bool named = !options.storePath.empty();
  const std::string& storePath = named ? options.storePath : defaultStore;
  if (!storePath.empty()) {
    config.clock = engine::MakeSystemClock();
    engine::SqliteStoreOptions storeOptions;
    storeOptions.clock = config.clock.get();
    // A path the player typed may name anything of theirs; only our own file is set aside.
    storeOptions.refuseForeign = named;
    storeOptions.onSaveFailed = [](const std::string& path, const std::string& reason) {
      std::cerr << SaveFailedMessage(path, reason) << '\n';
    };
    engine::StoreOpening opening = engine::OpenSqliteStore(storePath, storeOptions);
    std::string message = StoreOpeningMessage(opening, named ? "--store" : "");
    if (!opening.store) {
      if (error) *error = message;
      return std::nullopt;
    }
    if (!message.empty()) std::cerr << message << '\n';
    config.store = std::move(opening.store);
  }
  return config;
}

Session::Session(SessionConfig config) : sceneOptions_(config.scene) {
  if (!config.fonts) throw std::invalid_argument("a session needs fonts");
  source_ = config.random ? std::move(config.random)
                          : std::make_unique<engine::Pcg32Random>(
                                config.seed ? *config.seed : engine::EntropySeed());
  auto recording = std::make_unique<engine::RecordingRandom>(*source_);
  random_ = recording.get();
  std::unique_ptr<engine::UrlOpener> urls = std::move(config.urls);
  if (!urls) {
    auto recorder = std::make_unique<engine::RecordingUrlOpener>();
    urls_ = recorder.get();
    urls = std::move(recorder);
  }

  engine::PlayerServices services;
  services.random = std::move(recording);
  services.store = config.store ? std::move(config.store) : engine::MakeMemoryStore();
  services.clock = config.clock ? std::move(config.clock) : engine::MakeSystemClock();
  services.urls = std::move(urls);
  services.fonts = std::move(config.fonts);
  player_ = std::make_unique<engine::Player>(config.screenWidth, config.screenHeight,
                                             config.version, std::move(services));
}

void Session::UseRecordingJava() {
  plugin_ = std::make_shared<engine::RecordingJavaObject>(
      std::map<std::string, engine::RecordingJavaObject::Handler, std::less<>>{
          {"loadSound", [next = int32_t{0}](const engine::JavaArgs&) mutable -> engine::JavaValue {
             return ++next;
           }}});
  activity_ = std::make_shared<engine::RecordingJavaObject>(
      std::map<std::string, engine::RecordingJavaObject::Handler, std::less<>>{
          {"moveTaskToBack", [](const engine::JavaArgs&) -> engine::JavaValue { return true; }}});
  auto plugin = plugin_;
  player_->java().Register(std::string(kSoundPluginClass),
                           engine::MakeJavaClass([plugin](const engine::JavaArgs& args) {
                             plugin->constructorArgs = args;
                             return engine::JavaObjectRef(plugin);
                           }));
  player_->java().Register(std::string(kHostPlayerClass), MakeHostPlayerClass(activity_));
}

const std::vector<std::string>& Session::urls() const {
  static const std::vector<std::string> none;
  return urls_ ? urls_->opened() : none;
}

void Session::Start() {
  BuildScene(*player_, sceneOptions_);
  game_ = player_->Find("Game")->Get<Game>();
  player_->Start();
}

void Session::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) player_->Frame(dt);
}

}  // namespace quorila
