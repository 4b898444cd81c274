// The fixture most game tests use: the real scene on a fixed screen, an in-memory store, a
// fixed clock, recording sound plugin, host activity and URL sink, and optionally scripted
// random draws.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/fonts.h"
#include "app/session.h"
#include "cells/cell.h"
#include "engine/clock.h"
#include "engine/random.h"
#include "engine/store.h"
#include "engine/widgets.h"
#include "game/choose_level.h"
#include "game/game.h"

namespace quorila::testing {

// 2024-03-05 16:09:00 UTC, one hour ahead locally.
inline constexpr double kTestNow = 1709654940.0;
inline constexpr int64_t kTestOffset = 3600;

// How a test's game starts, written with designated initialisers in this order:
// StartGame({.width = 1400, .height = 2000, .store = StoreWith(results)}).
struct GameOptions {
  int width = 1080;
  int height = 1920;
  uint64_t seed = 1;
  std::unique_ptr<engine::Random> random = nullptr;        // replaces the seeded generator
  std::unique_ptr<engine::KeyValueStore> store = nullptr;  // default: empty, in memory
  bool fps = false;
  bool keys = true;       // the how-to names the keys from the start, as on a desktop
  bool quitAsks = false;  // as in the desktop window
  std::unique_ptr<engine::Haptics> haptics = nullptr;  // default: a device that cannot vibrate
  // The shipped catalogues (built into QUORILA_LOCALE_DIR): a language chosen as --language
  // chooses it, and the system's preferences; by default English alone.
  std::string language = "";
  std::vector<std::string> systemLanguages = {};
};

class GameTest : public ::testing::Test {
 protected:
  // Builds and starts the scene (the controller's start-up has run; no frame yet).
  void StartGame(GameOptions options = {}) {
    std::string error;
    auto fonts = fonts_.Get("", &error);
    ASSERT_TRUE(fonts) << error;
    SessionConfig config;
    config.screenWidth = options.width;
    config.screenHeight = options.height;
    config.seed = options.seed;
    config.random = std::move(options.random);
    config.drawLog = size_t{1} << 20;
    config.store = options.store ? std::move(options.store) : engine::MakeMemoryStore();
    auto clock = std::make_unique<engine::FixedClock>(kTestNow, kTestOffset);
    clock_ = clock.get();
    config.clock = std::move(clock);
    config.fonts = fonts;
    config.scene.fps = options.fps;
    config.scene.keys = options.keys;
    config.scene.quitAsks = options.quitAsks;
    config.texts = engine::Texts(QUORILA_LOCALE_DIR, "quorila");
    config.texts.chosen = options.language;
    config.texts.systemLanguages = options.systemLanguages;
    config.haptics = std::move(options.haptics);
    session_ = std::make_unique<Session>(std::move(config));
    session_->UseRecordingJava();
    session_->Start();
  }

  // The system's fonts, loaded by the first test that asks and kept for the whole process.
  static FontCache& Fonts() { return fonts_; }
  Session& session() { return *session_; }
  Game& game() { return session_->game(); }
  engine::Player& player() { return session_->player(); }
  engine::FixedClock& clock() { return *clock_; }
  void Frames(int n, float dt = 1.0f / 60.0f) { session_->Frames(n, dt); }

  // Runs the intro to its end: the main menu is shown.
  void SkipIntro() {
    Frames(1, 4.6f);
    ASSERT_EQ(game().state, StateIdle);
  }

  // Chooses a level as its button would and plays until it is being played (past the how-to
  // screens on a first run).
  void StartLevel(int pack, int colors, int level) {
    ASSERT_EQ(ChooseLevel(game(), pack, colors, level, HowTo::Skip), "");
    Frames(2);
    ASSERT_EQ(game().state, StatePlay);
  }

  engine::Object* Item(const std::string& path) { return game().MenuItem(path); }
  engine::Label* LabelAt(const std::string& path) {
    engine::Object* o = Item(path);
    return o ? o->GetInChildren<engine::Label>() : nullptr;
  }
  // Presses a button through the same path a click takes, delivered in the next frame.
  void Click(const std::string& pathUnderMenu) {
    engine::Object* o = Item(pathUnderMenu);
    ASSERT_NE(o, nullptr) << pathUnderMenu;
    player().QueueClick(*o);
    Frames(1);
  }

 private:
  inline static FontCache fonts_;
  std::unique_ptr<Session> session_;
  engine::FixedClock* clock_ = nullptr;
};

}  // namespace quorila::testing
