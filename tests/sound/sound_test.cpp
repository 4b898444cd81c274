/*
 * Starts the game on a recording plugin and checks what it was told, so the sound tests read a
 * call log rather than listen. StartGame comes first, since it fills the log with the two loads.
 * The log only grows within a test, so later checks filter it by method name or compare counts.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "sound/peltavox.h"

namespace quorila::testing {
namespace {

class SoundTest : public GameTest {
 protected:
  // Copies the matching records in call order, so a count taken from one result stays put while
  // the game plays on.
  std::vector<engine::RecordingJavaObject::CallRecord> PlayCalls() {
    std::vector<engine::RecordingJavaObject::CallRecord> out;
    for (auto& c : session().plugin()->calls())
      if (c.method == "playSound") out.push_back(c);
    return out;
  }
};

TEST_F(SoundTest, LoadsBothEffectsBeforeTheFirstFrame) {
  StartGame();
  auto& calls = session().plugin()->calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(std::get<std::string>(calls[0].args[0]), "Resources/Sounds/Rotate.wav");
  EXPECT_EQ(std::get<std::string>(calls[1].args[0]), "Resources/Sounds/Match.wav");
  // Ids follow load order, which is why playing SoundMatch below must send 2.
  EXPECT_EQ(game().soundsIds, (std::array<int, 2>{1, 2}));
  const auto& made = session().plugin()->constructorArgs;
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(std::get<int32_t>(made[0]), 5);
  EXPECT_EQ(std::get<engine::JavaObjectRef>(made[1]).get(), session().activity());
}

TEST_F(SoundTest, VolumeFollowsTheSettingAndOffSendsNothing) {
  StartGame();
  struct Case {
    int setting;
    float volume;
  };
  // Volume is the setting divided by five: 2 gives 0.4.
  for (Case c : {Case{5, 1.0f}, Case{2, 0.4f}, Case{1, 0.2f}}) {
    game().game_sound = c.setting;
    game().SoundPlay(SoundMatch);
    auto calls = PlayCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(std::get<int32_t>(calls.back().args[0]), 2);
    EXPECT_FLOAT_EQ(std::get<float>(calls.back().args[1]), c.volume);
  }
  // The loop above has already logged plays, so silence shows as an unchanged count.
  size_t before = PlayCalls().size();
  game().game_sound = 0;
  game().SoundPlay(SoundRotate);
  game().SoundPlay(SoundMatch);
  EXPECT_EQ(PlayCalls().size(), before);
}

// What plays is paused while the game is in the background and resumed when it comes back.
TEST_F(SoundTest, TheBackgroundPausesTheSoundsAndComingBackResumesThem) {
  StartGame();
  auto methods = [this] {
    std::vector<std::string> out;
    for (auto& c : session().plugin()->calls())
      if (c.method != "loadSound" && c.method != "playSound") out.push_back(c.method);
    return out;
  };
  player().SetApplicationPaused(true);
  EXPECT_EQ(methods(), std::vector<std::string>{"pauseAll"});
  player().SetApplicationPaused(false);
  EXPECT_EQ(methods(), (std::vector<std::string>{"pauseAll", "resumeAll"}));
}

}  // namespace
}  // namespace quorila::testing
