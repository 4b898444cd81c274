// The desktop's Java classes: the sound plugin on SDL_mixer and the host activity.
#include "platform/sdl/desktop_java.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace quorila::sdl {
namespace {

// The backend knows the classes only by the names it is handed.
const JavaClassNames kNames{"test.SoundPlugin", "test.HostPlayer", "current"};

// The build puts the generated effects next to the binary.
std::string BuildDataFolder() {
  return std::filesystem::path(QUORILA_BINARY).parent_path().string() + "/";
}

class DesktopJava : public ::testing::Test {
 protected:
  // Runs with the audio driver given (SDL reads it when the plugin opens the audio).
  engine::JavaObjectRef MakePlugin(const char* audioDriver) {
    setenv("SDL_AUDIODRIVER", audioDriver, 1);
    RegisterDesktopJava(java_, kNames, BuildDataFolder(), [this] { ++minimised_; });
    activity_ = std::get<engine::JavaObjectRef>(
        java_.FindClass(kNames.hostPlayer)->GetStatic(kNames.activityField));
    return java_.New(kNames.soundPlugin, {int32_t{5}, activity_});
  }
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

  engine::JavaBridge java_;
  engine::JavaObjectRef activity_;
  int minimised_ = 0;
};

TEST_F(DesktopJava, PluginLoadsPlaysAndControlsSounds) {
  // "dummy" opens a device that plays into nothing; an unknown driver means no device at all,
  // which must not change what the game sees.
  for (const char* driver : {"dummy", "no-such-audio-driver"}) {
    SCOPED_TRACE(driver);
    engine::JavaObjectRef plugin = MakePlugin(driver);
    engine::JavaValue rotate =
        plugin->Call("loadSound", {std::string("Resources/Sounds/Rotate.wav")});
    engine::JavaValue match =
        plugin->Call("loadSound", {std::string("Resources/Sounds/Match.wav")});
    ASSERT_TRUE(std::holds_alternative<int32_t>(rotate));
    ASSERT_TRUE(std::holds_alternative<int32_t>(match));
    EXPECT_GT(std::get<int32_t>(rotate), 0);
    EXPECT_GT(std::get<int32_t>(match), 0);
    EXPECT_NE(std::get<int32_t>(rotate), std::get<int32_t>(match));
    for (float volume : {0.4f, 1.0f, 3.0f, -1.0f})
      EXPECT_NO_THROW(plugin->Call("playSound", {std::get<int32_t>(rotate), volume}));
    for (const char* method : {"pauseAll", "resumeAll", "stopAll"})
      EXPECT_NO_THROW(plugin->Call(method, {})) << method;
    EXPECT_NO_THROW(plugin->Call("unloadSound", {std::get<int32_t>(match)}));
    // A sound that was unloaded, or never loaded, plays nothing and does not fail.
    EXPECT_NO_THROW(plugin->Call("playSound", {std::get<int32_t>(match), 0.5f}));
    EXPECT_NO_THROW(plugin->Call("playSound", {int32_t{99}, 0.5f}));
  }
}

TEST_F(DesktopJava, PluginRefusesWhatJavaWouldRefuse) {
  engine::JavaObjectRef plugin = MakePlugin("dummy");
  EXPECT_THROW(plugin->Call("playSound", {std::string("Rotate"), 0.5f}), engine::JavaException);
  EXPECT_THROW(plugin->Call("playSound", {int32_t{1}}), engine::JavaException);
  EXPECT_THROW(plugin->Call("loadSound", {int32_t{1}}), engine::JavaException);
  EXPECT_THROW(plugin->Call("setVolume", {0.5f}), engine::JavaException);
  EXPECT_THROW(java_.New(kNames.soundPlugin, {int32_t{5}}), engine::JavaException);
  EXPECT_THROW(java_.New(kNames.soundPlugin, {activity_, int32_t{5}}), engine::JavaException);
}

TEST_F(DesktopJava, ActivityMovesTheTaskToTheBack) {
  MakePlugin("dummy");
  EXPECT_EQ(activity_->Call("moveTaskToBack", {true}), engine::JavaValue(true));
  EXPECT_EQ(minimised_, 1);
  EXPECT_THROW(activity_->Call("moveTaskToBack", {}), engine::JavaException);
  EXPECT_THROW(activity_->Call("finish", {}), engine::JavaException);
  EXPECT_THROW(java_.FindClass(kNames.hostPlayer)->GetStatic("mainActivity"),
               engine::JavaException);
  EXPECT_EQ(minimised_, 1);
}

TEST(MixerVolume, ClampsToTheMixersRange) {
  struct Case {
    float volume;
    int want;
  };
  for (Case c : {Case{0, 0}, Case{0.2f, 26}, Case{0.4f, 51}, Case{1, 128}, Case{1.5f, 128},
                 Case{-0.3f, 0}, Case{std::nanf(""), 0}})
    EXPECT_EQ(MixerVolume(c.volume), c.want) << c.volume;
}

}  // namespace
}  // namespace quorila::sdl
