/*
 * Checks how best results and settings travel from a key-value store into the game at start, and
 * back to the store on a win or a reset. Most tests fill a memory store, hand it to StartGame, and
 * then compare the game's fields with what the store holds. A result is a score and a time under
 * two keys with a common stem, and a score of zero means not completed. Tests that open menus or
 * win levels call SkipIntro first. The last test puts two processes on one SQLite file to check
 * that a stale copy in memory cannot lower a best.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fixture.h"
#include "saved_results.h"

namespace quorila::testing {
namespace {

using Entries = std::vector<std::pair<std::string, int32_t>>;

// A memory store that remembers how the game grouped its writes.
class BatchLog : public engine::KeyValueStore {
 public:
  bool HasKey(std::string_view key) const override { return values_->HasKey(key); }
  int32_t GetInt(std::string_view key, int32_t fallback) const override {
    return values_->GetInt(key, fallback);
  }
  void SetInts(std::span<const Entry> entries) override {
    Entries batch;
    // Keys are copied into strings of their own, so the log does not depend on the caller's
    // entries after the call.
    for (const Entry& e : entries) batch.emplace_back(std::string(e.key), e.value);
    batches.push_back(batch);
    values_->SetInts(entries);
  }
  Entries All() const override { return values_->All(); }

  std::vector<Entries> batches;

 private:
  // Does the real storing, so the game reads back what it wrote while the log only watches.
  std::unique_ptr<engine::KeyValueStore> values_ = engine::MakeMemoryStore();
};

class SavedProgressTest : public GameTest {
 protected:
  // Starts on a store holding exactly these keys; returns the store's view for later reads.
  engine::KeyValueStore& StartWith(const Entries& entries) {
    auto store = engine::MakeMemoryStore();
    for (const auto& [key, value] : entries) store->SetInt(key, value);
    StartGame({.store = std::move(store)});
    // The local pointer is empty after the move, so the store is reached through the player.
    return player().store();
  }
  int Completed() {
    int n = 0;
    for (const auto& p : game().saved_levels)
      for (const auto& c : p)
        for (const auto& l : c) n += l[0] > 0;
    return n;
  }
};

TEST_F(SavedProgressTest, FirstRunHasNothingSavedAndTheDefaultVolume) {
  engine::KeyValueStore& store = StartWith({});
  const auto& saved = game().saved_levels;
  ASSERT_EQ(saved.size(), game().levels.size());
  int count = 0;
  for (size_t a = 0; a < saved.size(); ++a) {
    // The sizes must match before going deeper, since the loops use indices from saved_levels on
    // levels too.
    ASSERT_EQ(saved[a].size(), game().levels[a].size());
    for (size_t b = 0; b < saved[a].size(); ++b) {
      ASSERT_EQ(saved[a][b].size(), game().levels[a][b].size());
      for (const IntList& result : saved[a][b]) {
        EXPECT_EQ(result, (IntList{0, 0}));
        ++count;
      }
    }
  }
  EXPECT_EQ(count, 241);
  EXPECT_EQ(game().game_sound, 2);
  // The start itself writes the default volume, so the store is no longer empty.
  EXPECT_EQ(store.All(), (Entries{{"ss", 2}}));
  EXPECT_FALSE(game().CheckProgress());
}

TEST_F(SavedProgressTest, ResultsAreReadUnderTheirLevelKeys) {
  const int T = 1709000000;
  // Keys count from zero, and colours start at two: pack 3, 5 colours, level 2 is p2c3l1. The
  // score decides: unless it is above zero, its time is dropped too, while a good score with a
  // negative time keeps the score and gets time 0.
  struct {
    Entries stored;
    int pack, colors, level;
    IntList result;
    bool completed;
  } cases[] = {
      {{{"p0c0l0s", 57}, {"p0c0l0t", T}}, 1, 2, 1, {57, T}, true},
      {{{"p2c3l1s", 9}, {"p2c3l1t", T}}, 3, 5, 2, {9, T}, true},
      {{{"p8c6l3s", 1}, {"p8c6l3t", T}}, 9, 8, 4, {1, T}, true},
      {{{"p0c0l0s", 12}}, 1, 2, 1, {12, 0}, true},
      {{{"p0c0l0s", 0}, {"p0c0l0t", T}}, 1, 2, 1, {0, 0}, false},  // as a reset leaves it
      // Values the game never writes count as none.
      {{{"p0c0l0s", -5}, {"p0c0l0t", T}}, 1, 2, 1, {0, 0}, false},
      {{{"p0c0l0s", INT32_MIN}}, 1, 2, 1, {0, 0}, false},
      {{{"p0c0l0s", 57}, {"p0c0l0t", -7}}, 1, 2, 1, {57, 0}, true},
      {{{"p0c0l0t", T}}, 1, 2, 1, {0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.front().first);
    StartWith(c.stored);
    EXPECT_EQ(game().saved_levels[c.pack - 1][c.colors - 2][c.level - 1], c.result);
    EXPECT_EQ(Completed(), c.completed ? 1 : 0);
    EXPECT_EQ(game().CheckProgress(), c.completed);
  }
}

TEST_F(SavedProgressTest, AStoredVolumeIsKeptAsItIs) {
  // 0 is a real setting and must not be mistaken for a missing one. 5 is the highest kept, as the
  // next test shows 6 refused.
  for (int sound : {0, 4, 5}) {
    SCOPED_TRACE(sound);
    engine::KeyValueStore& store = StartWith({{"ss", sound}});
    EXPECT_EQ(game().game_sound, sound);
    EXPECT_EQ(store.GetInt("ss"), sound);
  }
}

TEST_F(SavedProgressTest, SettingsTheScreenCannotShowAreTakenAsNone) {
  // The two settings are treated differently. A volume out of range becomes 2 in the store as
  // well, while a symbols value out of range reads as 0 but stays stored as it was, like the 7
  // here.
  struct {
    Entries stored;
    int sound, symbols;
    Entries after;
  } cases[] = {
      {{{"ss", -5}}, 2, 0, {{"ss", 2}}},
      {{{"ss", 6}}, 2, 0, {{"ss", 2}}},
      {{{"ss", INT32_MAX}, {"sy", 1}}, 2, 1, {{"ss", 2}, {"sy", 1}}},
      {{{"ss", 3}, {"sy", 7}}, 3, 0, {{"ss", 3}, {"sy", 7}}},
      {{{"ss", 0}, {"sy", -1}}, 0, 0, {{"ss", 0}, {"sy", -1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.stored));
    engine::KeyValueStore& store = StartWith(c.stored);
    EXPECT_EQ(game().game_sound, c.sound);
    EXPECT_EQ(game().game_symbols, c.symbols);
    EXPECT_EQ(store.All(), c.after);
    // The settings screen shows it and writes nothing else.
    SkipIntro();
    game().MenuSettings();
    EXPECT_EQ(game().game_sound, c.sound);
    EXPECT_EQ(store.GetInt("ss"), c.sound);
  }
}

TEST_F(SavedProgressTest, ResetWipesScoresButKeepsTimesAndTheVolume) {
  const int T = 1709000000;
  // The -5 was never taken as a result, so the reset leaves it stored, while the scores 57 and 300
  // turn to 0.
  engine::KeyValueStore& store = StartWith({{"p0c0l0s", 57},
                                            {"p0c0l0t", T},
                                            {"p4c2l3s", 300},
                                            {"p4c2l3t", T + 5},
                                            {"p1c1l1s", -5},
                                            {"p1c1l1t", T + 9},
                                            {"ss", 4}});
  SkipIntro();
  ASSERT_TRUE(game().CheckProgress());
  game().MenuSettings();
  game().MenuReset();

  // All lists entries in key order, not in the order they were written, so p1 comes before p4
  // here.
  EXPECT_EQ(store.All(), (Entries{{"p0c0l0s", 0},
                                  {"p0c0l0t", T},
                                  {"p1c1l1s", -5},
                                  {"p1c1l1t", T + 9},
                                  {"p4c2l3s", 0},
                                  {"p4c2l3t", T + 5},
                                  {"ss", 4}}));
  EXPECT_FALSE(game().CheckProgress());
  EXPECT_EQ(game().saved_levels[0][0][0], (IntList{0, 0}));
  EXPECT_EQ(game().saved_levels[4][2][3], (IntList{0, 0}));
  EXPECT_EQ(game().saved_levels[1][1][1], (IntList{0, 0}));
  EXPECT_EQ(game().game_sound, 4);
  EXPECT_EQ(game().activeMenu, "mSettings");

  // The next run reads the same.
  auto copy = engine::MakeMemoryStore();
  for (const auto& [key, value] : store.All()) copy->SetInt(key, value);
  StartGame({.store = std::move(copy)});
  EXPECT_FALSE(game().CheckProgress());
  EXPECT_EQ(game().game_sound, 4);
}

TEST_F(SavedProgressTest, ABestAndItsTimeAreSavedInOneWrite) {
  // Two writes would let a kill between them leave a best dated 1970.
  auto log = std::make_unique<BatchLog>();
  // Taken before the move, which hands over ownership but leaves the object where it is.
  BatchLog& batches = *log;
  StartGame({.store = std::move(log)});
  SkipIntro();
  game().MenuSelect("");
  game().game_pack = 3;
  game().game_colorsTotal = 5;
  game().game_level = 2;
  // The level is chosen by hand in the fields above. This state makes the following frames build
  // it and go on to play.
  game().state = StateCreate;
  Frames(2);
  ASSERT_EQ(game().state, StatePlay);
  // Drops what the start wrote, such as the default volume, so that only the win's writes are
  // compared.
  batches.batches.clear();

  game().game_scoresTotal = 120;
  game().LevelOk();
  const auto now = static_cast<int32_t>(kTestNow);
  EXPECT_EQ(batches.batches, (std::vector<Entries>{{{"p2c3l1s", 120}, {"p2c3l1t", now}}}));
}

// Two games on one store file, each in a process of its own, as two windows on one --store: the
// game that read the store before the other's better win was saved wins worse later, and the
// better best stays, in the file and in what that game shows from then on.
TEST_F(SavedProgressTest, AWorseWinOfASecondGameNeverLowersTheBest) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "quorila-two-games-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern, path = dir / "progress.db";
  // Every call opens the file anew, so a read through it shows what is stored and not what a
  // running game remembers.
  auto open = [&] { return engine::OpenSqliteStore(path.string(), {}).store; };
  // Differs from the parent's clock, so the time shown later tells whose win it belongs to.
  const int32_t betterTime = static_cast<int32_t>(kTestNow) + 100;

  int go[2];
  ASSERT_EQ(pipe(go), 0);
  // The fork comes before either game opens the file, because an SQLite connection must not be
  // carried across a fork.
  pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    // With its own copy of the write end open, the child would never see end of file if the parent
    // quit without sending the byte.
    close(go[1]);
    char byte = 0;
    if (read(go[0], &byte, 1) != 1) _exit(10);
    StartGame({.store = open()});
    clock().Set(betterTime);
    SkipIntro();
    StartLevel(1, 2, 1);
    if (game().state != StatePlay) _exit(11);
    game().game_scoresTotal = 35;
    game().LevelOk();
    // _exit skips the test framework's teardown and report in the child. The exit code names the
    // step that failed: 10 no signal, 11 level not in play, 12 score not stored.
    _exit(player().store().GetInt("p0c0l0s") == 35 ? 0 : 12);
  }
  close(go[0]);
  StartGame({.store = open()});
  SkipIntro();
  ASSERT_EQ(game().saved_levels[0][0][0], (IntList{0, 0}));
  // Sent only after this game has loaded its empty results, so its memory is out of date once the
  // child wins.
  ASSERT_EQ(write(go[1], "g", 1), 1);
  close(go[1]);
  int status = 0;
  // Waiting for the child's end makes sure its 35 is stored before this game wins.
  ASSERT_EQ(waitpid(other, &status, 0), other);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  StartLevel(1, 2, 1);
  // 17 beats the 0 this game loaded but not the 35 in the file, so comparing with memory alone
  // would overwrite the better result.
  game().game_scoresTotal = 17;
  game().LevelOk();
  EXPECT_EQ(game().saved_levels[0][0][0], (IntList{35, betterTime}));
  EXPECT_EQ(open()->GetInt("p0c0l0s"), 35);

  // A better one from here still counts.
  StartLevel(1, 2, 1);
  game().game_scoresTotal = 36;
  game().LevelOk();
  // The time is now 100 earlier than the one it replaces: the score alone decides, and the time
  // follows it.
  EXPECT_EQ(game().saved_levels[0][0][0], (IntList{36, static_cast<int>(kTestNow)}));
  auto reopened = open();
  EXPECT_EQ(reopened->GetInt("p0c0l0s"), 36);
  EXPECT_EQ(reopened->GetInt("p0c0l0t"), static_cast<int32_t>(kTestNow));
  reopened.reset();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quorila::testing
