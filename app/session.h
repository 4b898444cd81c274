// A running game without a backend: the player with its services, the scene and, where asked,
// the recording stand-ins for the Java classes. The headless runner, the window, the tests and
// the benchmarks all start the game through here, so they run the same scene.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "engine/java.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/url.h"
#include "game/game.h"
#include "scene/scene.h"

namespace quorila {

// The draws a reproducible run (the headless runner, a seeded page) remembers: hundreds of
// levels' worth, three megabytes at most, however long the run.
inline constexpr size_t kRunDrawLog = size_t{1} << 18;

struct SessionConfig {
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::optional<uint64_t> seed;  // without it, entropy
  // Overrides the seeded generator (tests that script their draws).
  std::unique_ptr<engine::Random> random;
  // How many random draws the session remembers for the snapshot's "random": the headless
  // runner and the tests ask for them; the game played in a window or page keeps none.
  size_t drawLog = 0;
  std::unique_ptr<engine::KeyValueStore> store;  // default: in memory
  std::unique_ptr<engine::Clock> clock;          // default: the system clock
  std::shared_ptr<const engine::FontSet> fonts;  // required: see LoadGameFonts and FontCache
  // Opens URLs for real (the window, the web page); default: a recorder, read back through
  // Session::urls(), as is an opener of the config's own that records as well.
  std::unique_ptr<engine::UrlOpener> urls;
  // A phone's motor or a pad's rumble; default: a recorder that stands for a device without
  // either, read back through the snapshot, as is one of the config's own that records.
  std::unique_ptr<engine::Haptics> haptics;
  // Where the default recorder finds the pages the game ships with (engine::ResolvePage).
  std::string pages;
  std::string version = QUORILA_VERSION;
  SceneOptions scene;
  // The catalogues and the languages asked for; by default none, and the game is in English.
  engine::Texts texts;
};

class Session {
 public:
  // Throws std::invalid_argument when the config brings no fonts.
  explicit Session(SessionConfig config);

  // Registers the sound plugin and host activity stand-ins that only record their calls.
  void UseRecordingJava();
  // Registers these objects as the sound plugin and the host activity: recorders whose handlers
  // do the real work (the web page's), so the snapshot lists their calls as the runner's does.
  void UseJava(std::shared_ptr<engine::RecordingJavaObject> plugin,
               std::shared_ptr<engine::RecordingJavaObject> activity);
  // Builds the scene and starts it (every component woken, then started).
  void Start();

  engine::Player& player() { return *player_; }
  Game& game() { return *game_; }
  // The draws remembered (see SessionConfig::drawLog), and how many more were made.
  const std::vector<engine::RecordingRandom::Draw>& draws() const;
  size_t drawsDropped() const { return random_ ? random_->dropped() : 0; }
  // The URLs opened so far; empty when the config brought its own opener that does not record.
  const std::vector<std::string>& urls() const;
  engine::RecordingJavaObject* plugin() const { return plugin_.get(); }
  engine::RecordingJavaObject* activity() const { return activity_.get(); }
  // Runs n frames of dt seconds.
  void Frames(int n, float dt = 1.0f / 60.0f);

 private:
  std::unique_ptr<engine::Random> source_;
  engine::RecordingRandom* random_ = nullptr;
  engine::RecordingUrlOpener* urls_ = nullptr;
  SceneOptions sceneOptions_;
  std::unique_ptr<engine::Player> player_;
  Game* game_ = nullptr;
  std::shared_ptr<engine::RecordingJavaObject> plugin_;
  std::shared_ptr<engine::RecordingJavaObject> activity_;
};

// The catalogues of a game whose data lies in `dataFolder` (with its trailing separator).
engine::Texts GameTexts(const std::string& dataFolder);

// A session as the command line asks for it (app/session_config.cpp, with the desktop's store):
// screen, seed, fonts, overlay and --language, with the store at
// --store or else at `defaultStore` (in memory when empty). A --store that names something not
// ours is refused: null, with the one line to print in `error`. Other store notices, and every
// failed save later, go to standard error.
// Gives `config` the catalogues in `dataFolder` and --language; with `followSystem` (the
// window) the environment's languages too. False, with the one line to print in `error`, when
// the catalogue --language names cannot be read.
bool SetUpTexts(const Options& options, const std::string& dataFolder, bool followSystem,
                SessionConfig& config, std::string* error);

std::optional<SessionConfig> ConfigFromOptions(const Options& options,
                                               std::shared_ptr<const engine::FontSet> fonts,
                                               const std::string& defaultStore, std::string* error);

}  // namespace quorila
