// The command line's session: the desktop's store on SQLite, which the web build does without,
// so this stays out of the script library.
#include <cstdlib>
#include <iostream>

#include "app/session.h"
#include "app/store_messages.h"
#include "engine/clock.h"
#include "engine/language.h"
#include "engine/store.h"

namespace quorila {

bool SetUpTexts(const Options& options, const std::string& dataFolder, bool followSystem,
                SessionConfig& config, std::string* error) {
  config.texts = GameTexts(dataFolder);
  if (followSystem)
    config.texts.systemLanguages =
        engine::LanguagesFromEnvironment([](const char* name) { return std::getenv(name); });
  config.texts.chosen = options.language;
  if (options.language.empty() || options.language == "en") return true;
  // Asked for by name, a language that cannot be shown is an installation to repair, not a
  // reason to play in another one unnoticed.
  engine::Texts probe = GameTexts(dataFolder);
  std::string why;
  if (probe.Use(options.language, &why)) return true;
  *error = "quorila: --language " + options.language + ": " + why;
  return false;
}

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
  config.haptics = std::make_unique<engine::RecordingHaptics>(options.vibrates);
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

}  // namespace quorila
